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
#include "editor/CogRecovery.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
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
#include "windows/Forms.h"
#include "windows/GoToLine.h"
#include "windows/JKLaunch.h"
#include "windows/ParsecLaunch.h"
#include "windows/ProgramServices.h"
#include "windows/Verify.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QWindow>
#include <thread>

MainWindow::MainWindow(ProgramServices& program, Style style)
    : program_(program)
    , style_(style)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildStatusBar();
    connect(&fileWatch_, &FileWatch::changed, this, &MainWindow::fileChangedOnDisk);
    // The Editor settings reach every open cog at once.
    connect(&program_.preferences(), &Preferences::changed, this, [this](const QString& key) {
        if (EditorSettings::readsKey(key))
            applyEditorSettings();
    });
}

MainWindow::~MainWindow()
{
    // The cogs go after this window's members: they no longer tell it that they went.
    for (auto it = watchedFiles_.cbegin(); it != watchedFiles_.cend(); ++it)
        disconnect(it.key(), &QObject::destroyed, this, nullptr);
}

QAction* MainWindow::addMenuItem(const MenuTable::Place& place)
{
    using MenuTable::Kind;
    using MenuTable::Menu;
    const QString caption = QLatin1String(place.look.caption);
    QMenu* into = menu(place.in);
    QAction* item = nullptr;
    switch (place.kind) {
    case Kind::Menu: {
        QMenu* made = place.in == Menu::Bar ? menuBar()->addMenu(caption)
            : place.in == Menu::None        ? new QMenu(caption, this)
                                            : into->addMenu(caption);
        made->setObjectName(QLatin1String(place.name));
        menus_.at(std::size_t(place.opens)) = made;
        item = made->menuAction();
        break;
    }
    case Kind::Command:
    case Kind::Check:
        item = makeAction(QLatin1String(place.name), caption, place.look.keys);
        if (!place.look.alternateKeys.isEmpty())
            item->setShortcuts({place.look.keys, place.look.alternateKeys});
        if (place.kind == Kind::Check) {
            item->setCheckable(true);
            item->setChecked(place.checked);
        }
        into->addAction(item);
        break;
    case Kind::Separator:
        item = into->addSeparator();
        if (place.name)
            item->setObjectName(QLatin1String(place.name));
        break;
    case Kind::Recent:
        buildRecentMenu(into, caption);
        item = mnuFileRecent->menuAction();
        break;
    }
    if (place.needs != MenuTable::Needs::Nothing)
        cogDependent_.append({item, place.in, place.needs});
    return item;
}

void MainWindow::enableForCogs(int cogWindows)
{
    for (const CogDependent& dependent : std::as_const(cogDependent_)) {
        if (MenuTable::isPopup(dependent.in))
            continue;
        const bool enabled = cogWindows > 0;
        dependent.action->setEnabled(enabled);
        // A menu's items too: their keys work while the menu is closed.
        if (QMenu* items = dependent.action->menu()) {
            const auto actions = items->actions();
            for (QAction* item : actions)
                item->setEnabled(enabled);
        }
    }
}

void MainWindow::showForCogs(MenuTable::Menu popup, int cogWindows)
{
    for (const CogDependent& dependent : std::as_const(cogDependent_)) {
        if (dependent.in == popup)
            dependent.action->setVisible(cogWindows >= (dependent.needs == MenuTable::Needs::TwoCogs ? 2 : 1));
    }
}

QAction* MainWindow::makeAction(const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    return item;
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

void MainWindow::buildRecentMenu(QMenu* fileMenu, const QString& caption)
{
    mnuFileRecent = fileMenu->addMenu(caption);
    mnuFileRecent->setObjectName(QStringLiteral("mnuFileRecent"));
    for (int i = 0; i < RecentList::Slots; ++i) {
        QAction* item = makeAction(QStringLiteral("mnuFileRecentFile%1").arg(i), QStringLiteral("RecentFile%1").arg(i));
        connect(item, &QAction::triggered, this, [this, i] { mnuFileRecentFile_Click(i); });
        mnuFileRecent->addAction(item);
        mnuFileRecentFile.append(item);
    }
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
    if (style_ == Style::Frame)
        program_.preferences().set(Pref::MDITop, true);
    else
        program_.preferences().set(Pref::ClassicTop, true);
}

void MainWindow::NotOnTop()
{
    setStaysOnTop(false);
    mnuHelpOnTop->setChecked(false);
    if (style_ == Style::Frame)
        program_.preferences().set(Pref::MDITop, false);
    else
        program_.preferences().set(Pref::ClassicTop, false);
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
        item->setData(path);
        // A path is a caption, not a mnemonic: an ampersand in it is shown as written.
        item->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setVisible(!path.isEmpty());
        if (!path.isEmpty())
            ++filled;
    }
    mnuFileRecent->setEnabled(filled > 0);
}

