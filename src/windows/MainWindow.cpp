#include "windows/MainWindow.h"

#include "core/CommandLine.h"
#include "windows/ProgramServices.h"
#include "services/Prompter.h"
#include "core/Preferences.h"
#include "core/Texts.h"
#include "services/WindowPlacement.h"
#include "editor/CogDocument.h"
#include "core/CogFile.h"
#include "editor/CogTextEdit.h"
#include "core/RecentList.h"
#include "windows/Forms.h"
#include "services/Status.h"
#include "toolwindows/frmHistory.h"
#include "toolwindows/frmOptions.h"
#include "toolwindows/FindWindow.h"
#include "toolwindows/frmAdd.h"
#include "toolwindows/frmHex.h"
#include "toolwindows/frmSymbol.h"
#include "toolwindows/frmVerbs.h"
#include "windows/JKLaunch.h"
#include "windows/CheckCog.h"
#include "windows/ParsecLaunch.h"
#include "editor/CogAssist.h"
#include "core/EditorSettings.h"
#include "windows/Verify.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QEventLoop>
#include <QProgressDialog>
#include <thread>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QWindow>

MainWindow::MainWindow(ProgramServices& program, Style style)
    : program_(program)
    , style_(style)
{
    setAttribute(Qt::WA_DeleteOnClose);
    mnuHelpCaution = makeAction(QStringLiteral("mnuHelpCaution"), QString());
    mnuHelpCaution->setCheckable(true);
    mnuHelpCaution->setChecked(true);
    mnuHelpOnTop = makeAction(QStringLiteral("mnuHelpOnTop"), QString(), QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuHelpOnTop->setCheckable(true);
    connect(mnuHelpOnTop, &QAction::triggered, this, &MainWindow::mnuHelpOnTop_Click);
    buildStatusBar();
    // The Editor settings reach every open cog at once.
    connect(&program_.preferences(), &Preferences::changed, this, [this](Preferences::Item item) {
        switch (item) {
        case Preferences::Item::Highlight:
        case Preferences::Item::LineNumbers:
        case Preferences::Item::CallTips:
        case Preferences::Item::Completion:
        case Preferences::Item::CheckGame:
            applyEditorSettings();
            break;
        default:
            break;
        }
    });
}

QAction* MainWindow::makeAction(const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    return item;
}

QAction* MainWindow::action(const QString& name) const
{
    return findChild<QAction*>(name);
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

    mnuSBPopup = new QMenu(QStringLiteral("SBPopup"), this);
    mnuSBPopup->setObjectName(QStringLiteral("mnuSBPopup"));
    mnuSBPopupClear = makeAction(QStringLiteral("mnuSBPopupClear"), QStringLiteral("Clear on keypress"));
    mnuSBPopupClear->setCheckable(true);
    mnuSBPopupHistory = makeAction(QStringLiteral("mnuSBPopupHistory"), QStringLiteral("Message History"));
    connect(mnuSBPopupHistory, &QAction::triggered, this, &MainWindow::mnuSBPopupHistory_Click);
    mnuSBPopup->addAction(mnuSBPopupClear);
    mnuSBPopup->addAction(mnuSBPopupHistory);

    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this,
            [this, bar](const QPoint& position) { mnuSBPopup->popup(bar->mapToGlobal(position)); });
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

void MainWindow::buildCogPopupEditItems()
{
    const struct {
        const char* name;
        const char* caption;
        void (MainWindow::*slot)();
        bool separatorBefore;
    } items[] = {
        {"mnuCogPopupUndo", "&Undo", &MainWindow::mnuCogPopupUndo_Click, true},
        {"mnuCogPopupCut", "Cu&t", &MainWindow::mnuCogPopupCut_Click, true},
        {"mnuCogPopupCopy", "&Copy", &MainWindow::mnuCogPopupCopy_Click, false},
        {"mnuCogPopupPaste", "&Paste", &MainWindow::mnuCogPopupPaste_Click, false},
        {"mnuCogPopupDelete", "&Delete", &MainWindow::mnuCogPopupDelete_Click, false},
        {"mnuCogPopupSelect", "&Select All", &MainWindow::mnuCogPopupSelect_Click, true},
    };
    for (const auto& item : items) {
        if (item.separatorBefore)
            mnuCogPopup->addSeparator();
        QAction* entry = makeAction(QLatin1String(item.name), QLatin1String(item.caption));
        connect(entry, &QAction::triggered, this, item.slot);
        mnuCogPopup->addAction(entry);
    }
}

void MainWindow::connectToolCommands()
{
    const struct {
        const char* name;
        void (MainWindow::*slot)();
    } commands[] = {
        {"mnuEditFind", &MainWindow::mnuEditFind_Click},
        {"mnuToolsVerify", &MainWindow::mnuToolsVerify_Click},
        {"mnuCogPopupVerify", &MainWindow::mnuToolsVerify_Click},
        {"mnuToolsParsec", &MainWindow::mnuToolsParsec_Click},
        {"mnuToolsCheck", &MainWindow::mnuToolsCheck_Click},
        {"mnuToolsVerb", &MainWindow::mnuToolsVerb_Click},
        {"mnuToolsSymbol", &MainWindow::mnuToolsSymbol_Click},
        {"mnuToolsHex", &MainWindow::mnuToolsHex_Click},
        {"mnuToolsOptions", &MainWindow::mnuToolsOptions_Click},
        {"mnuToolsJK", &MainWindow::mnuToolsJK_Click},
        {"mnuHelpVerb", &MainWindow::mnuHelpVerb_Click},
    };
    for (const auto& command : commands)
        connect(action(QLatin1String(command.name)), &QAction::triggered, this, command.slot);
}

void MainWindow::popupCogMenu(const QPoint& globalPosition)
{
    mnuCogPopup->popup(globalPosition);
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
        program_.preferences().setMdiTop(true);
    else
        program_.preferences().setClassicTop(true);
}

void MainWindow::NotOnTop()
{
    setStaysOnTop(false);
    mnuHelpOnTop->setChecked(false);
    if (style_ == Style::Frame)
        program_.preferences().setMdiTop(false);
    else
        program_.preferences().setClassicTop(false);
}

void MainWindow::SaveStuff()
{
    Preferences& preferences = program_.preferences();
    preferences.setCaution(mnuHelpCaution->isChecked());
    preferences.setOnTop(mnuHelpOnTop->isChecked());
    preferences.setClear(mnuSBPopupClear->isChecked());
}

void MainWindow::LoadStuff()
{
    const Preferences& preferences = program_.preferences();
    mnuHelpCaution->setChecked(preferences.caution());
    if (preferences.onTop())
        OnTop();
    else
        NotOnTop();
    mnuSBPopupClear->setChecked(preferences.clear());
}

void MainWindow::AddRecent(const QString& file)
{
    Preferences& preferences = program_.preferences();
    QStringList entries;
    for (int i = 0; i < RecentList::Slots; ++i)
        entries.append(preferences.recentFile(i));
    const QStringList shifted = RecentList::added(entries, file);
    for (int i = 0; i < RecentList::Slots; ++i)
        preferences.setRecentFile(i, shifted.at(i));
    UpdateRecent();
}

void MainWindow::UpdateRecent()
{
    const Preferences& preferences = program_.preferences();
    int filled = 0;
    for (int i = 0; i < RecentList::Slots; ++i) {
        const QString path = preferences.recentFile(i);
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

std::optional<BoxText> MainWindow::readCogToOpen(const QString& file)
{
    Status& status = program_.status();
    if (const auto size = CogFile::regularFileSize(file); size && *size > CogFile::AskAboveBytes) {
        const auto answer = program_.prompter().ask(this, Texts::largeFilePrompt(file, *size / (1024 * 1024)),
                                                    Texts::LargeFileTitle, Prompter::Buttons::OkCancel,
                                                    Prompter::Icon::Warning);
        if (answer != Prompter::Answer::Ok) {
            status.ShowStatus(Texts::OpenCancelled);
            return std::nullopt;
        }
    }
    CogFile::ReadResult read = CogFile::readBytes(file);
    if (read.ok()) {
        try {
            return boxTextOf(read.bytes);
        } catch (const std::bad_alloc&) {
            read.failure = CogFile::ReadFailure::OutOfMemory;
        }
    }
    // The reason first, then the error as the user chose to see errors.
    switch (read.failure) {
    case CogFile::ReadFailure::NotRegularFile:
        status.ShowStatus(Texts::notRegularFile(file));
        break;
    case CogFile::ReadFailure::TooLarge:
        status.ShowStatus(Texts::tooLarge(file));
        break;
    case CogFile::ReadFailure::OutOfMemory:
        status.ShowStatus(Texts::outOfMemory(file));
        break;
    case CogFile::ReadFailure::None:
    case CogFile::ReadFailure::Unreadable:
        break;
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
    if (!writeCog(file, content.bytes)) {
        status.ShowError(Texts::ErrWritingDisk);
        return false;
    }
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
    showToolWindow(program_.forms().find(this, *this, style() == Style::Frame));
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

void MainWindow::mnuToolsVerb_Click()
{
    showToolWindow(program_.forms().tool<frmAdd>(this));
}

void MainWindow::mnuToolsSymbol_Click()
{
    showToolWindow(program_.forms().tool<frmSymbol>(this));
}

void MainWindow::mnuToolsHex_Click()
{
    showToolWindow(program_.forms().tool<frmHex>(this));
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
    showToolWindow(program_.forms().tool<frmVerbs>(this));
}
