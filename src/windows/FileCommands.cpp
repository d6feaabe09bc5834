/*
 * Carries out a main window's file commands: opening a cog, Save, Save As, Revert, and the
 * question asked before a modified cog is closed or replaced. Open, save and revert each record
 * the file's bytes in the cog's disk copy and then call DiskWatch::watch. A save also wraps its
 * write in DiskWatch::OwnWrite, so the program's own write is not taken for a change made by
 * another program. The window supplies the dialog parent, the caution setting, the other open cogs
 * and the FileRules that choose the messages and questions. The open and save dialogs share the
 * folder last used.
 */
#include "windows/FileCommands.h"

#include "core/CogFile.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogRecovery.h"
#include "services/Prompter.h"
#include "services/Status.h"
#include "windows/DiskWatch.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <thread>

const FileRules& FileRules::frame()
{
    // Built once on the first call, and the reference stays valid for the rest of the program. An
    // empty text here means no message, because revertCog and mayDiscard skip empty statuses.
    static const FileRules rules{false, &Texts::loaded, QString(),
        {Texts::CogNotSaved, Texts::SaveChangesPrompt, Texts::CogPreservedCapital, false}, {}};
    return rules;
}

const FileRules& FileRules::classic()
{
    static const FileRules rules{true, &Texts::opened, Texts::CogReverted,
        {Texts::CogNotSaved, Texts::SaveCogPrompt, Texts::CogPreserved, true},
        {QString(), Texts::SaveCogPrompt, QString(), false}};
    return rules;
}

namespace {

// Remembers whether the recovery folder refused the old bytes, for the message.
class WatchedKeeper : public FileReplace::OldBytesKeeper {
public:
    explicit WatchedKeeper(std::unique_ptr<FileReplace::OldBytesKeeper> keeper)
        : keeper_(std::move(keeper))
    {
    }
    bool keep(const QString& path, const QByteArray& oldBytes) override
    {
        // This is overwritten on each call, so refused() reports only the latest keep.
        refused_ = !keeper_->keep(path, oldBytes);
        return !refused_;
    }
    void release() override { keeper_->release(); }
    bool refused() const { return refused_; }

private:
    std::unique_ptr<FileReplace::OldBytesKeeper> keeper_;
    bool refused_ = false;
};

}

FileCommands::FileCommands(
    FileWindow& window, Prompter& prompter, Status& status, DiskWatch& disk, CogRecovery& recovery)
    : window_(window)
    , prompter_(prompter)
    , status_(status)
    , disk_(disk)
    , recovery_(recovery)
{
}

FileCommands::~FileCommands() = default;

QString FileCommands::chooseCogToOpen()
{
    status_.ShowStatus(Texts::Opening);
    const QString chosen =
        prompter_.openFileName(&window_.dialogParent(), QString(), Texts::OpenCogFilter, dialogFolder());
    if (chosen.isEmpty()) {
        status_.ShowStatus(Texts::OpenCancelled);
        return QString();
    }
    lastDialogFolder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}

// The file is read before target() is called, so a file that cannot be read leaves every window as
// it was. giveUp receives the document only when loading it runs out of memory.
CogDocument* FileCommands::openInto(
    const QString& file, const std::function<CogDocument&()>& target, const std::function<void(CogDocument&)>& giveUp)
{
    DiskCopy disk;
    const auto content = readCogToOpen(file, disk);
    if (!content)
        return nullptr;
    CogDocument& document = target();
    try {
        loadCog(document, *content, file);
    } catch (const std::bad_alloc&) {
        giveUp(document);
        status_.ShowError(Texts::errLoading(file));
        status_.ShowStatus(Texts::outOfMemory(file));
        return nullptr;
    }
    status_.ShowStatus(window_.fileRules().openedStatus(file));
    document.SetLocalFile(file);
    document.SetOriginal();
    // The disk copy is assigned before watch(), which reads the path to watch from it.
    document.disk() = disk;
    disk_.watch(document);
    return &document;
}

