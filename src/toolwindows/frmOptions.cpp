/*
 * Builds the preferences dialog: five tabs of radio-button frames, check boxes, filtered text
 * boxes, path boxes with file pickers and a game combo box. Each stored key is tied to its
 * controls by a Binding made in bindingsOf; loadSettings runs every show once the controls exist,
 * and saveSettings runs every save in order, stopping at the first that fails. Apply and Ok both
 * save, Ok closing only after a successful save, while Cancel closes without saving. The title and
 * cut-off boxes drop typed characters the rules refuse through TypedCharacterFilter. The tabs must
 * be built before the constructor's connects and loadSettings, since both use the control pointers
 * the builders fill.
 */
#include "toolwindows/frmOptions.h"

#include "services/Widgets.h"

#include "core/OptionsRules.h"
#include "core/Preferences.h"
#include "core/Texts.h"
#include "services/Prompter.h"
#include "services/Status.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Word wrap lets the long captions of the Misc tab break over several lines instead of widening
// the dialog.
QLabel* wrappedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* result = named(new QLabel(text, parent), name);
    result->setWordWrap(true);
    return result;
}

// member points at the frmOptions field to fill, so one frame call both builds each button and
// stores it where the bindings later find it.
struct Option {
    QRadioButton** member;
    const char* name;
    const char* caption;
};

// A captioned frame whose option buttons exclude each other.
QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, std::initializer_list<Option> options)
{
    // No button is checked here; each tab checks its own default afterwards.
    auto* box = named(new QGroupBox(caption, parent), name);
    auto* layout = new QVBoxLayout(box);
    for (const Option& option : options) {
        *option.member = named(new QRadioButton(QLatin1String(option.caption), box), option.name);
        layout->addWidget(*option.member);
    }
    return box;
}

// Typed characters that a box does not take are dropped before they reach it, control
// characters other than Backspace included (so Ctrl+V pastes nothing). Keys that type no
// character (arrows, Delete, Tab, Enter and Esc for the dialog's buttons) and text placed by other
// means pass.
class TypedCharacterFilter : public QObject {
public:
    // The filter is parented to the box it watches, so it is deleted together with that box.
    TypedCharacterFilter(const QString& allowed, QObject* parent)
        : QObject(parent)
        , allowed_(allowed)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses are judged; every other event goes on to the base class unchanged.
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        // Returning false lets these editing and dialog keys through whatever the allowed set
        // holds.
        case Qt::Key_Escape: return false;
        default: break;
        }
        const QString typed = key->text();
        // A key with no text, such as an arrow, types nothing and passes.
        if (typed.isEmpty())
            return false;
        // With Ctrl held the key types a control character, whatever letter the key shows.
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return true;
        // One refused character drops the whole key press, so a key that types several characters
        // gets in only if all of them are accepted.
        for (const QChar character : typed) {
            if (!OptionsRules::acceptsTyped(character, allowed_))
                return true;
        }
        return false;
    }

private:
    QString allowed_;
};

QLineEdit* filteredBox(QWidget* parent, const char* name, const QString& allowed)
{
    auto* box = named(new QLineEdit(parent), name);
    // The filter sees key presses before the box does; returning true from it keeps the character
    // out of the box.
    box->installEventFilter(new TypedCharacterFilter(allowed, box));
    return box;
}

// One stored key and the controls that show it: show fills them from the store, save writes what
// they hold and says whether it could. Every key of the dialog is written at once.
struct Binding {
    // Fills the controls from the store without writing anything.
    std::function<void(const Preferences&)> show;
    // Returns false when the value could not be written, which stops saveSettings at this key.
    std::function<bool(Preferences&)> save;
};

// A choice and its option buttons: a stored choice checks its button (Unset or Unknown leaves the
// buttons as they are); the checked button's choice is saved.
template <typename Choices>
Binding choice(const Pref::Choice<Choices>& setting, std::vector<std::pair<QRadioButton*, Choices>> buttons)
{
    // Each button's value is compared with the stored choice; since the buttons of a frame exclude
    // each other, checking the match unchecks the rest.
    return {[setting, buttons](const Preferences& preferences) {
                const Choices stored = preferences.get(setting);
                for (const auto& [button, value] : buttons) {
                    if (value == stored)
                        button->setChecked(true);
                }
            },
        [setting, buttons](Preferences& preferences) {
            // The first checked button's value is saved; with none checked, the last pair's value
            // is saved, so the view style would become Classic.
            for (const auto& [button, value] : buttons) {
                if (button->isChecked())
                    return preferences.set(setting, value);
            }
            return preferences.set(setting, buttons.back().second);
        }};
}

