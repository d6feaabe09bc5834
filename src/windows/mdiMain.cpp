/*
 * Runs the MDI frame: a QMdiArea whose sub-windows each hold one frmCog, all created through
 * addCogWindow so that each gets the same signal wiring, shortcut change and placement. Opening a
 * file first looks for a window already on that file, using FileIdentity, and brings it forward
 * instead of opening a second. New windows are cascaded; those created before the viewport is
 * visible wait in unplacedCogWindows_ until the event filter sees the viewport shown or resized.
 * With the ReopenSession preference on, the open cogs that have files, with their caret lines, are
 * stored on activation, open, save and close, and reopened at start-up.
 */
#include "windows/mdiMain.h"

#include "core/Cascade.h"
#include "core/CogFile.h"
#include "core/CommandLine.h"
#include "core/FileIdentity.h"
#include "core/Preferences.h"
#include "core/RecoveryFolder.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "editor/Colours.h"
#include "services/Prompter.h"
#include "services/Status.h"
#include "services/WindowPlacement.h"
#include "toolwindows/frmClip.h"
#include "toolwindows/frmFind.h"
#include "windows/Forms.h"
#include "windows/ProgramServices.h"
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
#include <QMimeData>
#include <QStyle>
#include <QUrl>

namespace {

const QString Section = QStringLiteral("mdiMain");

}

mdiMain::mdiMain(ProgramServices& program)
    : MainWindow(program)
    , mdiArea(new QMdiArea(this))
{
    setObjectName(Section);
    setWindowTitle(Texts::ProgramTitle);
    program.mainWindows().setFrame(*this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The filter on the viewport serves two needs: the background pop-up menu, and placing windows
    // that are still waiting to be placed.
    mdiArea->viewport()->installEventFilter(this);
    // Tool windows that follow the active cog hear of each change of it.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        this->program().mainWindows().noteActiveCogChanged();
        keepSessionCurrent();
    });
    setCentralWidget(mdiArea);
    setAcceptDrops(true);
    resize(800, 600);
    // Starting font for the font dialog; LoadStuff may replace its family, size and style from
    // preferences.
    dialogFont_ = CogTextEdit::designFont();
    installMenus(*this);
    mnuMDIPopup = menu(MenuTable::Menu::MDIPopup);
    mnuWindow = menu(MenuTable::Menu::Window);
    connect(mnuWindow, &QMenu::aboutToShow, this, &mdiMain::fillWindowMenu);
    // With no windows open yet, this sets the menu bar items for zero cogs.
    UpdateChildren(false);

    WindowPlacement::load(*this, Section, program.settings());
    LoadStuff();
    const QString title = program.preferences().get(Pref::MDIWindowTitle);
    // An empty title, or a single space, keeps the program title.
    if (!title.isEmpty() && title != QLatin1String(" "))
        setWindowTitle(title);
    // A title chosen in the Options dialog shows at once.
    connect(&program.preferences(), &Preferences::changed, this, [this](const QString& key) {
        if (key == Pref::MDIWindowTitle.key)
            setWindowTitle(this->program().preferences().get(Pref::MDIWindowTitle));
    });
    UpdateRecent();
    // The last session's cogs first, then those of the command line (a file open already is
    // brought forward, so the command line's last cog ends up in front).
    const bool reopened = program.preferences().get(Pref::ReopenSession) && reopenLastSession();
    const QStringList commands = program.GetCommands();
    for (const QString& command : commands) {
        QString file = command;
        OpenFile(file);
        // Recent gets the command as given, since OpenFile has unquoted only its own copy.
        AddRecent(command);
    }
    // A new cog is started only when neither the command line nor the session opened anything.
    if (commands.isEmpty() && !reopened && program.preferences().get(Pref::MDIStartup) == Preferences::Startup::NewCog)
        mnuFileNew_Click();
}

mdiMain::~mdiMain()
{
    // The cog windows close after this window is gone; their going is no change of the active cog
    // to tell anyone of.
    mdiArea->disconnect(this);
}

