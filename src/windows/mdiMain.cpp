#include "windows/mdiMain.h"

#include "core/Cascade.h"
#include "core/CommandLine.h"
#include "windows/ProgramServices.h"
#include "services/Prompter.h"
#include "core/Preferences.h"
#include "core/StoredNumber.h"
#include "core/Texts.h"
#include "services/WindowPlacement.h"
#include "editor/CogDocument.h"
#include "core/CogFile.h"
#include "core/RecoveryFolder.h"
#include "editor/CogTextEdit.h"
#include "editor/Colours.h"
#include "windows/Forms.h"
#include "services/Status.h"
#include "toolwindows/frmClip.h"
#include "windows/frmCog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

namespace {

const QString Section = QStringLiteral("mdiMain");

void setMenuEnabled(QMenu* menu, bool enabled)
{
    menu->menuAction()->setEnabled(enabled);
    const auto items = menu->actions();
    for (QAction* item : items)
        item->setEnabled(enabled);
}

}

mdiMain::mdiMain(ProgramServices& program)
    : MainWindow(program, Style::Frame)
    , mdiArea(new QMdiArea(this))
{
    setObjectName(Section);
    setWindowTitle(Texts::ProgramTitle);
    program.mainWindows().setFrame(*this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->viewport()->installEventFilter(this);
    setCentralWidget(mdiArea);
    setAcceptDrops(true);
    resize(800, 600);
    dialogFont_ = CogTextEdit::designFont();
    buildMenus();
    buildPopups();
    UpdateChildren(false);

    WindowPlacement::load(*this, Section, program.settings());
    LoadStuff();
    const QString title = program.preferences().mdiWindowTitle();
    if (!title.isEmpty() && title != QLatin1String(" "))
        setWindowTitle(title);
    // A title chosen in the Options dialog shows at once.
    connect(&program.preferences(), &Preferences::changed, this, [this](Preferences::Item item) {
        if (item == Preferences::Item::MDIWindowTitle)
            setWindowTitle(this->program().preferences().mdiWindowTitle());
    });
    UpdateRecent();
    const QStringList commands = program.GetCommands();
    for (const QString& command : commands) {
        QString file = command;
        OpenFile(file);
        AddRecent(command);
    }
    if (commands.isEmpty() && program.preferences().mdiStartup() == Preferences::Startup::NewCog)
        mnuFileNew_Click();
}

void mdiMain::buildMenus()
{
    mnuHelpCaution->setText(QStringLiteral("&Caution"));
    mnuHelpOnTop->setText(QStringLiteral("On&Top"));
    auto add = [this](QMenu* menu, const char* name, const char* caption, const QKeySequence& keys = {}) {
        QAction* item = makeAction(QLatin1String(name), QLatin1String(caption), keys);
        menu->addAction(item);
        return item;
    };
    auto menu = [this](const char* name, const char* caption) {
        QMenu* result = menuBar()->addMenu(QLatin1String(caption));
        result->setObjectName(QLatin1String(name));
        return result;
    };

    QMenu* file = menu("mnuFile", "&File");
    connect(add(file, "mnuFileNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N)), &QAction::triggered, this,
            &mdiMain::mnuFileNew_Click);
    connect(add(file, "mnuFileOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered, this,
            &mdiMain::mnuFileOpen_Click);
    connect(add(file, "mnuFileOpenDirect", "Open Direct...", QKeySequence(Qt::Key_F11)), &QAction::triggered, this,
            &mdiMain::mnuFileOpenDirect_Click);
    connect(add(file, "mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered, this,
            &mdiMain::mnuFileSave_Click);
    connect(add(file, "mnuFileSaveAs", "Save &As...", QKeySequence(Qt::Key_F12)), &QAction::triggered, this,
            &mdiMain::mnuFileSaveAs_Click);
    file->addSeparator();
    connect(add(file, "mnuFileRevert", "&Revert to Saved", QKeySequence(Qt::CTRL | Qt::Key_R)), &QAction::triggered,
            this, &mdiMain::mnuFileRevert_Click);
    file->addSeparator();
    buildRecentMenu(file, QStringLiteral("R&ecent"));
    file->addSeparator();
    connect(add(file, "mnuFileExit", "E&xit"), &QAction::triggered, this, &mdiMain::mnuFileExit_Click);

    mnuEdit = menu("mnuEdit", "&Edit");
    connect(add(mnuEdit, "mnuEditCopy", "&Copy"), &QAction::triggered, this, &mdiMain::mnuEditCopy_Click);
    connect(add(mnuEdit, "mnuEditCopyAll", "Copy &All", QKeySequence(Qt::CTRL | Qt::Key_E)), &QAction::triggered,
            this, &mdiMain::mnuEditCopyAll_Click);
    connect(add(mnuEdit, "mnuEditPaste", "&Paste"), &QAction::triggered, this, &mdiMain::mnuEditPaste_Click);
    connect(add(mnuEdit, "mnuEditRodazar", "Paste &to Rodazar..."), &QAction::triggered, this,
            &mdiMain::mnuEditRodazar_Click);
    connect(add(mnuEdit, "mnuSelectAll", "&Select All", QKeySequence(Qt::CTRL | Qt::Key_A)), &QAction::triggered,
            this, &mdiMain::selectWholeCog);
    connect(add(mnuEdit, "mnuEditFloat", "F&loat...", QKeySequence(Qt::CTRL | Qt::Key_F)), &QAction::triggered, this,
            &mdiMain::mnuEditFloat_Click);
    mnuEdit->addSeparator();
    add(mnuEdit, "mnuEditFind", "&Find...", QKeySequence(Qt::Key_F3));

    QMenu* tools = menu("mnuTools", "Tools");
    add(tools, "mnuToolsVerify", "&Verify", QKeySequence(Qt::CTRL | Qt::Key_X));
    add(tools, "mnuToolsParsec", "&Parsec...");
    add(tools, "mnuToolsCheck", "Check Cog", QKeySequence(Qt::Key_F7));
    tools->addSeparator();
    add(tools, "mnuToolsVerb", "&Add Verb...", QKeySequence(Qt::CTRL | Qt::Key_Q));
    add(tools, "mnuToolsSymbol", "Add &Symbol...", QKeySequence(Qt::CTRL | Qt::Key_W));
    tools->addSeparator();
    add(tools, "mnuToolsHex", "&Hex Calc...", QKeySequence(Qt::CTRL | Qt::Key_H));
    tools->addSeparator();
    add(tools, "mnuToolsOptions", "&Options...", QKeySequence(Qt::CTRL | Qt::Key_P));
    add(tools, "mnuToolsJK", "&Launch JK...", QKeySequence(Qt::Key_F9));

    mnuWindow = menu("mnuWindow", "&Window");
    connect(add(mnuWindow, "mnuWindowCascade", "&Cascade"), &QAction::triggered, this,
            &mdiMain::mnuWindowCascade_Click);
    connect(add(mnuWindow, "mnuWindowTileH", "Tile &Horizontally"), &QAction::triggered, this,
            &mdiMain::mnuWindowTileH_Click);
    connect(add(mnuWindow, "mnuWindowTileV", "Tile &Vertically"), &QAction::triggered, this,
            &mdiMain::mnuWindowTileV_Click);
    connect(add(mnuWindow, "mnuWindowArrange", "&Arrange Icons"), &QAction::triggered, this,
            &mdiMain::mnuWindowArrange_Click);
    connect(mnuWindow, &QMenu::aboutToShow, this, &mdiMain::fillWindowMenu);

    QMenu* help = menu("mnuHelp", "&Help");
    help->addAction(mnuHelpCaution);
    help->addAction(mnuHelpOnTop);
    connect(add(help, "mnuHelpMDIColor", "MDI form color"), &QAction::triggered, this,
            &mdiMain::mnuHelpMDIColor_Click);
    help->addSeparator();
    add(help, "mnuHelpVerb", "&Verb List...");
}

void mdiMain::buildPopups()
{
    mnuMDIPopup = new QMenu(QStringLiteral("MDIPopup"), this);
    mnuMDIPopup->setObjectName(QStringLiteral("mnuMDIPopup"));
    auto add = [this](const char* name, const char* caption, void (mdiMain::*slot)()) {
        QAction* item = makeAction(QLatin1String(name), QLatin1String(caption));
        connect(item, &QAction::triggered, this, slot);
        mnuMDIPopup->addAction(item);
    };
    auto separator = [this](const char* name) { mnuMDIPopup->addSeparator()->setObjectName(QLatin1String(name)); };
    add("mnuMDIPopupNew", "&New Cog...", &mdiMain::mnuFileNew_Click);
    separator("mnuMDIPopupSpacer0");
    add("mnuMDIPopupCascade", "&Cascade", &mdiMain::mnuWindowCascade_Click);
    add("mnuMDIPopupTileH", "Tile &Horizontally", &mdiMain::mnuWindowTileH_Click);
    add("mnuMDIPopupTileV", "Tile &Vertically", &mdiMain::mnuWindowTileV_Click);
    add("mnuMDIPopupArrange", "&Arrange Icons", &mdiMain::mnuWindowArrange_Click);
    separator("mnuMDIPopupSpacer1");
    add("mnuMDIPopupClose", "C&lose Cog", &mdiMain::mnuMDIPopupClose_Click);
    add("mnuMDIPopupCloseAll", "Cl&ose All", &mdiMain::mnuMDIPopupCloseAll_Click);

    mnuCogPopup = new QMenu(QStringLiteral("CogPopup"), this);
    mnuCogPopup->setObjectName(QStringLiteral("mnuCogPopup"));
    QAction* floatItem = makeAction(QStringLiteral("mnuCogPopupFloat"), QStringLiteral("&Float..."));
    connect(floatItem, &QAction::triggered, this, &mdiMain::mnuEditFloat_Click);
    mnuCogPopup->addAction(floatItem);
    mnuCogPopup->addAction(makeAction(QStringLiteral("mnuCogPopupVerify"), QStringLiteral("&Verify")));
    buildCogPopupEditItems();
    mnuCogPopup->addSeparator();
    QMenu* appearance = mnuCogPopup->addMenu(QStringLiteral("&Appearance"));
    appearance->setObjectName(QStringLiteral("mnuCogPopupAppearance"));
    const struct {
        const char* name;
        const char* caption;
        void (mdiMain::*slot)();
    } looks[] = {
        {"mnuCogPopupAppearanceColor", "&Back Color...", &mdiMain::mnuCogPopupAppearanceColor_Click},
        {"mnuCogPopupAppearanceFont", "&Font...", &mdiMain::mnuCogPopupAppearanceFont_Click},
        {"mnuCogPopupAppearanceFontColor", "Font &Color...", &mdiMain::mnuCogPopupAppearanceFontColor_Click},
    };
    for (const auto& look : looks) {
        QAction* item = makeAction(QLatin1String(look.name), QLatin1String(look.caption));
        connect(item, &QAction::triggered, this, look.slot);
        appearance->addAction(item);
    }
    connectToolCommands();
}

QList<frmCog*> mdiMain::cogWindows() const
{
    QList<frmCog*> result;
    const auto windows = mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows) {
        if (auto* cog = qobject_cast<frmCog*>(window->widget()))
            result.append(cog);
    }
    return result;
}

frmCog* mdiMain::activeCog() const
{
    QMdiSubWindow* window = mdiArea->currentSubWindow();
    if (!window) {
        const auto windows = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (windows.isEmpty())
            return nullptr;
        window = windows.last();
    }
    return qobject_cast<frmCog*>(window->widget());
}

CogDocument* mdiMain::activeDocument() const
{
    frmCog* cog = activeCog();
    return cog ? &cog->document() : nullptr;
}

void mdiMain::UpdateChildren(bool closing)
{
    int count = int(mdiArea->subWindowList().size());
    if (closing)
        --count;
    childCount_ = count;
    const bool enabled = count > 0;
    setMenuEnabled(mnuWindow, enabled);
    for (const char* name : {"mnuToolsVerify", "mnuToolsParsec", "mnuToolsVerb", "mnuToolsSymbol", "mnuFileSave",
                             "mnuFileSaveAs", "mnuFileRevert"})
        action(QLatin1String(name))->setEnabled(enabled);
    setMenuEnabled(mnuEdit, enabled);
}

void mdiMain::LoadStuff()
{
    MainWindow::LoadStuff();
    const Preferences& preferences = program().preferences();
    if (const QString stored = preferences.mdiColor(); !stored.isEmpty()) {
        if (const auto colour = StoredNumber::colour(stored))
            setBackgroundColour(Colours::fromStored(*colour));
    }
    const QString font = preferences.font();
    if (!font.isEmpty())
        dialogFont_.setFamily(font);
    if (preferences.cogFontChosen()) {
        dialogFont_.setFamily(font);
        const double size = StoredNumber::read(preferences.fontSize());
        if (size > 0)
            dialogFont_.setPointSizeF(size);
        dialogFont_.setBold(preferences.fontBold());
        dialogFont_.setItalic(preferences.fontItalics());
    }
}

void mdiMain::setBackgroundColour(const QColor& colour)
{
    mdiArea->setBackground(colour);
}

frmCog* mdiMain::addCogWindow(const QString& displayName)
{
    auto* cog = new frmCog(program(), *this, displayName);
    QMdiSubWindow* window = mdiArea->addSubWindow(cog);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The sub-window's own Close would take Ctrl+W on X11 as well, which is Add Symbol here; it
    // keeps Ctrl+F4, for the cog window that has the focus only.
    const auto items = window->systemMenu()->actions();
    for (QAction* item : items) {
        if (!item->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
            continue;
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(item);
    }
    if (mdiArea->viewport()->isVisible())
        placeNewCogWindow(window);
    else
        unplacedCogWindows_.append(window);
    return cog;
}

int mdiMain::cascadeStep() const
{
    return mdiArea->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, mdiArea) + 2;
}

void mdiMain::placeNewCogWindow(QMdiSubWindow* window)
{
    const QRect area = mdiArea->viewport()->rect();
    Cascade cascade(area, cascadeStep(), nextNewCogPlace_);
    window->setGeometry(cascade.place(area.size() * 3 / 4));
    nextNewCogPlace_ = cascade.next();
}

void mdiMain::placeWaitingCogWindows()
{
    const auto waiting = unplacedCogWindows_;
    unplacedCogWindows_.clear();
    for (const QPointer<QMdiSubWindow>& window : waiting) {
        if (window)
            placeNewCogWindow(window);
    }
}

void mdiMain::mnuFileNew_Click()
{
    const int number = untitledCounter_;
    frmCog* cog = addCogWindow(Texts::untitledCog(number));
    cog->subWindow()->show();
    mdiArea->setActiveSubWindow(cog->subWindow());
    UpdateChildren(false);
    ++untitledCounter_;
    program().status().ShowStatus(Texts::NewCog);
    cog->Line_Check();
    cog->TrimTag();
    cog->SetLocalFile(Texts::untitledCog(untitledCounter_));

    const Preferences& preferences = program().preferences();
    if (preferences.mdiNewFile() != Preferences::NewFile::Preset)
        return;
    const QString preset = preferences.preset();
    if (preset.isEmpty()) {
        program().status().ShowStatus(Texts::PresetUnknown);
        return;
    }
    const auto content = CogFile::read(preset);
    if (!content) {
        program().status().ShowError(Texts::ErrLoadingPresetFrame);
        return;
    }
    cog->document().load(*content);
    cog->SetModified();
    cog->Line_Check();
}

void mdiMain::OpenFile(QString& file)
{
    file = CommandLine::unquoted(file);
    const auto content = readCogToOpen(file);
    if (!content)
        return;
    frmCog* cog = addCogWindow(file);
    try {
        loadCog(cog->document(), *content, file);
    } catch (const std::bad_alloc&) {
        cog->subWindow()->close();
        program().status().ShowError(Texts::errLoading(file));
        program().status().ShowStatus(Texts::outOfMemory(file));
        return;
    }
    UpdateChildren(false);
    program().status().ShowStatus(Texts::loaded(file));
    cog->SetLocalFile(file);
    cog->SetOriginal();
    cog->TrimTag();
    cog->subWindow()->show();
    mdiArea->setActiveSubWindow(cog->subWindow());
    cog->Line_Check();
}

CogDocument* mdiMain::openRecovered(const RecoveryRecord& record)
{
    frmCog* cog = addCogWindow(record.path.isEmpty() ? Texts::untitledCog(untitledCounter_++) : record.path);
    if (!record.path.isEmpty()) {
        cog->SetLocalFile(record.path);
        cog->SetOriginal();
    }
    cog->document().load(record.text());
    UpdateChildren(false);
    cog->TrimTag();
    cog->subWindow()->show();
    mdiArea->setActiveSubWindow(cog->subWindow());
    cog->Line_Check();
    return &cog->document();
}

void mdiMain::mnuFileOpen_Click()
{
    FlatOpenFile();
}

void mdiMain::mnuFileOpenDirect_Click()
{
    const auto answer = program().prompter().inputText(this, Texts::OpenDirectPrompt, Texts::OpenDirectTitle, QString());
    if (!answer || answer->isEmpty())
        return;
    // A typed relative path is taken from the program's working folder, once and for all.
    QString file = CommandLine::absolute(*answer, QDir::currentPath());
    OpenFile(file);
}

void mdiMain::mnuFileSave_Click()
{
    if (frmCog* cog = activeCog())
        cog->ExternalSave();
}

void mdiMain::mnuFileSaveAs_Click()
{
    if (frmCog* cog = activeCog())
        cog->ExternalSaveAs();
}

void mdiMain::mnuFileRevert_Click()
{
    if (frmCog* cog = activeCog(); cog && childCount_ > 0)
        cog->Revert();
}

void mdiMain::mnuFileExit_Click()
{
    close();
}

void mdiMain::markSavedAs(CogDocument& document, const QString& file)
{
    for (frmCog* cog : cogWindows()) {
        if (&cog->document() != &document)
            continue;
        cog->SetLocalFile(file);
        cog->SetOriginal();
        cog->TrimTag();
        cog->Line_Check();
    }
}

void mdiMain::clearStatusOnKeypress()
{
    if (clearOnKeypressChecked())
        setStatusText(QString());
}

void mdiMain::popupCogMenuAt(const QPoint& globalPosition)
{
    popupCogMenu(globalPosition);
}

void mdiMain::DaD(const QStringList& paths)
{
    for (const QString& path : paths) {
        QString file = path;
        OpenFile(file);
        AddRecent(path);
    }
}

void mdiMain::receiveHandOff(const QString& commandLine)
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (commandLine.isEmpty())
        return;
    QString file = commandLine;
    OpenFile(file);
}

void mdiMain::mnuEditRodazar_Click()
{
    auto* clip = new frmClip(program().toolContext(), this);
    WindowPlacement::placeOverOwner(*clip, *this);
    clip->show();
    const QClipboard* clipboard = QApplication::clipboard();
    clip->setText(clipboard ? clipboard->text() : QString());
}

void mdiMain::mnuEditFloat_Click()
{
    frmCog* cog = activeCog();
    if (!cog)
        return;
    const QString selected = cog->txtMain->selectedPlainText();
    if (selected.isEmpty())
        return;
    auto* clip = new frmClip(program().toolContext(), this);
    WindowPlacement::placeOverOwner(*clip, *this);
    clip->show();
    clip->setText(selected);
    cog->txtMain->replaceSelection(QString());
    cog->txtMain->setFocus();
}

void mdiMain::fillWindowMenu()
{
    const auto items = mnuWindow->actions();
    for (QAction* item : items) {
        if (item->objectName().isEmpty() || item->objectName().startsWith(QLatin1String("mnuWindowList"))) {
            mnuWindow->removeAction(item);
            if (item->parent() == mnuWindow)
                delete item;
        }
    }
    const auto windows = mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    mnuWindow->addSeparator();
    QMdiSubWindow* current = mdiArea->currentSubWindow();
    int index = 0;
    for (QMdiSubWindow* window : windows) {
        QAction* item = mnuWindow->addAction(QStringLiteral("&%1 ").arg(++index) + window->windowTitle());
        item->setObjectName(QStringLiteral("mnuWindowList%1").arg(index));
        item->setCheckable(true);
        item->setChecked(window == current);
        connect(item, &QAction::triggered, this, [this, window] { mdiArea->setActiveSubWindow(window); });
    }
}

void mdiMain::mnuWindowCascade_Click()
{
    Cascade cascade(mdiArea->viewport()->rect(), cascadeStep());
    const auto windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        if (window->isMinimized() || !window->isVisible())
            continue;
        if (window->isMaximized())
            window->showNormal();
        window->setGeometry(cascade.place(window->size()));
        window->raise();
    }
    nextNewCogPlace_ = cascade.next();
    if (QMdiSubWindow* active = mdiArea->activeSubWindow())
        active->raise();
}

void mdiMain::tile(Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    const auto all = mdiArea->subWindowList();
    for (QMdiSubWindow* window : all) {
        if (!window->isMinimized() && window->isVisible())
            windows.append(window);
    }
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows.at(i);
        if (window->isMaximized())
            window->showNormal();
        if (orientation == Qt::Vertical) {
            const int top = area.height() * i / count;
            const int bottom = area.height() * (i + 1) / count;
            window->setGeometry(0, top, area.width(), bottom - top);
        } else {
            const int left = area.width() * i / count;
            const int right = area.width() * (i + 1) / count;
            window->setGeometry(left, 0, right - left, area.height());
        }
    }
}

