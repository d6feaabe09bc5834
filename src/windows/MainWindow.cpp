/*
 * Carries the behaviour both main windows share, leaving the active cog, the On Top key, Find,
 * Verify's wording and the saves before the game to the subclass. The constructor builds the
 * menus' holder, the disk watch and the file commands, which share the program's prompter, status
 * and recovery. The Caution, On Top and Clear states live in check-marked menu actions and are
 * copied to and from Preferences by SaveStuff and LoadStuff; the Recent list lives only in
 * Preferences and is mirrored into the menu. Most edit commands act on activeDocument() and do
 * nothing when it is nullptr; tool windows come from the program-wide Forms.
 */
#include "windows/MainWindow.h"

#include "core/CogFile.h"
#include "core/CommandLine.h"
#include "core/EditorSettings.h"
#include "core/FileIdentity.h"
#include "core/Preferences.h"
#include "core/RecentList.h"
#include "core/Texts.h"
#include "editor/CogAssist.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Status.h"
#include "services/WindowPlacement.h"
#include "toolwindows/FindWindow.h"
#include "toolwindows/frmAdd.h"
#include "toolwindows/frmHex.h"
#include "toolwindows/frmHistory.h"
#include "toolwindows/frmOptions.h"
#include "toolwindows/frmSymbol.h"
#include "toolwindows/frmVerbs.h"
#include "windows/CheckCog.h"
#include "windows/GoToLine.h"
#include "windows/JKLaunch.h"
#include "windows/ParsecLaunch.h"
#include "windows/ProgramServices.h"
#include "windows/Verify.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QWindow>

// files_ is given diskWatch_, so diskWatch_ must stay declared before files_, because members are
// built in declaration order.
MainWindow::MainWindow(ProgramServices& program)
    : program_(program)
    , menus_(new WindowMenus(*this))
    , diskWatch_(*this, program.prompter(), program.status(), program.recovery(), program.timing().diskSettleMs)
    , files_(*this, program.prompter(), program.status(), diskWatch_, program.recovery())
{
    // Closing the window deletes it, and with it its disk watch and file commands.
    setAttribute(Qt::WA_DeleteOnClose);
    buildStatusBar();
    connect(menus_, &WindowMenus::recentChosen, this, &MainWindow::mnuFileRecentFile_Click);
    // The Editor settings reach every open cog at once.
    connect(&program_.preferences(), &Preferences::changed, this, [this](const QString& key) {
        if (EditorSettings::readsKey(key))
            applyEditorSettings();
    });
}

// UpdateRecent reads mnuFileRecentFile.at(i) for each of the RecentList::Slots slots, so this runs
// from installMenus before any UpdateRecent, and the menus must give at least that many items.
void MainWindow::keepRecentItems()
{
    mnuFileRecent = menus_->recentMenu();
    mnuFileRecentFile = menus_->recentItems();
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusbar"));
    bar->setSizeGripEnabled(true);
    statusText_ = new QLabel(bar);
    statusText_->setObjectName(QStringLiteral("statusbarText"));
    statusText_->setTextFormat(Qt::PlainText);
    bar->addWidget(statusText_, 1);

    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this,
        [this, bar](const QPoint& position) { menu(MenuTable::Menu::SBPopup)->popup(bar->mapToGlobal(position)); });
}

void MainWindow::popupCogMenu(const QPoint& globalPosition)
{
    menu(MenuTable::Menu::CogPopup)->popup(globalPosition);
}

void MainWindow::setStatusText(const QString& text)
{
    statusText_->setText(text);
}

QString MainWindow::statusText() const
{
    return statusText_->text();
}

bool MainWindow::cautionChecked() const
{
    return mnuHelpCaution->isChecked();
}

bool MainWindow::onTopChecked() const
{
    return mnuHelpOnTop->isChecked();
}

bool MainWindow::clearOnKeypressChecked() const
{
    return mnuSBPopupClear->isChecked();
}