bool mdiMain::reopenLastSession()
{
    // True only when at least one stored cog ended up in a window; missing files and failed opens
    // do not count.
    bool any = false;
    const auto cogs = program().preferences().lastSession();
    for (const Preferences::SessionCog& stored : cogs) {
        // A file gone since is told in the status bar only: one message box per cog would be a
        // poor welcome.
        if (!CogFile::exists(stored.file)) {
            program().status().ShowStatus(Texts::sessionCogMissing(stored.file));
            continue;
        }
        QString file = stored.file;
        OpenFile(file);
        // Looked up by file afterwards, because OpenFile may fail or may only bring forward a
        // window already open, and returns nothing in either case.
        frmCog* cog = cogWindowOf(file);
        if (!cog)
            continue;
        any = true;
        CogTextEdit& box = *cog->txtMain;
        box.goToLine(stored.line);
        // The box has its size only once the frame is shown: the caret's line is brought into
        // view then.
        QMetaObject::invokeMethod(&box, &CogTextEdit::ensureCursorVisible, Qt::QueuedConnection);
        cog->Line_Check();
    }
    return any;
}

QList<Preferences::SessionCog> mdiMain::openSession(const frmCog* closing) const
{
    QList<Preferences::SessionCog> cogs;
    // Listed in activation order. reopenLastSession opens them in that order and each open
    // activates its window, so the window active last comes out in front again.
    const auto windows = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (QMdiSubWindow* window : windows) {
        const auto* cog = qobject_cast<frmCog*>(window->widget());
        // A window closed already is hidden until it is deleted.
        if (cog && cog != closing && !window->isHidden() && cog->document().HasOriginal())
            cogs.append({cog->document().LocalFile(), cog->txtMain->caretLine()});
    }
    return cogs;
}

void mdiMain::keepSessionCurrent(const frmCog* closing)
{
    storeSession(openSession(closing));
}

