#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a cog knows of its file on disk: which file, and a digest of the content the cog was
// loaded from or last saved as. Looking at the file then tells a change by another program from
// the program's own writes (whose content is remembered), and from a mere touch.
class DiskCopy {
public:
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
    };

    // The cog was loaded from or saved to path, which then held bytes.
    void remember(const QString& path, const QByteArray& bytes);
    // The cog has a file whose content is unknown (a cog recovered after a crash): the file as
    // it is now counts as known.
    void rememberAsFound(const QString& path);
    // The cog has no file.
    void forget();

    QString path() const { return path_; }

    // Compares the file with what the cog knows. A disappearance or an unreadable file is told
    // once; a change is told until the cog takes the new content (remember) or keeps its own
    // text against it (keepAgainst).
    Look look();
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

    QString path_;
    QByteArray known_;
    QByteArray keptAgainst_;
    Stamp stamp_;
};