void MainWindow::setStaysOnTop(bool on)
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // Unchanged flags return early, so calling this with the current state leaves the window
    // alone.
    if (flags == windowFlags())
        return;
    // Changing the flags of a shown window through the window handle keeps it where it is.
    if (QWindow* handle = windowHandle()) {
        overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void MainWindow::OnTop()
{
    setStaysOnTop(true);
    mnuHelpOnTop->setChecked(true);
    storeOnTop(true);
}

void MainWindow::NotOnTop()
{
    setStaysOnTop(false);
    mnuHelpOnTop->setChecked(false);
    storeOnTop(false);
}

void MainWindow::SaveStuff()
{
    Preferences& preferences = program_.preferences();
    preferences.set(Pref::Caution, mnuHelpCaution->isChecked());
    preferences.set(Pref::OnTop, mnuHelpOnTop->isChecked());
    preferences.set(Pref::Clear, mnuSBPopupClear->isChecked());
}

void MainWindow::LoadStuff()
{
    const Preferences& preferences = program_.preferences();
    mnuHelpCaution->setChecked(preferences.get(Pref::Caution));
    // OnTop and NotOnTop set the window flags as well as the check mark, and store the value just
    // read back under the window's key.
    if (preferences.get(Pref::OnTop))
        OnTop();
    else
        NotOnTop();
    mnuSBPopupClear->setChecked(preferences.get(Pref::Clear));
}

void MainWindow::AddRecent(const QString& file)
{
    Preferences& preferences = program_.preferences();
    QStringList entries;
    for (int i = 0; i < RecentList::Slots; ++i)
        entries.append(preferences.get(Pref::recentFile(i)));
    // Each slot is read back with at(), so the list that added returns must hold at least Slots
    // entries.
    const QStringList shifted = RecentList::added(entries, file);
    for (int i = 0; i < RecentList::Slots; ++i)
        preferences.set(Pref::recentFile(i), shifted.at(i));
    UpdateRecent();
}

void MainWindow::UpdateRecent()
{
    const Preferences& preferences = program_.preferences();
    int filled = 0;
    for (int i = 0; i < RecentList::Slots; ++i) {
        const QString path = preferences.get(Pref::recentFile(i));
        QAction* item = mnuFileRecentFile.at(i);
        // data() keeps the path as stored for the Click; the caption doubles each ampersand, so a
        // path R&D becomes R&&D, which the menu draws as R&D.
        item->setData(path);
        // A path is a caption, not a mnemonic: an ampersand in it is shown as written.
        item->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setVisible(!path.isEmpty());
        if (!path.isEmpty())
            ++filled;
    }
    // With every slot empty, the Recent menu is disabled as well as its items hidden.
    mnuFileRecent->setEnabled(filled > 0);
}

void MainWindow::mnuFileRecentFile_Click(int index)
{
    // value() gives nullptr for an index past the items, so such an index ends as an empty path.
    QString path = mnuFileRecentFile.value(index) ? mnuFileRecentFile.at(index)->data().toString() : QString();
    // The file is checked before mayReplaceCog, so a missing one costs no save question; OpenFile
    // gets the path still quoted and unquotes it itself.
    if (!CogFile::exists(CommandLine::unquoted(path))) {
        program_.status().ShowStatus(Texts::CogNoLongerExists);
        return;
    }
    if (!mayReplaceCog())
        return;
    OpenFile(path);
}

void MainWindow::FlatOpenFile()
{
    if (!mayReplaceCog())
        return;
    const QString chosen = files_.chooseCogToOpen();
    if (chosen.isEmpty())
        return;
    // OpenFile may rewrite its argument, so it gets a copy and the Recent list gets the path as
    // chosen.
    QString file = chosen;
    OpenFile(file);
    AddRecent(chosen);
}

Forms& MainWindow::toolWindows() const
{
    return program_.forms();
}

void MainWindow::showToolWindow(QWidget* window)
{
    if (!window)
        return;
    WindowPlacement::placeBeside(*window, *this, textOnScreen());
    // NotOnTop and OnTop also write the check mark and the stored key, so both end as they began.
    const bool wasOnTop = onTopChecked();
    if (wasOnTop)
        NotOnTop();
    window->show();
    window->raise();
    window->activateWindow();
    if (wasOnTop)
        OnTop();
}

QRect MainWindow::textOnScreen() const
{
    const CogDocument* document = activeDocument();
    const QWidget* text = document ? static_cast<const QWidget*>(&document->text()) : centralWidget();
    // A hidden or absent text box falls back to the whole window's frame.
    if (!text || !text->isVisible())
        return frameGeometry();
    return QRect(text->mapToGlobal(QPoint(0, 0)), text->size());
}

namespace {

bool isCogOf(const CogDocument* document, const QString& file)
{
    // A cog with no original file never matches; FileIdentity::same decides whether two paths are
    // one file.
    return document && document->HasOriginal() && FileIdentity::same(document->LocalFile(), file);
}

}

CogDocument* MainWindow::openCogAt(const QString& file, qsizetype start, qsizetype length)
{
    CogDocument* document = activeDocument();
    const bool anotherCog = !isCogOf(document, file);
    if (anotherCog) {
        if (!mayReplaceCog())
            return nullptr;
        QString path = file;
        OpenFile(path);
        document = activeDocument();
        // OpenFile reports no result, so success is judged by the active cog now being the file's;
        // only then is the file added to Recent.
        if (!isCogOf(document, file))
            return nullptr;
        AddRecent(file);
    }
    CogTextEdit& text = document->text();
    // The third argument is true when this call has just opened the cog.
    text.selectNearTop(int(start), int(length), anotherCog);
    activateWindow();
    raise();
    text.setFocus(Qt::OtherFocusReason);
    return document;
}

void MainWindow::closeOtherWindows()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Every MainWindow is skipped, this one included, so only the other top-level windows are
        // closed.
        if (window != this && !qobject_cast<MainWindow*>(window))
            window->close();
    }
}