void mdiMain::storeSession(const QList<Preferences::SessionCog>& session)
{
    Preferences& preferences = program().preferences();
    // Writes only when the preference is on and the list differs from the one last written, so
    // repeated activations without changes cost no write.
    if (!preferences.get(Pref::ReopenSession) || session == storedSession_)
        return;
    preferences.setLastSession(session);
    storedSession_ = session;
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

QList<CogDocument*> mdiMain::openCogs() const
{
    QList<CogDocument*> documents;
    for (frmCog* cog : cogWindows())
        documents.append(&cog->document());
    return documents;
}

frmCog* mdiMain::activeCog() const
{
    QMdiSubWindow* window = mdiArea->currentSubWindow();
    // With no current sub-window, the last one in activation history is used, so commands still
    // reach a cog. The result is nullptr only when no windows exist, or when the widget is not a
    // frmCog.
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
    // When called from a closing signal, the closing window is still in the list and so is counted
    // one less; with three windows and one closing, this gives 2.
    int count = int(mdiArea->subWindowList().size());
    if (closing)
        --count;
    childCount_ = count;
    menus().enableForCogs(count);
}

void mdiMain::LoadStuff()
{
    MainWindow::LoadStuff();
    const Preferences& preferences = program().preferences();
    if (const auto colour = preferences.get(Pref::MDIColor))
        setBackgroundColour(Colours::toQColor(*colour));
    // The family comes from the Font preference whenever it is not empty, even with FontS off.
    // Size and style follow only with FontS on, and a size of 0 or less keeps the design size.
    const QString font = preferences.get(Pref::Font);
    if (!font.isEmpty())
        dialogFont_.setFamily(font);
    if (preferences.get(Pref::FontS)) {
        dialogFont_.setFamily(font);
        const double size = preferences.get(Pref::FontSize);
        if (size > 0)
            dialogFont_.setPointSizeF(size);
        dialogFont_.setBold(preferences.get(Pref::FontBold));
        dialogFont_.setItalic(preferences.get(Pref::FontItalics));
    }
}

void mdiMain::setBackgroundColour(const QColor& colour)
{
    mdiArea->setBackground(colour);
}

frmCog* mdiMain::addCogWindow(const QString& displayName)
{
    // Every cog window is made here, so each one clears the status on edits, hands dropped files
    // to DaD and keeps the session list current.
    auto* cog = new frmCog(program(), files(), displayName);
    connect(cog, &frmCog::textEdited, this, &mdiMain::clearStatusOnKeypress);
    connect(cog, &frmCog::filesDropped, this, &mdiMain::DaD);
    connect(cog, &frmCog::closing, this, [this, cog] {
        UpdateChildren(true);
        keepSessionCurrent(cog);
    });
    // Saved under a new name: the session holds the new one.
    connect(&cog->document(), &CogDocument::savedStateChanged, this, [this] { keepSessionCurrent(); });
    connect(cog->txtMain, &CogTextEdit::popupRequested, this, &mdiMain::popupCogMenuAt);
    followZoom(*cog->txtMain);
    QMdiSubWindow* window = mdiArea->addSubWindow(cog);
    // Closing the sub-window deletes it together with its cog.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The sub-window's own Close would take Ctrl+W on X11 as well, which is Add Symbol here; it
    // keeps Ctrl+F4, for the cog window that has the focus only.
    const auto items = window->systemMenu()->actions();
    for (QAction* item : items) {
        // Only system-menu items bound to Ctrl+W are changed.
        if (!item->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
            continue;
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Adding the item to the sub-window makes its new shortcut work there, limited to the
        // window that holds the focus.
        window->addAction(item);
    }
    // Before the viewport is visible its size is unknown, so placement waits until eventFilter
    // sees it shown or resized.
    if (mdiArea->viewport()->isVisible())
        placeNewCogWindow(window);
    else
        unplacedCogWindows_.append(window);
    return cog;
}

int mdiMain::cascadeStep() const
{
    // Each cascaded window is offset by one title-bar height plus 2 pixels, so every title bar
    // stays visible below the one before it.
    return mdiArea->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, mdiArea) + 2;
}

void mdiMain::placeNewCogWindow(QMdiSubWindow* window)
{
    const QRect area = mdiArea->viewport()->rect();
    Cascade cascade(area, cascadeStep(), nextNewCogPlace_);
    // New windows are three quarters of the viewport; an 800×600 viewport gives 600×450.
    window->setGeometry(cascade.place(area.size() * 3 / 4));
    // Kept so the next new window, or the next Cascade command, carries on from this place.
    nextNewCogPlace_ = cascade.next();
}

void mdiMain::placeWaitingCogWindows()
{
    // Works on a copy and clears the list first. QPointer turns windows closed before placement
    // into null, and those are skipped.
    const auto waiting = unplacedCogWindows_;
    unplacedCogWindows_.clear();
    for (const QPointer<QMdiSubWindow>& window : waiting) {
        if (window)
            placeNewCogWindow(window);
    }
}

void mdiMain::mnuFileNew_Click()
{
    // The title uses the counter before it is incremented, so the first new cog gets the current
    // number.
    const int number = untitledCounter_;
    frmCog* cog = addCogWindow(Texts::untitledCog(number));
    // Shown before it is activated.
    cog->subWindow()->show();
    mdiArea->setActiveSubWindow(cog->subWindow());
    UpdateChildren(false);
    ++untitledCounter_;
    program().status().ShowStatus(Texts::NewCog);
    cog->Line_Check();
    cog->TrimTag();
    cog->SetLocalFile(Texts::untitledCog(untitledCounter_));

    const Preferences& preferences = program().preferences();
    // Unless the preset is chosen, the new cog stays empty.
    if (preferences.get(Pref::MDINewFile) != Preferences::NewFile::Preset)
        return;
    const QString preset = preferences.get(Pref::Preset);
    // An unset preset path is only reported in the status bar; a preset that cannot be read is
    // shown as an error.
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
    // Marks the cog as unchanged, so the preset text does not count as an edit.
    cog->SetModified();
    cog->Line_Check();
}

frmCog* mdiMain::cogWindowOf(const QString& file) const
{
    for (frmCog* cog : cogWindows()) {
        const CogDocument& document = cog->document();
        // Cogs without an original file never match, so untitled names cannot collide with real
        // paths.
        if (document.HasOriginal() && FileIdentity::same(document.LocalFile(), file))
            return cog;
    }
    return nullptr;
}

CogDocument* mdiMain::otherCogOf(const QString& file, const CogDocument& besides) const
{
    for (frmCog* cog : cogWindows()) {
        CogDocument& document = cog->document();
        // Same match as cogWindowOf, but skipping the document passed as besides.
        if (&document != &besides && document.HasOriginal() && FileIdentity::same(document.LocalFile(), file))
            return &document;
    }
    return nullptr;
}

// Returns the close's result, which is false when the user keeps the window open.
bool mdiMain::closeCogWindow(CogDocument& cog)
{
    for (frmCog* window : cogWindows()) {
        if (&window->document() == &cog)
            return window->subWindow()->close();
    }
    // No window holds it any more: closed already.
    return true;
}

void mdiMain::bringForward(frmCog& cog)
{
    QMdiSubWindow* window = cog.subWindow();
    // A minimized window is restored before it is activated and focused.
    if (window->isMinimized())
        window->showNormal();
    mdiArea->setActiveSubWindow(window);
    cog.txtMain->setFocus();
}

void mdiMain::OpenFile(QString& file)
{
    file = CommandLine::unquoted(file);
    // A file already open is not opened twice: its window comes forward and the status bar names
    // it.
    if (frmCog* open = cogWindowOf(file)) {
        bringForward(*open);
        program().status().ShowStatus(Texts::alreadyOpen(open->document().LocalFile()));
        return;
    }
    frmCog* cog = nullptr;
    // The window is created only when openInto asks for its target. cog is captured by reference
    // so that the second callback can close that same window.
    const auto newCogWindow = [this, &cog, &file]() -> CogDocument& {
        cog = addCogWindow(file);
        return cog->document();
    };
    // After a failed open, the child count and session list are left untouched.
    if (!files().openInto(file, newCogWindow, [&cog](CogDocument&) { cog->subWindow()->close(); }))
        return;
    // Counted only once the new window exists in the area's list.
    UpdateChildren(false);
    cog->subWindow()->show();
    mdiArea->setActiveSubWindow(cog->subWindow());
    keepSessionCurrent();
}

CogDocument* mdiMain::openRecovered(const RecoveryRecord& record)
{
    // A file open already, unchanged (reopened with the last session), takes the recovered text
    // in its own window rather than in a second one.
    if (frmCog* open = record.path.isEmpty() ? nullptr : cogWindowOf(record.path);
        open && !open->document().Modified()) {
        open->document().load(record.text());
        bringForward(*open);
        open->Line_Check();
        return &open->document();
    }
    // An untitled recovered cog takes the next number and advances the counter.
    frmCog* cog = addCogWindow(record.path.isEmpty() ? Texts::untitledCog(untitledCounter_++) : record.path);
    if (!record.path.isEmpty()) {
        cog->SetLocalFile(record.path);
        cog->SetOriginal();
        // Only a cog with a path gets a disk record and a watch; untitled recovered text has no
        // file to watch.
        cog->document().disk().rememberAsFound(record.path);
        diskWatch().watch(cog->document());
    }
    cog->document().load(record.text());
    UpdateChildren(false);
    cog->TrimTag();
    cog->subWindow()->show();
    mdiArea->setActiveSubWindow(cog->subWindow());
    cog->Line_Check();
    keepSessionCurrent();
    return &cog->document();
}

void mdiMain::mnuFileOpen_Click()
{
    FlatOpenFile();
}

void mdiMain::mnuFileOpenDirect_Click()
{
    const auto answer =
        program().prompter().inputText(this, Texts::OpenDirectPrompt, Texts::OpenDirectTitle, QString());
    // Cancelling or entering nothing opens nothing.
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
    // Needs both a cog to act on and at least one counted child.
    if (frmCog* cog = activeCog(); cog && childCount_ > 0)
        cog->Revert();
}

void mdiMain::mnuFileExit_Click()
{
    close();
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
        // Each path is copied for OpenFile, which unquotes its argument, and added to Recent as it
        // was given.
        QString file = path;
        OpenFile(file);
        AddRecent(path);
    }
}

