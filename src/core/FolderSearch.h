#pragma once

#include "core/CogFile.h"
#include "core/Search.h"

#include <QList>
#include <QString>
#include <QStringList>

// Find in Files: a search in the .cog files of one folder (and of its subfolders when asked), each
// file read as the editor reads a cog (each byte one character, Windows-1252, lines counted at CR
// LF, LF and CR) and searched without regard to letter case, as Find does. Only regular files are
// read, so a FIFO never stalls it; special files, files too large for a cog and files that cannot
// be read are passed over and listed.
class FolderSearch {
public:
    // A cog larger than this is no cog: it is passed over.
    static constexpr qint64 MaxFileBytes = CogFile::AskAboveBytes;
    // The matches kept for the list; the rest are only counted.
    static constexpr int MaxHits = 10000;
    // A longer line is shown as the part around its match.
    static constexpr int MaxLineText = 200;

    struct Hit {
        QString file;
        int line = 0;        // 1-based
        qsizetype start = 0; // in the cog's text with one '\n' per line break, as the editor counts
        qsizetype length = 0;
        // The line, trimmed, blanks and tabs between words made one blank; a long one cut around
        // the match, marked with "...".
        QString lineText;
    };
    enum class Skip { Unreadable, NotRegularFile, TooLarge };
    struct Skipped {
        QString file;
        Skip why;
    };
    enum class FolderProblem { None, Missing, Unreadable };
    struct Result {
        FolderProblem folderProblem = FolderProblem::None;
        int filesSearched = 0;
        int filesMatched = 0;
        qsizetype matches = 0; // every match, also those beyond the hits kept
        QList<Hit> hits;       // in path order, then text order
        QList<Skipped> skipped;
        bool truncated() const { return matches > hits.size(); }
    };

    FolderSearch(const QString& folder, const Search::Query& query, bool subfolders);

    // The .cog files of the folder (any case of the extension), special files included, in path order.
    QStringList files() const;
    Result run() const;

private:
    // Searches one file's bytes, adding its hits to the result.
    void searchBytes(const QString& file, const QByteArray& bytes, Result& result) const;

    QString folder_;
    Search::Query query_;
    bool subfolders_;
};