void MainWindow::mnuFileRecentFile_Click(int index)
{
    QString path = mnuFileRecentFile.value(index) ? mnuFileRecentFile.at(index)->data().toString() : QString();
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
    program_.status().ShowStatus(Texts::Opening);
    const QString chosen = program_.prompter().openFileName(this, QString(), Texts::OpenCogFilter, dialogFolder());
    if (chosen.isEmpty()) {
        program_.status().ShowStatus(Texts::OpenCancelled);
        return;
    }
    lastDialogFolder_ = QFileInfo(chosen).absolutePath();
    QString file = chosen;
    OpenFile(file);
    AddRecent(chosen);
}

std::unique_ptr<QProgressDialog> MainWindow::longWorkProgress(const QString& text, int maximum)
{
    // Shown only once the work has taken 300 ms; it cannot be cancelled.
    auto progress = std::make_unique<QProgressDialog>(text, QString(), 0, maximum, this);
    progress->setCancelButton(nullptr);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(300);
    return progress;
}

bool MainWindow::writeCog(const QString& file, const QByteArray& bytes)
{
    // Below this a write takes well under half a second, the disk's flush included.
    constexpr qsizetype ProgressAboveBytes = 16 * 1024 * 1024;
    if (bytes.size() <= ProgressAboveBytes)
        return CogFile::write(file, bytes);
    // The file is written on a thread of its own while a dialog modal to this window says so, so
    // that the windows are painted meanwhile and nothing can edit or close the cog being saved.
    // A busy bar: the write has no steps to count.
    const auto progress = longWorkProgress(Texts::savingFile(file), 0);
    progress->setValue(0);
    bool written = false;
    QEventLoop waiting;
    std::thread writer([&file, &bytes, &written, &waiting] {
        written = CogFile::write(file, bytes);
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    writer.join();
    return written;
}

void MainWindow::loadCog(CogDocument& document, const BoxText& content, const QString& file)
{
    // Below this the box takes the text in well under half a second.
    constexpr qsizetype ProgressAboveBytes = 16 * 1024 * 1024;
    if (content.utf8.size() <= ProgressAboveBytes) {
        document.load(content);
        return;
    }
    // Modal to this window: the other windows are painted while it loads, and nothing can close or
    // edit the cog half loaded.
    const auto progress = longWorkProgress(Texts::loadingFile(file), 100);
    document.load(content, [&progress](int percent) { progress->setValue(percent); });
}

std::optional<BoxText> MainWindow::readCogToOpen(const QString& file, DiskCopy& disk)
{
    Status& status = program_.status();
    if (const auto size = CogFile::regularFileSize(file); size && *size > CogFile::AskAboveBytes) {
        const auto answer = program_.prompter().ask(this, Texts::largeFilePrompt(file, *size / (1024 * 1024)),
            Texts::LargeFileTitle, Prompter::Buttons::OkCancel, Prompter::Icon::Warning);
        if (answer != Prompter::Answer::Ok) {
            status.ShowStatus(Texts::OpenCancelled);
            return std::nullopt;
        }
    }
    CogFile::ReadResult read = CogFile::readBytes(file);
    if (read.ok()) {
        try {
            disk.remember(file, read.bytes);
            return boxTextOf(read.bytes);
        } catch (const std::bad_alloc&) {
            read.failure = CogFile::ReadFailure::OutOfMemory;
        }
    }
    // The reason first, then the error as the user chose to see errors.
    switch (read.failure) {
    case CogFile::ReadFailure::NotRegularFile: status.ShowStatus(Texts::notRegularFile(file)); break;
    case CogFile::ReadFailure::TooLarge: status.ShowStatus(Texts::tooLarge(file)); break;
    case CogFile::ReadFailure::OutOfMemory: status.ShowStatus(Texts::outOfMemory(file)); break;
    case CogFile::ReadFailure::None:
    case CogFile::ReadFailure::Unreadable: break;
    }
    status.ShowError(Texts::errLoading(file));
    return std::nullopt;
}

QString MainWindow::dialogFolder() const
{
    if (CogDocument* document = activeDocument(); document && document->HasOriginal())
        return QFileInfo(document->LocalFile()).absolutePath();
    return lastDialogFolder_;
}

bool MainWindow::SaveFile(const QString& file, CogDocument& document)
{
    Status& status = program_.status();
    const EncodedCog content = document.encoded();
    if (!content.ok()) {
        // Nothing went wrong with the disk: the message says what to change.
        status.ShowStatus(Texts::unsavableCharacter(content.badLine, content.badCharacter));
        return false;
    }
    writingFile_ = file;
    const bool written = writeCog(file, content.bytes);
    writingFile_.clear();
    if (!written) {
        status.ShowError(Texts::ErrWritingDisk);
        return false;
    }
    document.disk().remember(file, content.bytes);
    watchDisk(document);
    status.ShowStatus(Texts::updated(file));
    document.SetOriginal();
    return true;
}

bool MainWindow::FlatSaveFile(CogDocument& document, const QString& file)
{
    Status& status = program_.status();
    status.ShowStatus(Texts::Saving);
    QString proposal = file;
    QString chosen;
    for (;;) {
        chosen = program_.prompter().saveFileName(this, Texts::SaveCogFilter, proposal, dialogFolder());
        if (chosen.isEmpty()) {
            status.ShowStatus(Texts::SaveCancelled);
            return false;
        }
        lastDialogFolder_ = QFileInfo(chosen).absolutePath();
        if (!cautionChecked() || !QFileInfo::exists(chosen))
            break;
        status.ShowStatus(Texts::CogExists);
        const auto answer = program_.prompter().ask(this, Texts::OverwritePrompt, Texts::OverwriteTitle,
            Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning);
        if (answer == Prompter::Answer::Yes)
            break;
        if (answer != Prompter::Answer::No) {
            status.ShowStatus(Texts::SaveCancelled);
            return false;
        }
        proposal = chosen;
    }
    if (!SaveFile(chosen, document))
        return false;
    status.ShowStatus(Texts::cogSavedAs(chosen));
    markSavedAs(document, chosen);
    return true;
}

namespace {

// The question asked before a modified cog goes.
struct SaveQuestion {
    QString statusBefore; // empty: none
    QString prompt;
    QString statusWhenKept; // after Yes when the cog is not saved; empty: none
    // A cog saved under a new name is kept all the same (the Classic window's close).
    bool keptAfterSaveAs;
};

// Where the file commands of the two main windows differ.
struct FileRules {
    // Save of an unchanged cog only says so.
    bool saveOnlyWhenModified;
    QString revertedStatus; // empty: none
    SaveQuestion atClose;
    SaveQuestion beforeReplacing;
};

const FileRules& fileRules(MainWindow::Style style)
{
    static const FileRules frame{
        false, QString(), {Texts::CogNotSaved, Texts::SaveChangesPrompt, Texts::CogPreservedCapital, false}, {}};
    static const FileRules classic{true, Texts::CogReverted,
        {Texts::CogNotSaved, Texts::SaveCogPrompt, Texts::CogPreserved, true},
        {QString(), Texts::SaveCogPrompt, QString(), false}};
    return style == MainWindow::Style::Frame ? frame : classic;
}

}

bool MainWindow::saveCog(CogDocument& document)
{
    if (fileRules(style_).saveOnlyWhenModified && !document.Modified()) {
        program_.status().ShowStatus(Texts::CannotSaveNeverChanged);
        return false;
    }
    // A change on disk not yet heard of is dealt with first; a cog that took the file's content
    // then needs no writing.
    if (document.HasOriginal() && checkDisk(document))
        return true;
    const bool saved =
        document.HasOriginal() ? SaveFile(document.LocalFile(), document) : FlatSaveFile(document, QString());
    refreshCaption(document);
    return saved;
}

bool MainWindow::saveCogAs(CogDocument& document)
{
    return FlatSaveFile(document, document.HasOriginal() ? document.LocalFile() : QString());
}

void MainWindow::revertCog(CogDocument& document)
{
    Status& status = program_.status();
    if (!document.HasOriginal()) {
        status.ShowStatus(Texts::CannotRevertNeverSaved);
        return;
    }
    if (!document.Modified()) {
        status.ShowStatus(Texts::CannotRevertNeverChanged);
        return;
    }
    const auto answer = program_.prompter().ask(
        this, Texts::RevertPrompt, Texts::RevertTitle, Prompter::Buttons::OkCancel, Prompter::Icon::Warning);
    if (answer != Prompter::Answer::Ok)
        return;
    const QString file = document.LocalFile();
    const CogFile::ReadResult read = CogFile::readBytes(file);
    std::optional<BoxText> content;
    if (read.ok()) {
        try {
            content = boxTextOf(read.bytes);
        } catch (const std::bad_alloc&) {
            status.ShowStatus(Texts::outOfMemory(file));
        }
    }
    if (!content) {
        status.ShowError(Texts::ErrReverting);
        return;
    }
    document.replaceWith(*content);
    document.disk().remember(file, read.bytes);
    watchDisk(document);
    if (const QString& reverted = fileRules(style_).revertedStatus; !reverted.isEmpty())
        status.ShowStatus(reverted);
    document.markUnmodified();
    refreshCaption(document);
}

bool MainWindow::mayDiscard(CogDocument& document, SaveMoment moment)
{
    if (!document.Modified() || !cautionChecked())
        return true;
    const FileRules& rules = fileRules(style_);
    const SaveQuestion& question = moment == SaveMoment::Closing ? rules.atClose : rules.beforeReplacing;
    Status& status = program_.status();
    if (!question.statusBefore.isEmpty())
        status.ShowStatus(question.statusBefore);
    const auto answer = program_.prompter().ask(
        this, question.prompt, Texts::NotSavedTitle, Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning);
    if (answer == Prompter::Answer::No)
        return true;
    if (answer != Prompter::Answer::Yes) {
        status.ShowStatus(Texts::CogPreserved);
        return false;
    }
    const bool hadFile = document.HasOriginal();
    if (saveCog(document) && (hadFile || !question.keptAfterSaveAs))
        return true;
    if (!question.statusWhenKept.isEmpty())
        status.ShowStatus(question.statusWhenKept);
    return false;
}

void MainWindow::watchDisk(CogDocument& document)
{
    const QString file = document.disk().path();
    const auto known = watchedFiles_.find(&document);
    if (known == watchedFiles_.end()) {
        if (file.isEmpty())
            return;
        connect(&document, &QObject::destroyed, this,
            [this, key = &document] { fileWatch_.unwatch(watchedFiles_.take(key)); });
    } else if (*known == file) {
        return;
    } else {
        fileWatch_.unwatch(*known);
    }
    watchedFiles_.insert(&document, file);
    fileWatch_.watch(file);
}

void MainWindow::fileChangedOnDisk(const QString& path)
{
    const auto documents = watchedFiles_.keys(path);
    QList<QPointer<CogDocument>> watching;
    for (CogDocument* document : documents)
        watching.append(document);
    for (const QPointer<CogDocument>& document : watching) {
        if (document)
            checkDisk(*document);
    }
}

bool MainWindow::checkDisk(CogDocument& document)
{
    const QString file = document.disk().path();
    if (checkingDisk_ || file.isEmpty() || file == writingFile_)
        return false;
    const QScopedValueRollback<bool> checking(checkingDisk_, true);
    Status& status = program_.status();
    const DiskCopy::Look look = document.disk().look();
    switch (look.change) {
    case DiskCopy::Change::None: return false;
    case DiskCopy::Change::Unreadable: status.ShowStatus(Texts::unreadableOnDisk(file)); return false;
    case DiskCopy::Change::Gone:
        document.markModified();
        // The text in the window is now the only copy of the cog.
        program_.recovery().writeNow(document);
        refreshCaption(document);
        status.ShowStatus(Texts::goneFromDisk(file));
        return false;
    case DiskCopy::Change::Changed: break;
    }
    if (!document.Modified())
        return reloadFromDisk(document, look);
    const auto answer = program_.prompter().ask(this, Texts::changedOnDiskPrompt(file), Texts::ChangedOnDiskTitle,
        Prompter::Buttons::YesNo, Prompter::Icon::Warning);
    // The answer is about the file as it is now: a writer still busy while the question was open
    // is not asked about a second time.
    DiskCopy::Look latest = document.disk().look();
    if (latest.change != DiskCopy::Change::Changed)
        latest = look;
    if (answer == Prompter::Answer::Yes)
        return reloadFromDisk(document, latest);
    document.disk().keepAgainst(latest);
    status.ShowStatus(Texts::keptAgainstDisk(file));
    return false;
}

bool MainWindow::reloadFromDisk(CogDocument& document, const DiskCopy::Look& look)
{
    const QString file = document.disk().path();
    BoxText content;
    try {
        content = boxTextOf(look.bytes);
    } catch (const std::bad_alloc&) {
        program_.status().ShowStatus(Texts::outOfMemory(file));
        program_.status().ShowError(Texts::errLoading(file));
        return false;
    }
    CogTextEdit& box = document.text();
    const int line = box.caretLine();
    const long firstShown = box.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    // One step the user can undo, as Revert is.
    document.replaceWith(content);
    document.disk().remember(file, look.bytes);
    document.markUnmodified();
    // The view stays where it was, the caret on its line.
    box.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, long(qMin(line, box.lines() - 1)));
    box.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, firstShown);
    refreshCaption(document);
    program_.status().ShowStatus(Texts::reloadedFromDisk(file));
    return true;
}