void mdiMain::receiveHandOff(const QString& commandLine)
{
    // Handed a command line by another start of the program: the frame is restored and raised even
    // when there is no file to open.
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
    // Without a clipboard, the clip window starts empty.
    clip->setText(clipboard ? clipboard->text() : QString());
}

void mdiMain::mnuEditFloat_Click()
{
    frmCog* cog = activeCog();
    if (!cog)
        return;
    // With no selection nothing happens. Otherwise the selected text moves to a new clip window
    // and is removed from the cog.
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
    // Rebuilt each time the menu is about to show, because windows may have opened, closed or
    // changed titles since. The old list items are removed and deleted first.
    for (QAction* item : std::as_const(windowListItems_)) {
        mnuWindow->removeAction(item);
        delete item;
    }
    windowListItems_.clear();
    const auto windows = mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    windowListItems_.append(mnuWindow->addSeparator());
    QMdiSubWindow* current = mdiArea->currentSubWindow();
    int index = 0;
    for (QMdiSubWindow* window : windows) {
        // Numbered from 1 with a mnemonic, as in "&1 " followed by the title. The window being
        // checked is the current one.
        QAction* item = mnuWindow->addAction(QStringLiteral("&%1 ").arg(++index) + window->windowTitle());
        item->setObjectName(QStringLiteral("mnuWindowList%1").arg(index));
        item->setCheckable(true);
        item->setChecked(window == current);
        connect(item, &QAction::triggered, this, [this, window] { mdiArea->setActiveSubWindow(window); });
        windowListItems_.append(item);
    }
}

