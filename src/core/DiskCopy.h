#pragma once

#include "core/CogFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a cog knows of its file on disk: which file, and a digest of the content the cog was
// loaded from or last saved as. Looking at the file then tells a change by another program from
// the program's own writes (whose content is remembered), and from a mere touch.
class DiskCopy {
public:
    // The version of the file a cog's text started from: kept with a recovery copy, so that a
    // restore after a crash tells whether the file changed meanwhile.
    struct Version {
        bool exists = false;
        qint64 size = -1;
        qint64 modifiedMs = 0; // since the epoch, UTC
        QByteArray digest;     // lasting digest of the bytes; empty when not known
    };
    // How the file at a path stands against a version.
    enum class Since {
        Same,       // that version, or the same bytes
        Changed,    // other bytes
        Gone,       // deleted or renamed away
        Unreadable, // there, but not a readable cog file (a folder, a FIFO, no permission)
    };
    enum class Change {
        None,       // the file holds what the cog knows, or the change was told already
        Changed,    // another content than the cog's
        Gone,       // deleted or renamed away
        Unreadable, // there, but it cannot be read
    };
    struct Look {
        Change change = Change::None;
        // The file's content when it changed.
        QByteArray bytes;
        // The size of a changed file that was too large to read; 0 when it was read.
        qint64 tooLargeToRead = 0;
    };

    // The cog was loaded from or saved to path, which then held bytes.
    void remember(const QString& path, const QByteArray& bytes);
    // The cog has a file whose content is unknown (a cog recovered after a crash): the file as
    // it is now counts as known.
    void rememberAsFound(const QString& path);
    // The cog has no file.
    void forget();

    QString path() const { return path_; }
    // The version the cog's text is based on: the file as loaded or last saved, or as found when
    // the user kept the text against another program's change.
    Version version() const;
    static Since since(const QString& path, const Version& version);

    // Compares the file with what the cog knows. A file above `readLimit` is not read: a change of
    // it is told as Changed with no bytes and its size in tooLargeToRead. A disappearance or an unreadable file is told
    // once; a change is told until the cog takes the new content (remember) or keeps its own
    // text against it (keepAgainst).
    Look look(qint64 readLimit = CogFile::AskAboveBytes);
    // The user keeps the cog's text against the content a look found: that content is not told
    // again; the next Save overwrites it.
    void keepAgainst(const Look& look);

private:
    struct Stamp {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        QDateTime metadataChanged;
        bool operator==(const Stamp& other) const
        {
            return exists == other.exists && size == other.size && modified == other.modified
                && metadataChanged == other.metadataChanged;
        }
    };
    static Stamp stampOf(const QString& path);
    static QByteArray digestOf(const QByteArray& bytes);
    // A digest that stays the same from run to run, for a version kept in a recovery copy. Not
    // taken of files above LastingDigestLimit: for them the size and time decide, and a restore
    // asks when the time changed.
    static constexpr qint64 LastingDigestLimit = 16 * 1024 * 1024;
    static QByteArray lastingDigestOf(const QByteArray& bytes);

    QString path_;
    QByteArray known_;
    QByteArray keptAgainst_;
    QByteArray lasting_;
    Stamp stamp_;
};