Binding check(const Pref::YesNo& setting, QCheckBox* box)
{
    // Shows the stored yes/no as the box's checked state and saves the checked state back.
    return {[setting, box](const Preferences& preferences) { box->setChecked(preferences.get(setting)); },
        [setting, box](Preferences& preferences) { return preferences.set(setting, box->isChecked()); }};
}

// A path box: an empty box leaves the stored path as it is.
Binding path(const Pref::Text& setting, QLineEdit* box)
{
    return {[setting, box](const Preferences& preferences) { box->setText(preferences.get(setting)); },
        [setting, box](
            Preferences& preferences) { return box->text().isEmpty() || preferences.set(setting, box->text()); }};
}

// A title cut-off box: shows the stored text, or the cut-off in use when nothing is stored; a box
// without a valid number saves nothing and fails.
Binding cutoff(const Pref::Number<int>& setting, QLineEdit* box)
{
    return {[setting, box](const Preferences& preferences) {
                const QString stored = preferences.storedWord(setting);
                // A stored word is shown as it was stored, even one that is not a number; only an
                // empty stored word falls back to the number get returns.
                box->setText(stored.isEmpty() ? QString::number(preferences.get(setting)) : stored);
            },
        [setting, box](Preferences& preferences) {
            const auto value = OptionsRules::cutoffOf(box->text());
            // cutoffOf gives an empty optional for text it cannot read, and the && then returns
            // false before set is called.
            return value && preferences.set(setting, *value);
        }};
}

// Every stored key of the dialog, in the order they are saved.
std::vector<Binding> bindingsOf(frmOptions& o)
{
    using P = Preferences;
    // The list is rebuilt on each call, capturing the control pointers o holds at that time, so it
    // must not be made before the tabs are built; its order is the saving order, and a failing key
    // stops all that follow.
    return {
        choice(Pref::ViewStyle, {{o.radMDI, P::ViewStyle::MDI}, {o.radClassic, P::ViewStyle::Classic}}),
        choice(Pref::ErrorStyle,
            {{o.radErrorStatusBar, P::ErrorStyle::StatusBar}, {o.radErrorMessageBox, P::ErrorStyle::MessageBox},
                {o.radNoErrors, P::ErrorStyle::None}}),
        choice(Pref::ErrorContent, {{o.radHard, P::ErrorContent::Profane}, {o.radSoft, P::ErrorContent::Family}}),
        choice(Pref::MDIStartup, {{o.radMDINothing, P::Startup::Nothing}, {o.radMDINewCog, P::Startup::NewCog}}),
        choice(Pref::MDINewFile, {{o.radMDIBlank, P::NewFile::Blank}, {o.radMDIPreset, P::NewFile::Preset}}),
        {[box = o.txtMDITitle](const P& preferences) { box->setText(preferences.get(Pref::MDIWindowTitle)); },
            [box = o.txtMDITitle](P& preferences) {
                // An empty title box is saved as Texts::DefaultFrameTitleWhenEmpty, so the stored
                // title is never empty text.
                const QString title = box->text();
                return preferences.set(
                    Pref::MDIWindowTitle, title.isEmpty() ? Texts::DefaultFrameTitleWhenEmpty : title);
            }},
        choice(Pref::MDIJKSave,
            {{o.radMDINoSave, P::FrameJKSave::None}, {o.radMDISaveCurrent, P::FrameJKSave::Current},
                {o.radMDISaveAll, P::FrameJKSave::All}}),
        check(Pref::Multi, o.chkMulti),
        cutoff(Pref::Trim, o.txtTrim),
        cutoff(Pref::ClassicTrim, o.txtClassicTrim),
        choice(Pref::ClassicStartup,
            {{o.radClassicNothing, P::Startup::Nothing}, {o.radClassicNewCog, P::Startup::NewCog}}),
        choice(
            Pref::ClassicNewFile, {{o.radClassicBlank, P::NewFile::Blank}, {o.radClassicPreset, P::NewFile::Preset}}),
        choice(Pref::ClassicJKSave,
            {{o.radClassicSaveCog, P::ClassicJKSave::Save}, {o.radClassicNoSave, P::ClassicJKSave::None}}),
        path(Pref::Parsec, o.txtParsec),
        path(Pref::JK, o.txtJK),
        path(Pref::Preset, o.txtPreset),
        check(Pref::Highlight, o.chkHighlight),
        check(Pref::LineNumbers, o.chkLineNumbers),
        check(Pref::CallTips, o.chkCallTips),
        check(Pref::Completion, o.chkCompletion),
        check(Pref::LiveCheck, o.chkLiveCheck),
        check(Pref::ReopenSession, o.chkReopenSession),
        {[box = o.cboCheckGame](const P& preferences) {
             // The combo items carry each GameChoice as an int; findData gives -1 for a stored
             // value with no matching item, and that index leaves the combo with nothing selected.
             box->setCurrentIndex(box->findData(static_cast<int>(preferences.get(Pref::CheckGame))));
         },
            [box = o.cboCheckGame](P& preferences) {
                // The selected item's int data is turned back into a GameChoice for storing.
                return preferences.set(Pref::CheckGame, static_cast<coglang::GameChoice>(box->currentData().toInt()));
            }},
    };
}

}