void mdiMain::mnuWindowCascade_Click()
{
    // Cascades from the top left of the viewport in creation order, skipping minimized and hidden
    // windows. Maximized windows are restored first, and each is raised so that later windows lie
    // on top.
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
    // A later new window continues the cascade from here.
    nextNewCogPlace_ = cascade.next();
    // Brings the active window back on top after the cascade.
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
    // Integer bounds share out any leftover pixels with no gaps. For a height of 601 and 3
    // windows, the bands are 0–200, 200–400 and 400–601.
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
    // Minimized windows are laid in rows from the bottom left. A window that would run past the
    // right edge starts a new row above, except the first in a row. For example, 160-wide icons in
    // a width of 500 go at 0, 160 and 320, and the fourth starts a new row.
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
    // Closes the window of the cog activeCog picks, which may be the last active one.
    if (QMdiSubWindow* window = activeCog() ? activeCog()->subWindow() : nullptr)
        window->close();
}

void mdiMain::mnuMDIPopupCloseAll_Click()
{
    // Every window is asked to close; one that refuses stays open, and the loop goes on to the
    // others.
    const auto windows = mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows)
        window->close();
}

void mdiMain::popupBackgroundMenu(const QPoint& globalPosition)
{
    // The pop-up shows the items that suit the current number of sub-windows.
    menus().showForCogs(MenuTable::Menu::MDIPopup, int(mdiArea->subWindowList().size()));
    mnuMDIPopup->popup(globalPosition);
}