std::optional<BoxText> FileCommands::readCogToOpen(const QString& file, DiskCopy& disk)
{
    // Without a size, both limits are skipped and readBytes reports the failure below.
    const auto size = CogFile::regularFileSize(file);
    // No answer would make a file beyond the limit open: it is refused before anyone is asked.
    if (size && *size > CogFile::MaxBytes) {
        status_.ShowStatus(Texts::tooLarge(file));
        status_.ShowError(Texts::errLoading(file));
        return std::nullopt;
    }
    if (size && *size > CogFile::AskAboveBytes) {
        // The prompt gives the size in whole MiB, rounded down: 50,000,000 bytes shows as 47.
        const auto answer = prompter_.ask(&window_.dialogParent(), Texts::largeFilePrompt(file, *size / (1024 * 1024)),
            Texts::LargeFileTitle, Prompter::Buttons::OkCancel, Prompter::Icon::Warning);
        if (answer != Prompter::Answer::Ok) {
            status_.ShowStatus(Texts::OpenCancelled);
            return std::nullopt;
        }
    }
    CogFile::ReadResult read = CogFile::readBytes(file);
    if (read.ok()) {
        try {
            // The bytes are remembered before conversion. If conversion runs out of memory,
            // nothing is returned, and the caller's local disk copy goes unused.
            disk.remember(file, read.bytes);
            return boxTextOf(read.bytes);
        } catch (const std::bad_alloc&) {
            read.failure = CogFile::ReadFailure::OutOfMemory;
        }
    }
    // The reason first, then the error as the user chose to see errors.
    switch (read.failure) {
    case CogFile::ReadFailure::NotRegularFile: status_.ShowStatus(Texts::notRegularFile(file)); break;
    case CogFile::ReadFailure::TooLarge: status_.ShowStatus(Texts::tooLarge(file)); break;
    case CogFile::ReadFailure::OutOfMemory: status_.ShowStatus(Texts::outOfMemory(file)); break;
    // Unreadable and None add no status of their own, but the error line below still reports the
    // failure.
    case CogFile::ReadFailure::None:
    case CogFile::ReadFailure::Unreadable: break;
    }
    status_.ShowError(Texts::errLoading(file));
    return std::nullopt;
}

std::unique_ptr<QProgressDialog> FileCommands::longWorkProgress(const QString& text, int maximum)
{
    // Shown only once the work has taken 300 ms; it cannot be cancelled.
    auto progress = std::make_unique<QProgressDialog>(text, QString(), 0, maximum, &window_.dialogParent());
    // Without a cancel button the dialog cannot stop the work. A maximum of 0 makes it a busy bar
    // rather than a percentage.
    progress->setCancelButton(nullptr);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(300);
    return progress;
}

void FileCommands::loadCog(CogDocument& document, const BoxText& content, const QString& file)
{
    // Below this the box takes the text in well under half a second.
    constexpr qsizetype ProgressAboveBytes = 16 * 1024 * 1024;
    // For example, a 20 MiB text is over the 16 MiB limit and gets the dialog, and load's percent
    // callback moves it through the range 0 to 100.
    if (content.utf8.size() <= ProgressAboveBytes) {
        document.load(content);
        return;
    }
    // Modal to the window: the other windows are painted while it loads, and nothing can close or
    // edit the cog half loaded.
    const auto progress = longWorkProgress(Texts::loadingFile(file), 100);
    document.load(content, [&progress](int percent) { progress->setValue(percent); });
}