Forms& MainWindow::toolWindows() const
{
    return program_.forms();
}

void MainWindow::showToolWindow(QWidget* window)
{
    if (!window)
        return;
    WindowPlacement::placeOverOwner(*window, *this);
    const bool wasOnTop = onTopChecked();
    if (wasOnTop)
        NotOnTop();
    window->show();
    window->raise();
    window->activateWindow();
    if (wasOnTop)
        OnTop();
}

namespace {

bool isCogOf(const CogDocument* document, const QString& file)
{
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
        if (!isCogOf(document, file))
            return nullptr;
        AddRecent(file);
    }
    CogTextEdit& text = document->text();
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
    frmHistory* history = program_.forms().history(this);
    showToolWindow(history);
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
    CogDocument* document = activeDocument();
    if (!document)
        return;
    // The Delete key: the selection, or else the character after the caret.
    document->text().SendScintilla(QsciScintillaBase::SCI_CLEAR);
}

void MainWindow::mnuCogPopupSelect_Click()
{
    if (CogDocument* document = activeDocument())
        document->text().selectAll();
}

void MainWindow::selectWholeCog()
{
    if (CogDocument* document = activeDocument())
        document->text().selectAll();
}

void MainWindow::mnuEditFind_Click()
{
    showToolWindow(program_.forms().find(this, *this, program_.finder(), style() == Style::Frame));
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
    if (!program_.finder().repeat(document->text(), direction, this))
        mnuEditFind_Click();
}

