#pragma once

#include "core/CogFile.h"
#include "core/Search.h"

#include <QHash>
#include <QList>
#include <QString>

// Find in Files: a search in the .cog files of one folder (and of its subfolders when asked), each
// file read as the editor reads a cog (each byte one character, Windows-1252, lines counted at CR
// LF, LF and CR) and searched without regard to letter case, as Find does. A cog that is open is
// searched in its current text instead of its file. Nothing is missed without a word: only regular
// files are read, so a FIFO never stalls it; special files, files too large for a cog, files and
// subfolders that cannot be read, and folders reached a second time through a link are passed over
// and listed. Names are taken as the bytes they are on disk, so a name that is not UTF-8 is
// searched too. The search can run on any thread; it does no more than its listener asks.
class FolderSearch {
public:
    // A cog larger than this is no cog: it is passed over.
    static constexpr qint64 MaxFileBytes = CogFile::AskAboveBytes;
    // The matches kept for the list; the rest are only counted.
    static constexpr int MaxHits = 10000;
    // A longer line is shown as the part around its match.
    static constexpr int MaxLineText = 200;

    struct Hit {
        // The path that opens the file, as the editor takes paths (a name that is not UTF-8 holds
        // U+FFFD in it, as everywhere in the program).
        QString file;
        // The path below the folder searched, each name that is not UTF-8 read as Windows-1252.
        QString shown;
        int line = 0;        // 1-based
        qsizetype start = 0; // in the cog's text with one '\n' per line break, as the editor counts
        qsizetype length = 0;
        // The line, trimmed, blanks and tabs between words made one blank; a long one cut around
        // the match, marked with "...".
        QString lineText;
    };
    enum class Skip { Unreadable, NotRegularFile, TooLarge, FolderUnreadable, FolderSeenBefore };
    struct Skipped {
        QString file;
        QString shown;
        Skip why;
    };
    enum class FolderProblem { None, Missing, Unreadable };
    // What a search found; also each part of it that the search hands its listener, whose counts
    // are then what the part adds.
    struct Result {
        FolderProblem folderProblem = FolderProblem::None;
        int filesFound = 0; // the cogs found in the folders listed so far
        int filesDone = 0;  // of those, the ones searched or passed over
        int filesSearched = 0;
        int filesMatched = 0;
        qsizetype matches = 0; // every match, also those beyond the hits kept
        QList<Hit> hits;       // in path order, then text order
        QList<Skipped> skipped;
        bool truncated() const { return matches > hits.size(); }
        // Adds a later part of the same search.
        void add(const Result& part);
    };

    // Hears of the search as it goes, on the thread that runs it.
    class Listener {
    public:
        virtual ~Listener() = default;
        // Asked before each folder and each file: true ends the search there.
        virtual bool stopped() const = 0;
        // What was found since the last part: first the folder's problem, then the cogs found as each
        // folder is listed, then each cog searched or passed over.
        virtual void add(Result&& part) = 0;
    };

    // openTexts: the current text of each open cog (lines separated by '\n') by its file's path;
    // the file that path names is searched in that text.
    FolderSearch(
        const QString& folder, const Search::Query& query, bool subfolders, QHash<QString, QString> openTexts = {});

    void run(Listener& listener) const;
    // The whole result at once.
    Result run() const;

private:
    QString folder_;
    Search::Query query_;
    bool subfolders_;
    QHash<QString, QString> openTexts_;
};