bool FileCommands::writeCog(const QString& file, const QByteArray& bytes, FileReplace::OldBytesKeeper* keeper)
{
    // Below this a write takes well under half a second, the disk's flush included.
    constexpr qsizetype ProgressAboveBytes = 16 * 1024 * 1024;
    if (bytes.size() <= ProgressAboveBytes)
        return CogFile::write(file, bytes, keeper);
    // The file is written on a thread of its own while a dialog modal to the window says so, so
    // that the windows are painted meanwhile and nothing can edit or close the cog being saved.
    // A busy bar: the write has no steps to count.
    const auto progress = longWorkProgress(Texts::savingFile(file), 0);
    progress->setValue(0);
    bool written = false;
    QEventLoop waiting;
    // The thread uses file, bytes and written by reference, and they outlive it because join()
    // runs before the return. The quit is queued to the loop, so a write that ends before exec()
    // starts still ends the loop once exec() runs.
    std::thread writer([&file, &bytes, keeper, &written, &waiting] {
        written = CogFile::write(file, bytes, keeper);
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // User input is held back while paint and timer events go on, which keeps the windows drawn
    // and the cog untouched.
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    writer.join();
    return written;
}

QString FileCommands::dialogFolder() const
{
    // The active cog's folder is used when it has a file. Otherwise the last folder used in a
    // dialog is used, which is empty until a dialog has been used.
    if (CogDocument* document = window_.activeDocument(); document && document->HasOriginal())
        return QFileInfo(document->LocalFile()).absolutePath();
    return lastDialogFolder_;
}

bool FileCommands::SaveFile(const QString& file, CogDocument& document)
{
    // Encoding comes first, so a character that cannot be encoded stops the save before anything
    // is kept or written.
    const EncodedCog content = document.encoded();
    if (!content.ok()) {
        // Nothing went wrong with the disk: the message says what to change.
        status_.ShowStatus(Texts::unsavableCharacter(content.badLine, content.badCharacter));
        return false;
    }
    std::unique_ptr<WatchedKeeper> keeper;
    // Without a folder keeper, the write goes ahead with a null keeper and no recovery copy is
    // written.
    if (auto folderKeeper = recovery_.folder().keeperOfOldBytes()) {
        keeper = std::make_unique<WatchedKeeper>(std::move(folderKeeper));
        // Reported by the recovery itself when it fails; the save goes ahead all the same.
        recovery_.writeNow(document);
    }
    bool written = false;
    {
        // OwnWrite lasts only for the write, so notifications after it are heard again.
        const DiskWatch::OwnWrite ownWrite(disk_, file);
        written = writeCog(file, content.bytes, keeper.get());
    }
    if (!written) {
        if (keeper && keeper->refused())
            status_.ShowStatus(Texts::ErrKeepingOldVersion);
        status_.ShowError(Texts::ErrWritingDisk);
        return false;
    }
    // Remembering the written bytes before watch() lets a later notification about this write
    // match the disk copy and count as no change.
    document.disk().remember(file, content.bytes);
    disk_.watch(document);
    status_.ShowStatus(Texts::updated(file));
    document.SetOriginal();
    return true;
}

bool FileCommands::FlatSaveFile(CogDocument& document, const QString& file)
{
    status_.ShowStatus(Texts::Saving);
    QString proposal = file;
    QString chosen;
    // The loop repeats only when the user answers No to overwriting, and the dialog then proposes
    // the name just chosen.
    for (;;) {
        chosen = CogFile::withCogExtension(
            prompter_.saveFileName(&window_.dialogParent(), Texts::SaveCogFilter, proposal, dialogFolder()));
        if (chosen.isEmpty()) {
            status_.ShowStatus(Texts::SaveCancelled);
            return false;
        }
        lastDialogFolder_ = QFileInfo(chosen).absolutePath();
        // A file open in another window is asked about as such below, which says it all.
        if (!window_.cautionChecked() || !QFileInfo::exists(chosen) || window_.otherCogOf(chosen, document))
            break;
        status_.ShowStatus(Texts::CogExists);
        const auto answer = prompter_.ask(&window_.dialogParent(), Texts::OverwritePrompt, Texts::OverwriteTitle,
            Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning);
        if (answer == Prompter::Answer::Yes)
            break;
        if (answer != Prompter::Answer::No) {
            status_.ShowStatus(Texts::SaveCancelled);
            return false;
        }
        proposal = chosen;
    }
    // The file is written only after the other window's cog is closed.
    if (!mayTakeFromOtherWindow(chosen, document))
        return false;
    if (!SaveFile(chosen, document))
        return false;
    // This message replaces the one SaveFile showed.
    status_.ShowStatus(Texts::cogSavedAs(chosen));
    // The cog's file from now on; the windows show it as their caption follows the saved state.
    document.SetLocalFile(chosen);
    document.SetOriginal();
    return true;
}

bool FileCommands::mayTakeFromOtherWindow(const QString& file, const CogDocument& document)
{
    CogDocument* other = window_.otherCogOf(file, document);
    if (!other)
        return true;
    const auto answer = prompter_.ask(&window_.dialogParent(), Texts::openElsewherePrompt(file),
        Texts::OpenElsewhereTitle, Prompter::Buttons::YesNo, Prompter::Icon::Warning);
    // Any answer but Yes, or a window that does not close, cancels the save.
    if (answer != Prompter::Answer::Yes || !window_.closeCogWindow(*other)) {
        status_.ShowStatus(Texts::SaveCancelled);
        return false;
    }
    return true;
}

bool FileCommands::saveCog(CogDocument& document)
{
    if (window_.fileRules().saveOnlyWhenModified && !document.Modified()) {
        status_.ShowStatus(Texts::CannotSaveNeverChanged);
        return false;
    }
    // A change on disk not yet heard of is dealt with first; a cog that took the file's content
    // then needs no writing.
    if (document.HasOriginal() && disk_.check(document))
        return true;
    // A cog that was never saved goes through Save As with no proposed name.
    return document.HasOriginal() ? SaveFile(document.LocalFile(), document) : FlatSaveFile(document, QString());
}

bool FileCommands::saveCogAs(CogDocument& document)
{
    // The cog's current file, when it has one, is the dialog's proposal.
    return FlatSaveFile(document, document.HasOriginal() ? document.LocalFile() : QString());
}

void FileCommands::revertCog(CogDocument& document)
{
    // The checks run in this order, so a cog that was never saved gets that message even when it
    // is modified.
    if (!document.HasOriginal()) {
        status_.ShowStatus(Texts::CannotRevertNeverSaved);
        return;
    }
    if (!document.Modified()) {
        status_.ShowStatus(Texts::CannotRevertNeverChanged);
        return;
    }
    const auto answer = prompter_.ask(&window_.dialogParent(), Texts::RevertPrompt, Texts::RevertTitle,
        Prompter::Buttons::OkCancel, Prompter::Icon::Warning);
    if (answer != Prompter::Answer::Ok)
        return;
    const QString file = document.LocalFile();
    // Any failure, including running out of memory during conversion, ends in the one revert error
    // and leaves the cog's text as it was.
    const CogFile::ReadResult read = CogFile::readBytes(file);
    std::optional<BoxText> content;
    if (read.ok()) {
        try {
            content = boxTextOf(read.bytes);
        } catch (const std::bad_alloc&) {
            status_.ShowStatus(Texts::outOfMemory(file));
        }
    }
    if (!content) {
        status_.ShowError(Texts::ErrReverting);
        return;
    }
    // This follows the same order as a reload: the new text, the bytes it came from, the watch,
    // and only then the unmodified mark.
    document.replaceWith(*content);
    document.disk().remember(file, read.bytes);
    disk_.watch(document);
    if (const QString& reverted = window_.fileRules().revertedStatus; !reverted.isEmpty())
        status_.ShowStatus(reverted);
    document.markUnmodified();
}

// True means the caller may go on and lose the cog's text. That happens when the cog is
// unmodified, caution is off, the user answers No, or the save succeeds and the rules let it
// count.
bool FileCommands::mayDiscard(CogDocument& document, SaveMoment moment)
{
    if (!document.Modified() || !window_.cautionChecked())
        return true;
    const FileRules& rules = window_.fileRules();
    const SaveQuestion& question = moment == SaveMoment::Closing ? rules.atClose : rules.beforeReplacing;
    if (!question.statusBefore.isEmpty())
        status_.ShowStatus(question.statusBefore);
    const auto answer = prompter_.ask(&window_.dialogParent(), question.prompt, Texts::NotSavedTitle,
        Prompter::Buttons::YesNoCancel, Prompter::Icon::Warning);
    if (answer == Prompter::Answer::No)
        return true;
    if (answer != Prompter::Answer::Yes) {
        status_.ShowStatus(Texts::CogPreserved);
        return false;
    }
    const bool hadFile = document.HasOriginal();
    // A cog without a file goes through Save As. With keptAfterSaveAs set, hadFile is false, so
    // the result stays false even when the save succeeds and the cog is kept. With keptAfterSaveAs
    // unset, a successful save gives true.
    if (saveCog(document) && (hadFile || !question.keptAfterSaveAs))
        return true;
    if (!question.statusWhenKept.isEmpty())
        status_.ShowStatus(question.statusWhenKept);
    return false;
}