void MainWindow::mnuEditGoto_Click()
{
    goToLine(program_.prompter(), activeDocument(), this);
}

void MainWindow::mnuToolsVerify_Click()
{
    verifySelection(program_.status(), activeDocument(),
        style() == Style::Frame ? VerbLookup::Window::Frame : VerbLookup::Window::Classic);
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
    const EditorSettings settings = EditorSettings::read(program_.preferences());
    const auto boxes = findChildren<CogTextEdit*>();
    for (CogTextEdit* box : boxes) {
        if (CogAssist* assist = CogAssist::of(*box))
            assist->apply(settings);
    }
}

void MainWindow::followZoom(CogTextEdit& box)
{
    if (box.zoomLevel() != cogZoom_)
        box.zoomTo(cogZoom_);
    connect(&box, &CogTextEdit::zoomChanged, this, &MainWindow::setCogZoom);
}

void MainWindow::setCogZoom(int level)
{
    cogZoom_ = level;
    const auto boxes = findChildren<CogTextEdit*>();
    for (CogTextEdit* box : boxes) {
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
    frmOptions* options = program_.forms().tool<frmOptions>(nullptr);
    WindowPlacement::placeOverOwner(*options, *this);
    options->show();
    options->raise();
    options->activateWindow();
}

void MainWindow::mnuToolsJK_Click()
{
    launchJK(program_, [this] { saveBeforeGame(); });
}

void MainWindow::mnuHelpVerb_Click()
{
    showTool<frmVerbs>();
}