void mdiMain::mnuWindowTileH_Click()
{
    // Horizontally: each window a full-width band, stacked from top to bottom.
    tile(Qt::Vertical);
}

void mdiMain::mnuWindowTileV_Click()
{
    // Vertically: each window a full-height column, side by side.
    tile(Qt::Horizontal);
}

void mdiMain::mnuWindowArrange_Click()
{
    const QRect area = mdiArea->viewport()->rect();
    int left = 0;
    int bottom = area.height();
    const auto windows = mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (left > 0 && left + size.width() > area.width()) {
            left = 0;
            bottom -= size.height();
        }
        window->move(left, bottom - size.height());
        left += size.width();
    }
}

void mdiMain::mnuMDIPopupClose_Click()
{
    if (QMdiSubWindow* window = activeCog() ? activeCog()->subWindow() : nullptr)
        window->close();
}

void mdiMain::mnuMDIPopupCloseAll_Click()
{
    const auto windows = mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows)
        window->close();
}

void mdiMain::popupBackgroundMenu(const QPoint& globalPosition)
{
    const QStringList below = {QStringLiteral("mnuMDIPopupSpacer0"), QStringLiteral("mnuMDIPopupCascade"),
                               QStringLiteral("mnuMDIPopupTileH"),   QStringLiteral("mnuMDIPopupTileV"),
                               QStringLiteral("mnuMDIPopupArrange"), QStringLiteral("mnuMDIPopupSpacer1"),
                               QStringLiteral("mnuMDIPopupClose"),   QStringLiteral("mnuMDIPopupCloseAll")};
    const int count = int(mdiArea->subWindowList().size());
    const auto items = mnuMDIPopup->actions();
    for (QAction* item : items) {
        const QString name = item->objectName();
        if (!below.contains(name))
            continue;
        const bool oneWindowItem = name == QLatin1String("mnuMDIPopupClose") || name == QLatin1String("mnuMDIPopupSpacer0");
        item->setVisible(count >= 2 || (count == 1 && oneWindowItem));
    }
    mnuMDIPopup->popup(globalPosition);
}

