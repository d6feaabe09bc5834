#include "windows/DiskWatch.h"

#include "core/CogFile.h"
#include "core/CogText.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogRecovery.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
#include "services/Status.h"

#include <QPointer>

DiskWatch::DiskWatch(QWidget& dialogParent, Prompter& prompter, Status& status, CogRecovery& recovery, int settleMs)
    : dialogParent_(dialogParent)
    , prompter_(prompter)
    , status_(status)
    , recovery_(recovery)
    , files_(settleMs)
{
    connect(&files_, &FileWatch::changed, this, &DiskWatch::fileChanged);
}

DiskWatch::~DiskWatch()
{
    // The cogs may outlive the watch: they no longer tell it that they went.
    for (auto it = watched_.cbegin(); it != watched_.cend(); ++it)
        disconnect(it.key(), &QObject::destroyed, this, nullptr);
}

void DiskWatch::watch(CogDocument& document)
{
    const QString file = document.disk().path();
    const auto known = watched_.find(&document);
    if (known == watched_.end()) {
        if (file.isEmpty())
            return;
        connect(&document, &QObject::destroyed, this, [this, key = &document] { files_.unwatch(watched_.take(key)); });
    } else if (*known == file) {
        return;
    } else {
        files_.unwatch(*known);
    }
    watched_.insert(&document, file);
    files_.watch(file);
}

void DiskWatch::fileChanged(const QString& path)
{
    const auto documents = watched_.keys(path);
    QList<QPointer<CogDocument>> watching;
    for (CogDocument* document : documents)
        watching.append(document);
    for (const QPointer<CogDocument>& document : watching) {
        if (document)
            check(*document);
    }
    emit looked(path);
}

bool DiskWatch::check(CogDocument& document)
{
    const QString file = document.disk().path();
    if (checking_ || file.isEmpty() || file == writingFile_)
        return false;
    const QScopedValueRollback<bool> checking(checking_, true);
    const DiskCopy::Look look = document.disk().look();
    switch (look.change) {
    case DiskCopy::Change::None: return false;
    case DiskCopy::Change::Unreadable:
        keepOnlyCopy(document);
        status_.ShowStatus(Texts::unreadableOnDisk(file));
        return false;
    case DiskCopy::Change::Gone:
        keepOnlyCopy(document);
        status_.ShowStatus(Texts::goneFromDisk(file));
        return false;
    case DiskCopy::Change::Changed: break;
    }
    if (!document.Modified())
        return reload(document, look);
    // Yes takes the file and loses the edits: Enter keeps them.
    const auto answer = prompter_.ask(&dialogParent_, Texts::changedOnDiskPrompt(file), Texts::ChangedOnDiskTitle,
        Prompter::Buttons::YesNoDefaultNo, Prompter::Icon::Warning);
    // The answer is about the file as it is now: a writer still busy while the question was open
    // is not asked about a second time.
    DiskCopy::Look latest = document.disk().look();
    if (latest.change != DiskCopy::Change::Changed)
        latest = look;
    if (answer == Prompter::Answer::Yes)
        return reload(document, latest);
    document.disk().keepAgainst(latest);
    status_.ShowStatus(Texts::keptAgainstDisk(file));
    return false;
}

void DiskWatch::keepOnlyCopy(CogDocument& document)
{
    // The text in the window is now the only copy of the cog: closing it asks, and a crash keeps it.
    document.markModified();
    recovery_.writeNow(document);
}

std::optional<QByteArray> DiskWatch::readLarge(const QString& file, qint64 size)
{
    // The same limits as Open: beyond what a text box holds at once, else only when the user says so.
    if (size > CogFile::MaxBytes) {
        status_.ShowStatus(Texts::tooLarge(file));
        return std::nullopt;
    }
    if (prompter_.ask(&dialogParent_, Texts::largeFilePrompt(file, size / (1024 * 1024)), Texts::LargeFileTitle,
            Prompter::Buttons::OkCancel, Prompter::Icon::Warning)
        != Prompter::Answer::Ok) {
        status_.ShowStatus(Texts::keptAgainstDisk(file));
        return std::nullopt;
    }
    CogFile::ReadResult read = CogFile::readBytes(file, CogFile::MaxBytes);
    if (!read.ok()) {
        status_.ShowStatus(read.failure == CogFile::ReadFailure::OutOfMemory ? Texts::outOfMemory(file)
                                                                             : Texts::unreadableOnDisk(file));
        return std::nullopt;
    }
    return std::move(read.bytes);
}

bool DiskWatch::reload(CogDocument& document, const DiskCopy::Look& found)
{
    const QString file = document.disk().path();
    DiskCopy::Look look = found;
    if (look.tooLargeToRead > 0) {
        auto bytes = readLarge(file, look.tooLargeToRead);
        if (!bytes) {
            document.disk().keepAgainst(look);
            keepOnlyCopy(document);
            return false;
        }
        look = {DiskCopy::Change::Changed, std::move(*bytes)};
    }
    BoxText content;
    try {
        content = boxTextOf(look.bytes);
    } catch (const std::bad_alloc&) {
        document.disk().keepAgainst(look);
        keepOnlyCopy(document);
        status_.ShowStatus(Texts::outOfMemory(file));
        status_.ShowError(Texts::errLoading(file));
        return false;
    }
    CogTextEdit& box = document.text();
    const int line = box.caretLine();
    const int firstShown = box.firstVisibleLine();
    // One step the user can undo, as Revert is.
    document.replaceWith(content);
    document.disk().remember(file, look.bytes);
    document.markUnmodified();
    // The view stays where it was, the caret on its line.
    box.goToLine(line);
    box.setFirstVisibleLine(firstShown);
    status_.ShowStatus(Texts::reloadedFromDisk(file));
    return true;
}
