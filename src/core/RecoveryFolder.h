#pragma once

#include "core/CogFile.h"
#include "core/CogText.h"
#include "core/DiskCopy.h"
#include "core/FileReplace.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// What a recovery file holds: enough to reopen a modified cog as it was.
struct RecoveryRecord {
    // The file the cog belongs to; empty for a cog never saved.
    QString path;
    // The cog's bytes as a save writes them; UTF-8 text with its own line breaks when a character of
    // the cog has no single-byte form (a save would refuse it, but the text must not be lost).
    QByteArray content;
    bool utf8Text = false;
    // The version of the file the text started from; nothing when the record does not say (it
    // was written by an older Mirlet).
    std::optional<DiskCopy::Version> base;
    // When the text was written; taken from the file, not stored in it.
    QDateTime written;
    // Counts the writes of one cog's record: its journal names the one it continues.
    quint64 generation = 0;

    // The text to put back into a cog.
    BoxText text() const;
};

// The per-user folder where the unsaved text of modified cogs is kept, so that nothing typed is
// lost when the program dies. Each running instance holds a lock file in the folder; the files of
// an instance whose lock is not held by a running process were left by an instance that died.
//
// The folder is made with mode 0700 and must be a real folder of the user's own with no access for
// others; its files are written with mode 0600, atomically (a temporary file renamed over the old
// one) and never through a symlink.
class RecoveryFolder {
public:
    // $XDG_STATE_HOME/Mirlet2/recovery (normally ~/.local/state/Mirlet2/recovery).
    static QString defaultPath();

    explicit RecoveryFolder(const QString& path = defaultPath());
    // Releases this instance's lock and every claim; the files stay.
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    QString path() const { return path_; }

    // Makes or checks the folder and takes this instance's lock. false when the folder is not safe
    // to use or the lock cannot be taken; problem() then says why.
    bool open();
    bool isOpen() const { return lock_ != nullptr; }
    QString problem() const { return problem_; }

    // The recovery file of this instance's cog number `slot`.
    QString fileOf(int slot) const;
    QString journalOf(int slot) const;
    bool write(int slot, const RecoveryRecord& record);
    // Starts the journal of the edits after the record of `generation`, empty but for its header.
    bool startJournal(int slot, quint64 generation);
    // Appends edits to the slot's journal. Not synced: what is appended survives the process
    // dying, which is what the journal is for.
    bool appendJournal(int slot, const QByteArray& entries);
    // Removes the slot's record and journal.
    void remove(int slot);

    // Keeps the old bytes of a file while a save rewrites it in place, in a file of this
    // instance's own until the file is whole again, so that they outlive a crash half way;
    // nullptr when the folder is not open. One keeper serves one save, on any thread.
    std::unique_ptr<FileReplace::OldBytesKeeper> keeperOfOldBytes();

    struct LeftBehind {
        QString file;
        QString journal; // its edits are already in the record's text; none for an interrupted save
        RecoveryRecord record;
    };
    // A record larger than this holds more than any cog could: it is set aside, not read.
    static constexpr qint64 MaxRecordBytes = CogFile::MaxBytes + 64 * 1024;

    // Claims every instance that no longer runs and returns the cogs it left, oldest first. The
    // claims keep other starting instances from offering the same cogs until releaseClaims().
    QList<LeftBehind> claimLeftBehind();
    // The records the last claimLeftBehind found too large to restore, renamed out of its way.
    QStringList setAside() const { return setAside_; }
    // The old versions of files whose save in place the last claimLeftBehind found interrupted,
    // oldest first, each as a record of the file's path and its old bytes. A copy of bytes the
    // file still holds (the save had not begun to write) is removed instead.
    QList<LeftBehind> interruptedSaves() const { return interruptedSaves_; }
    // Removes a recovery file that was restored or discarded.
    static void discard(const LeftBehind& left);
    // Gives up the claims: files not discarded stay for a later start to offer.
    void releaseClaims();

    // The bytes of a recovery file and the record they hold; nothing when they are not one.
    static QByteArray encode(const RecoveryRecord& record);
    static bool decode(const QByteArray& bytes, RecoveryRecord& record);

private:
    bool makeFolder();
    bool claim(const QString& instance);
    void setAside(const QString& file);
    // The old version a save in place left in `file`, when the save's file does not hold it.
    std::optional<LeftBehind> interruptedSave(const QString& file);
    // Brings the record's text up to the edits its journal holds.
    static void applyJournal(LeftBehind& left);

    QString path_;
    QString instance_;
    QString problem_;
    QStringList setAside_;
    QList<LeftBehind> interruptedSaves_;
    int nextKeeper_ = 0;
    std::unique_ptr<QLockFile> lock_;
    std::vector<std::unique_ptr<QLockFile>> claims_;
};