void MainWindow::mnuHelpOnTop_Click()
{
    // The check mark has already turned over: it now says what the user asked for.
    if (mnuHelpOnTop->isChecked())
        OnTop();
    else
        NotOnTop();
}

void MainWindow::mnuSBPopupHistory_Click()
{
    showToolWindow(program_.forms().history(this));
}

void MainWindow::mnuEditCopy_Click()
{
    if (CogDocument* document = activeDocument()) {
        document->text().setFocus();
        document->text().copy();
    }
}

void MainWindow::mnuEditPaste_Click()
{
    if (CogDocument* document = activeDocument()) {
        document->text().setFocus();
        document->text().paste();
    }
}

void MainWindow::mnuEditCopyAll_Click()
{
    CogDocument* document = activeDocument();
    QClipboard* clipboard = QApplication::clipboard();
    if (!document || !clipboard) {
        program_.status().ShowError(Texts::ErrWritingClipboard);
        return;
    }
    clipboard->clear();
    clipboard->setText(document->plainText());
    program_.status().ShowStatus(Texts::EntireCogCopied);
}

void MainWindow::mnuCogPopupUndo_Click()
{
    if (CogDocument* document = activeDocument())
        document->text().undo();
}

void MainWindow::mnuCogPopupCut_Click()
{
    // Cut is Copy followed by Delete, each looking up the active cog afresh.
    mnuCogPopupCopy_Click();
    mnuCogPopupDelete_Click();
}

void MainWindow::mnuCogPopupCopy_Click()
{
    if (CogDocument* document = activeDocument())
        document->text().copy();
}

void MainWindow::mnuCogPopupPaste_Click()
{
    if (CogDocument* document = activeDocument())
        document->text().paste();
}

void MainWindow::mnuCogPopupDelete_Click()
{
    if (CogDocument* document = activeDocument())
        document->text().deleteForward();
}

void MainWindow::mnuCogPopupSelect_Click()
{
    selectWholeCog();
}

void MainWindow::selectWholeCog()
{
    if (CogDocument* document = activeDocument())
        document->text().selectAll();
}

void MainWindow::mnuEditFind_Click()
{
    FindWindow* find = findWindow();
    showToolWindow(find);
    if (find)
        find->focusSearchField();
}