bool mdiMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mdiArea->viewport() && (event->type() == QEvent::Show || event->type() == QEvent::Resize) &&
        !unplacedCogWindows_.isEmpty() && mdiArea->viewport()->isVisible())
        placeWaitingCogWindows();
    if (watched == mdiArea->viewport() && event->type() == QEvent::ContextMenu) {
        popupBackgroundMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return MainWindow::eventFilter(watched, event);
}

void mdiMain::mnuHelpMDIColor_Click()
{
    const auto colour = program().prompter().chooseColor(this, dialogColour_);
    if (!colour)
        return;
    dialogColour_ = *colour;
    setBackgroundColour(*colour);
    program().preferences().setMdiColor(QString::number(Colours::toStored(*colour)));
}

void mdiMain::mnuCogPopupAppearanceColor_Click()
{
    const auto colour = program().prompter().chooseColor(this, dialogColour_);
    if (!colour)
        return;
    dialogColour_ = *colour;
    const unsigned stored = Colours::toStored(*colour);
    for (frmCog* cog : cogWindows())
        cog->SetColor(stored);
    program().preferences().setCogColor(QString::number(stored));
}

void mdiMain::mnuCogPopupAppearanceFont_Click()
{
    // The dialog lists a face's styles by name ("Book", "Oblique"); told none, it would preselect
    // the first it lists, so it is told the style that is really drawn.
    QFont initial = dialogFont_;
    initial.setStyleName(QFontInfo(initial).styleName());
    const auto font = program().prompter().chooseFont(this, initial);
    if (!font)
        return;
    dialogFont_ = *font;
    const int size = qRound(font->pointSizeF());
    for (frmCog* cog : cogWindows())
        cog->SetFont(font->family(), size, font->bold(), font->italic());
    program().preferences().setCogFont(font->family(), QString::number(font->pointSizeF()), font->bold(),
                                       font->italic());
}

void mdiMain::mnuCogPopupAppearanceFontColor_Click()
{
    const auto colour = program().prompter().chooseColor(this, dialogColour_);
    if (!colour)
        return;
    dialogColour_ = *colour;
    const unsigned stored = Colours::toStored(*colour);
    for (frmCog* cog : cogWindows())
        cog->SetFontColor(stored);
    program().preferences().setFontColor(QString::number(stored));
}

void mdiMain::closeEvent(QCloseEvent* event)
{
    const auto windows = mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows) {
        if (!window->close()) {
            event->ignore();
            return;
        }
    }
    WindowPlacement::save(*this, Section, program().settings());
    SaveStuff();
    closeOtherWindows();
    event->accept();
}

void mdiMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void mdiMain::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    DaD(paths);
}

void mdiMain::saveBeforeGame()
{
    if (GetNumChildren() <= 0)
        return;
    const Preferences::FrameJKSave choice = program().preferences().mdiJKSave();
    if (choice == Preferences::FrameJKSave::Current) {
        if (frmCog* cog = activeCog())
            cog->ExternalSave();
    } else if (choice == Preferences::FrameJKSave::All) {
        const auto cogs = cogWindows();
        for (frmCog* cog : cogs)
            cog->ExternalSave();
    }
}