bool mdiMain::eventFilter(QObject* watched, QEvent* event)
{
    // Placement waits for the first Show or Resize while the viewport is visible. The event is not
    // consumed and still goes on to the base filter.
    if (watched == mdiArea->viewport() && (event->type() == QEvent::Show || event->type() == QEvent::Resize)
        && !unplacedCogWindows_.isEmpty() && mdiArea->viewport()->isVisible())
        placeWaitingCogWindows();
    // A context-menu request on the empty background opens the frame's pop-up and is consumed.
    if (watched == mdiArea->viewport() && event->type() == QEvent::ContextMenu) {
        popupBackgroundMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return MainWindow::eventFilter(watched, event);
}

void mdiMain::mnuHelpMDIColor_Click()
{
    // dialogColour_ is the starting colour shared by all three colour dialogs, so each opens at
    // the colour last chosen in any of them.
    const auto colour = program().prompter().chooseColor(this, dialogColour_);
    if (!colour)
        return;
    dialogColour_ = *colour;
    setBackgroundColour(*colour);
    // The background changes at once and is stored with toRgb, which LoadStuff reads back at
    // start-up.
    program().preferences().set(Pref::MDIColor, Colours::toRgb(*colour));
}

void mdiMain::mnuCogPopupAppearanceColor_Click()
{
    const auto colour = program().prompter().chooseColor(this, dialogColour_);
    if (!colour)
        return;
    dialogColour_ = *colour;
    // Converted once to the stored form SetColor takes, then applied to every open cog window.
    const unsigned stored = Colours::toStored(*colour);
    for (frmCog* cog : cogWindows())
        cog->SetColor(stored);
    Preferences& preferences = program().preferences();
    preferences.set(Pref::ColorS, true);
    preferences.set(Pref::CogColor, Colours::toRgb(*colour));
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
    // Open windows get the size rounded to whole points, while the preference keeps the exact
    // size; for example, 10.5 shows as 11 and is stored as 10.5.
    const int size = qRound(font->pointSizeF());
    for (frmCog* cog : cogWindows())
        cog->SetFont(font->family(), size, font->bold(), font->italic());
    Preferences& preferences = program().preferences();
    preferences.set(Pref::FontS, true);
    preferences.set(Pref::Font, font->family());
    preferences.set(Pref::FontSize, font->pointSizeF());
    preferences.set(Pref::FontBold, font->bold());
    preferences.set(Pref::FontItalics, font->italic());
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
    Preferences& preferences = program().preferences();
    preferences.set(Pref::FontColorS, true);
    preferences.set(Pref::FontColor, Colours::toRgb(*colour));
}

void mdiMain::closeEvent(QCloseEvent* event)
{
    // Taken before any window closes, since each close stores a shorter list; storeSession then
    // writes this full list back once the close succeeds.
    const QList<Preferences::SessionCog> session = openSession();
    const auto windows = mdiArea->subWindowList();
    for (QMdiSubWindow* window : windows) {
        // Stops at the first window that refuses to close. Windows closed before it stay closed,
        // and nothing is saved.
        if (!window->close()) {
            event->ignore();
            return;
        }
    }
    // Placement and stored state are written only after every cog window has closed.
    WindowPlacement::save(*this, Section, program().settings());
    SaveStuff();
    storeSession(session);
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
    // Passed on even when no local path was found; DaD then does nothing.
    DaD(paths);
}

void mdiMain::storeOnTop(bool on)
{
    program().preferences().set(Pref::MDITop, on);
}

FindWindow* mdiMain::findWindow()
{
    return toolWindows().find<frmFind>(this, *this, program().finder());
}

void mdiMain::saveBeforeGame()
{
    // With no cog windows open, there is nothing to save.
    if (GetNumChildren() <= 0)
        return;
    const Preferences::FrameJKSave choice = program().preferences().get(Pref::MDIJKSave);
    // Current saves only the active cog, All saves every cog window, and any other choice saves
    // nothing.
    if (choice == Preferences::FrameJKSave::Current) {
        if (frmCog* cog = activeCog())
            cog->ExternalSave();
    } else if (choice == Preferences::FrameJKSave::All) {
        const auto cogs = cogWindows();
        for (frmCog* cog : cogs)
            cog->ExternalSave();
    }
}