void MainWindow::mnuEditFindNext_Click()
{
    repeatSearch(Search::Direction::Forward);
}

void MainWindow::mnuEditFindPrevious_Click()
{
    repeatSearch(Search::Direction::Backward);
}

void MainWindow::repeatSearch(Search::Direction direction)
{
    CogDocument* document = activeDocument();
    if (!document)
        return;
    // A repeat that fails opens the Find window; one that succeeds moves a visible Find window off
    // the new selection.
    if (!program_.finder().repeat(document->text(), direction, this))
        mnuEditFind_Click();
    else if (FindWindow* find = program_.forms().loadedFind(); find && find->isVisible())
        WindowPlacement::keepClearOf(*find, document->text().selectionOnScreen());
}

void MainWindow::mnuEditGoto_Click()
{
    goToLine(program_.prompter(), activeDocument(), this);
}

void MainWindow::mnuToolsVerify_Click()
{
    verifySelection(program_.status(), activeDocument(), verifyWording());
}

void MainWindow::mnuToolsParsec_Click()
{
    launchParsec(program_, activeDocument());
}

void MainWindow::mnuToolsCheck_Click()
{
    checkCog(program_, *this);
}

void MainWindow::applyEditorSettings()
{
    // The settings are read once and applied to every box and cog among the window's children; a
    // box without a CogAssist skips only the assist part, and its cog still gets the checking
    // settings.
    const EditorSettings settings = EditorSettings::read(program_.preferences());
    const auto boxes = findChildren<CogTextEdit*>();
    for (CogTextEdit* box : boxes) {
        if (CogAssist* assist = CogAssist::of(*box))
            assist->apply(settings);
    }
    const auto documents = findChildren<CogDocument*>();
    for (CogDocument* document : documents)
        document->setChecking(settings.liveCheck, settings.checkGame);
}

void MainWindow::followZoom(CogTextEdit& box)
{
    // A new box takes the window's zoom before it is connected, so adopting that zoom never
    // reaches setCogZoom.
    if (box.zoomLevel() != cogZoom_)
        box.zoomTo(cogZoom_);
    connect(&box, &CogTextEdit::zoomChanged, this, &MainWindow::setCogZoom);
}

void MainWindow::setCogZoom(int level)
{
    cogZoom_ = level;
    const auto boxes = findChildren<CogTextEdit*>();
    for (CogTextEdit* box : boxes) {
        // Boxes already at the level are left alone: when box A zooms to 2 and signals it, A is
        // skipped here and only the others are zoomed to 2.
        if (box->zoomLevel() != level)
            box->zoomTo(level);
    }
}

// The active box zooms within the component's limits; the others follow its zoomChanged.
void MainWindow::mnuEditZoomIn_Click()
{
    if (CogDocument* document = activeDocument())
        document->text().zoomIn();
}

void MainWindow::mnuEditZoomOut_Click()
{
    if (CogDocument* document = activeDocument())
        document->text().zoomOut();
}

void MainWindow::mnuEditZoomReset_Click()
{
    // Zero is the stored font size unchanged; every box is set directly rather than through the
    // active one.
    setCogZoom(0);
}

void MainWindow::mnuToolsVerb_Click()
{
    showTool<frmAdd>();
}

void MainWindow::mnuToolsSymbol_Click()
{
    showTool<frmSymbol>();
}

void MainWindow::mnuToolsHex_Click()
{
    showTool<frmHex>();
}

void MainWindow::mnuToolsOptions_Click()
{
    frmOptions* options = program_.forms().tool<frmOptions>(this);
    // Options is placed over its owner, not beside the text, and without showToolWindow's On Top
    // handling.
    WindowPlacement::placeOverOwner(*options, *this);
    options->show();
    options->raise();
    options->activateWindow();
}

void MainWindow::mnuToolsJK_Click()
{
    // launchJK calls the subclass's saves only once a game path is set.
    launchJK(program_, [this] { saveBeforeGame(); });
}

void MainWindow::mnuHelpVerb_Click()
{
    showTool<frmVerbs>();
}