// The Qt::Dialog flag makes this window a dialog, unlike the other tool windows.
frmOptions::frmOptions(const ToolContext& context, QWidget* owner)
    : ToolWindow(QStringLiteral("frmOptions"), context.settings, owner, Qt::Dialog)
    , preferences_(context.preferences)
    , prompter_(context.prompter)
    , status_(context.status)
{
    setWindowTitle(QStringLiteral("Mirlet Prefs"));

    // Each builder creates its tab's controls and fills the matching fields; the tabs appear in
    // the order added.
    tabOptions = named(new QTabWidget(this), "tabOptions");
    tabOptions->addTab(buildGeneralTab(), QStringLiteral("General"));
    tabOptions->addTab(buildMDITab(), QStringLiteral("MDI"));
    tabOptions->addTab(buildClassicTab(), QStringLiteral("Classic"));
    tabOptions->addTab(buildMiscTab(), QStringLiteral("Misc"));
    tabOptions->addTab(buildEditorTab(), QStringLiteral("Editor"));

    cmdApply = named(new QPushButton(QStringLiteral("Apply"), this), "cmdApply");
    cmdOk = named(new QPushButton(QStringLiteral("Ok"), this), "cmdOk");
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabOptions);
    layout->addLayout(buttons);
    setDefaultButton(cmdOk);
    setCancelButton(cmdCancel);
    // Ctrl+PageDown and Ctrl+PageUp step through the tabs from anywhere in the dialog, going on at
    // the other end.
    const auto stepTabs = [this](const QKeySequence& keys, int step) {
        auto* shortcut = new QShortcut(keys, this);
        // The shortcut fires while the focus is in the dialog or any of its children, not only on
        // the tab bar.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            const int count = tabOptions->count();
            // Adding count keeps the left side non-negative, because % keeps a negative sign in
            // C++; with five tabs and the first current, Ctrl+PageUp gives (0 - 1 + 5) % 5 = 4,
            // the Editor tab.
            tabOptions->setCurrentIndex((tabOptions->currentIndex() + step + count) % count);
        });
    };
    stepTabs(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    stepTabs(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);

    connect(cmdApply, &QPushButton::clicked, this, &frmOptions::cmdApply_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmOptions::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
    // cmdPreset, cmdJK and cmdParsec exist only after buildMiscTab has run above; connecting
    // earlier would use unset pointers.
    connect(cmdPreset, &QPushButton::clicked, this, &frmOptions::cmdPreset_Click);
    connect(cmdJK, &QPushButton::clicked, this, &frmOptions::cmdJK_Click);
    connect(cmdParsec, &QPushButton::clicked, this, &frmOptions::cmdParsec_Click);

    restorePlacement();
    // Runs last, so the stored values replace the defaults the builders checked and typed.
    loadSettings();
}

QWidget* frmOptions::buildGeneralTab()
{
    auto* tab = new QWidget;
    lblView = wrappedLabel(tab, "lblView",
        QStringLiteral("Set the view style here.  Do note;  this will only take effect once you have "
                       "restarted Mirlet."));
    // Each frame's buttons are listed top to bottom in the order given.
    frameView = frame(tab, "frameView", QStringLiteral("View style"),
        {{&radMDI, "radMDI", "MDI"}, {&radClassic, "radClassic", "Classic"}});
    radMDI->setToolTip(QStringLiteral("Multiple Document Interface"));
    radClassic->setToolTip(QStringLiteral("Single document interface"));
    frameShowErrors = frame(tab, "frameShowErrors", QStringLiteral("Show errors..."),
        {{&radNoErrors, "radNoErrors", "Not at all"}, {&radErrorMessageBox, "radErrorMessageBox", "In a message box"},
            {&radErrorStatusBar, "radErrorStatusBar", "In the status bar"}});
    frameErrors = frame(tab, "frameErrors", QStringLiteral("Errors..."),
        {{&radSoft, "radSoft", "Family-friendly"}, {&radHard, "radHard", "Profane"}});
    // Defaults that stay shown when the store is unreadable or holds no matching choice.
    radMDI->setChecked(true);
    radErrorStatusBar->setChecked(true);
    radHard->setChecked(true);

    auto* layout = new QGridLayout(tab);
    layout->addWidget(lblView, 0, 0, 1, 2);
    layout->addWidget(frameView, 1, 0, 1, 2);
    layout->addWidget(frameShowErrors, 2, 0);
    layout->addWidget(frameErrors, 2, 1, Qt::AlignTop);
    layout->setRowStretch(3, 1);
    return tab;
}

QWidget* frmOptions::buildMDITab()
{
    auto* tab = new QWidget;
    lblMDITitle = wrappedLabel(tab, "lblMDITitle", QStringLiteral("Window title:"));
    // Only characters in OptionsRules::TitleCharacters can be typed; the starting text is replaced
    // by loadSettings when the store is readable.
    txtMDITitle = filteredBox(tab, "txtMDITitle", OptionsRules::TitleCharacters);
    txtMDITitle->setText(QStringLiteral("Mirlet"));
    lblTrim = wrappedLabel(tab, "lblTrim", QStringLiteral("Cutoff point for filenames in titlebar:"));
    // The cut-off box takes only OptionsRules::CutoffCharacters, and 20 is shown until
    // loadSettings runs.
    txtTrim = filteredBox(tab, "txtTrim", OptionsRules::CutoffCharacters);
    txtTrim->setText(QStringLiteral("20"));
    lblMDICutoff = wrappedLabel(tab, "lblMDICutoff", QStringLiteral("Characters"));
    frameMDIStartup = frame(tab, "frameMDIStartup", QStringLiteral("On Startup..."),
        {{&radMDINewCog, "radMDINewCog", "Load new cog"}, {&radMDINothing, "radMDINothing", "Nothing"}});
    frameMDINew = frame(tab, "frameMDINew", QStringLiteral("New file"),
        {{&radMDIBlank, "radMDIBlank", "Blank file"}, {&radMDIPreset, "radMDIPreset", "Use Preset"}});
    frameMDIJK = frame(tab, "frameMDIJK", QStringLiteral("When launching JK..."),
        {{&radMDINoSave, "radMDINoSave", "Save no cogs"},
            {&radMDISaveCurrent, "radMDISaveCurrent", "Save currenly active cog"},
            {&radMDISaveAll, "radMDISaveAll", "Save ALL cogs"}});
    chkMulti = named(new QCheckBox(QStringLiteral("Force single instance? (buggy)"), tab), "chkMulti");
    radMDINothing->setChecked(true);
    radMDIBlank->setChecked(true);
    radMDINoSave->setChecked(true);

    auto* layout = new QGridLayout(tab);
    layout->addWidget(lblMDITitle, 0, 0);
    layout->addWidget(txtMDITitle, 0, 1, 1, 2);
    layout->addWidget(lblTrim, 1, 0);
    layout->addWidget(txtTrim, 1, 1);
    layout->addWidget(lblMDICutoff, 1, 2);
    layout->addWidget(frameMDIStartup, 2, 0);
    layout->addWidget(frameMDINew, 2, 1, 1, 2);
    layout->addWidget(frameMDIJK, 3, 0);
    layout->addWidget(chkMulti, 3, 1, 1, 2, Qt::AlignBottom);
    layout->setRowStretch(4, 1);
    return tab;
}

QWidget* frmOptions::buildClassicTab()
{
    auto* tab = new QWidget;
    lblClassicTrim = wrappedLabel(tab, "lblClassicTrim", QStringLiteral("Cutoff point for filenames in titlebar:"));
    txtClassicTrim = filteredBox(tab, "txtClassicTrim", OptionsRules::CutoffCharacters);
    txtClassicTrim->setText(QStringLiteral("20"));
    lblClassicCutoff = wrappedLabel(tab, "lblClassicCutoff", QStringLiteral("Characters"));
    frameClassicStartup = frame(tab, "frameClassicStartup", QStringLiteral("On Startup..."),
        {{&radClassicNewCog, "radClassicNewCog", "Load new cog"},
            {&radClassicNothing, "radClassicNothing", "Nothing"}});
    frameClassicNew = frame(tab, "frameClassicNew", QStringLiteral("New file"),
        {{&radClassicBlank, "radClassicBlank", "Blank file"}, {&radClassicPreset, "radClassicPreset", "Use Preset"}});
    frameClassicJK = frame(tab, "frameClassicJK", QStringLiteral("When launching JK..."),
        {{&radClassicNoSave, "radClassicNoSave", "Dont save the cog"},
            {&radClassicSaveCog, "radClassicSaveCog", "Save the cog"}});
    radClassicNothing->setChecked(true);
    radClassicBlank->setChecked(true);
    radClassicNoSave->setChecked(true);

    auto* layout = new QGridLayout(tab);
    layout->addWidget(lblClassicTrim, 0, 0);
    layout->addWidget(txtClassicTrim, 0, 1);
    layout->addWidget(lblClassicCutoff, 0, 2);
    layout->addWidget(frameClassicStartup, 1, 0);
    layout->addWidget(frameClassicNew, 1, 1, 1, 2);
    layout->addWidget(frameClassicJK, 2, 0);
    layout->setRowStretch(3, 1);
    return tab;
}

QWidget* frmOptions::buildMiscTab()
{
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);
    const struct {
        // Each row names a label, a path box and a Load button, with the fields to fill and the
        // object names to give them.
        QLabel** label;
        const char* labelName;
        const char* caption;
        QLineEdit** box;
        const char* boxName;
        QPushButton** button;
        const char* buttonName;
    } rows[] = {
        {&lblPreset, "lblPreset", "Preset cog", &txtPreset, "txtPreset", &cmdPreset, "cmdPreset"},
        {&lblJK, "lblJK", "JK's executable (or JKPatch.  Its all the same to me, really.", &txtJK, "txtJK", &cmdJK,
            "cmdJK"},
        {&lblParsec, "lblParsec",
            "Parsecs executable.  What?  Dont have Parsec?  I find your lack of faith disturbing...", &txtParsec,
            "txtParsec", &cmdParsec, "cmdParsec"},
    };
    int line = 0;
    for (const auto& row : rows) {
        *row.label = wrappedLabel(tab, row.labelName, QLatin1String(row.caption));
        *row.box = named(new QLineEdit(tab), row.boxName);
        *row.button = named(new QPushButton(QStringLiteral("Load..."), tab), row.buttonName);
        layout->addWidget(*row.label, line++, 0, 1, 2);
        layout->addWidget(*row.box, line, 0);
        layout->addWidget(*row.button, line++, 1);
    }
    layout->setRowStretch(line, 1);
    return tab;
}

QWidget* frmOptions::buildEditorTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    const struct {
        QCheckBox** box;
        const char* name;
        const char* caption;
        const char* tooltip;
    } rows[] = {
        {&chkHighlight, "chkHighlight", "Colour the cog's syntax",
            "Comments, sections, symbol types, messages, keywords, numbers, strings, verbs and labels in their own "
            "colours."},
        {&chkLineNumbers, "chkLineNumbers", "Show line numbers",
            "Line numbers beside the text; the caret's line is marked."},
        {&chkCallTips, "chkCallTips", "Show a verb's syntax while typing its arguments",
            "Inside the parentheses of a verb call, its syntax line with the current argument in bold."},
        {&chkCompletion, "chkCompletion", "Offer verb and symbol names while typing",
            "After three letters of a name, matching verbs and declared symbols; Enter or Tab inserts."},
        {&chkLiveCheck, "chkLiveCheck", "Check the cog while typing",
            "A moment after typing stops, mistakes are underlined and listed in Cog Check; off, only Check Cog "
            "(F7) checks."},
        {&chkReopenSession, "chkReopenSession", "Reopen the last session's cogs at start (MDI)",
            "The MDI frame opens the cogs that were open when it was last closed, each at its caret's line."},
    };
    // Every check box starts checked; the next step unchecks only the session one.
    for (const auto& row : rows) {
        *row.box = named(new QCheckBox(QLatin1String(row.caption), tab), row.name);
        (*row.box)->setToolTip(QLatin1String(row.tooltip));
        (*row.box)->setChecked(true);
        layout->addWidget(*row.box);
    }
    chkReopenSession->setChecked(false);
    auto* gameRow = new QHBoxLayout;
    auto* gameLabel = named(new QLabel(Texts::CheckGameLabel, tab), "lblCheckGame");
    cboCheckGame = named(new QComboBox(tab), "cboCheckGame");
    for (const auto& [caption, game] : {std::pair{Texts::CheckGameDetect, coglang::GameChoice::Detect},
             std::pair{Texts::CheckGameJK, coglang::GameChoice::JediKnight},
             std::pair{Texts::CheckGameMotS, coglang::GameChoice::MysteriesOfTheSith}}) {
        // The int data is what the CheckGame binding matches on load and reads back on save.
        cboCheckGame->addItem(caption, static_cast<int>(game));
    }
    cboCheckGame->setToolTip(Texts::CheckGameTip);
    // The buddy ties the label to the combo box, so keyboard focus given through the label lands
    // on the box.
    gameLabel->setBuddy(cboCheckGame);
    gameRow->addWidget(gameLabel);
    gameRow->addWidget(cboCheckGame, 1);
    layout->addLayout(gameRow);
    layout->addStretch();
    return tab;
}

void frmOptions::loadSettings()
{
    // When the store cannot be read, an error is shown and every control keeps its builder
    // default.
    if (!preferences_.readable()) {
        status_.ShowError(Texts::ErrReadingRegistry);
        return;
    }
    for (const Binding& binding : bindingsOf(*this))
        binding.show(preferences_);
}

bool frmOptions::saveSettings()
{
    // The keys before a failing one stay written.
    const std::vector<Binding> bindings = bindingsOf(*this);
    // all_of stops at the first save that returns false, so the keys after it are not tried, and
    // one error message covers whichever key failed.
    const bool saved = std::all_of(
        bindings.begin(), bindings.end(), [this](const Binding& binding) { return binding.save(preferences_); });
    if (!saved)
        status_.ShowError(Texts::ErrWritingRegistry);
    return saved;
}

void frmOptions::cmdApply_Click()
{
    // A failed save has already shown its error in saveSettings, so only success is reported here.
    if (saveSettings())
        status_.ShowStatus(Texts::OptionsApplied);
}

void frmOptions::cmdOk_Click()
{
    // A failed save keeps the dialog open, so the choices made in it are not lost.
    if (!saveSettings())
        return;
    status_.ShowStatus(Texts::OptionsApplied);
    close();
}

void frmOptions::cmdCancel_Click()
{
    // Nothing is saved; the stored keys keep the values they had.
    close();
}

void frmOptions::chooseFile(QLineEdit* box, const QString& title, const QString& filter)
{
    // The picker starts with no directory given, and an empty answer, such as a cancelled dialog,
    // leaves the box's text as it was.
    const QString chosen = prompter_.openFileName(this, title, filter, QString());
    if (!chosen.isEmpty())
        box->setText(chosen);
}

void frmOptions::cmdPreset_Click()
{
    // Each Load button fills its own box with a file picked under its own title and filter.
    chooseFile(txtPreset, Texts::FindPresetTitle, Texts::OpenCogFilter);
}

void frmOptions::cmdJK_Click()
{
    chooseFile(txtJK, Texts::FindJKTitle, Texts::AllFilesFilter);
}

void frmOptions::cmdParsec_Click()
{
    chooseFile(txtParsec, Texts::FindParsecTitle, Texts::ParsecFilter);
}
