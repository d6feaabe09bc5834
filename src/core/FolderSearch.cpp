#include "core/FolderSearch.h"

#include "core/CogFolderWalk.h"
#include "core/CogText.h"
#include "core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

void FolderSearch::Result::add(const Result& part)
{
    if (folderProblem == FolderProblem::None)
        folderProblem = part.folderProblem;
    filesFound += part.filesFound;
    filesDone += part.filesDone;
    filesSearched += part.filesSearched;
    filesMatched += part.filesMatched;
    matches += part.matches;
    hits.append(part.hits);
    skipped.append(part.skipped);
}

FolderSearch::FolderSearch(
    const QString& folder, const Search::Query& query, bool subfolders, QHash<QString, QString> openTexts)
    : folder_(folder)
    , query_(query)
    , subfolders_(subfolders)
    , openTexts_(std::move(openTexts))
{
}

namespace {

// A file as the file system knows it, whatever path reaches it.
using Identity = QPair<quint64, quint64>;

Identity identityOf(const struct stat& info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

// A cog to search: its path on disk and its name in the list.
using Cog = CogFolderWalk::Cog;

// Hands the walk's news to the search's listener.
class WalkNews : public CogFolderWalk::Listener {
public:
    explicit WalkNews(FolderSearch::Listener& listener)
        : listener_(listener)
    {
    }
    bool stopped() const override { return listener_.stopped(); }
    void found(int count) override
    {
        FolderSearch::Result part;
        part.filesFound = count;
        listener_.add(std::move(part));
    }
    void passed(const QByteArray& native, const QString& shown, CogFolderWalk::Problem why) override
    {
        FolderSearch::Result part;
        part.skipped.append({QFile::decodeName(native), shown,
            why == CogFolderWalk::Problem::FolderSeenBefore ? FolderSearch::Skip::FolderSeenBefore
                                                            : FolderSearch::Skip::FolderUnreadable});
        listener_.add(std::move(part));
    }

private:
    FolderSearch::Listener& listener_;
};

// The line around a match, trimmed, each run of blanks and tabs one blank (a list has no tab
// stops); a long line is cut to the part around the match.
QString shownLine(QStringView text, qsizetype lineStart, qsizetype lineEnd, qsizetype matchStart)
{
    QStringView line = text.sliced(lineStart, lineEnd - lineStart);
    if (line.size() <= FolderSearch::MaxLineText)
        return line.toString().simplified();
    const qsizetype from = qBound(
        qsizetype(0), matchStart - lineStart - FolderSearch::MaxLineText / 4, line.size() - FolderSearch::MaxLineText);
    const QString ellipsis = QStringLiteral("...");
    QString shown = line.sliced(from, FolderSearch::MaxLineText).toString().simplified();
    if (from > 0)
        shown.prepend(ellipsis);
    if (from + FolderSearch::MaxLineText < line.size())
        shown.append(ellipsis);
    return shown;
}

// The character a byte of a cog stands for (see decodeCog).
char32_t cogCharacter(uchar byte)
{
    return byte >= 0x80 && byte < 0xA0 ? char32_t(Windows1252High[byte - 0x80]) : char32_t(byte);
}

// Searches the cogs one at a time, each in its open text or its bytes.
class CogSearch {
public:
    CogSearch(const Search::Query& query, const QHash<QString, QString>& openTexts)
        : query_(query)
    {
        // An open cog is known by its file, whatever path the walk reaches it by.
        for (auto open = openTexts.cbegin(); open != openTexts.cend(); ++open) {
            struct stat info;
            if (::stat(NativePath::encode(open.key()).constData(), &info) == 0)
                openTexts_.insert(identityOf(info), open.value());
        }
        // Only ASCII letters have ASCII lower cases in a cog's code page, and each byte is one
        // character: a search for ASCII text on one line can search the bytes, lowered.
        const QString needle = Search::lowered(query.text);
        bool ascii = true;
        for (const QChar c : needle)
            ascii = ascii && c.unicode() < 0x80 && c != QLatin1Char('\n') && c != QLatin1Char('\r');
        if (ascii)
            asciiNeedle_ = needle.toLatin1();
    }

    void search(const Cog& cog, FolderSearch::Result& part)
    {
        if (!openTexts_.isEmpty()) {
            struct stat info;
            if (::stat(cog.native.constData(), &info) == 0) {
                const auto open = openTexts_.constFind(identityOf(info));
                if (open != openTexts_.cend()) {
                    ++part.filesSearched;
                    searchText(cog, *open, part);
                    return;
                }
            }
        }
        const CogFile::ReadResult read = CogFile::readNativeBytes(cog.native, FolderSearch::MaxFileBytes);
        const auto pass = [&cog, &part](FolderSearch::Skip why) {
            part.skipped.append({QFile::decodeName(cog.native), cog.shown, why});
        };
        switch (read.failure) {
        case CogFile::ReadFailure::None: break;
        case CogFile::ReadFailure::NotRegularFile: pass(FolderSearch::Skip::NotRegularFile); return;
        case CogFile::ReadFailure::TooLarge: pass(FolderSearch::Skip::TooLarge); return;
        case CogFile::ReadFailure::Unreadable:
        case CogFile::ReadFailure::OutOfMemory: pass(FolderSearch::Skip::Unreadable); return;
        }
        ++part.filesSearched;
        if (asciiNeedle_)
            searchBytes(cog, read.bytes, part);
        else
            searchText(cog, decodeCog(read.bytes).text, part);
    }

private:
    void searchText(const Cog& cog, const QString& text, FolderSearch::Result& part)
    {
        const QList<qsizetype> starts = Search::occurrences(text, query_.text, 0, query_.match);
        if (starts.isEmpty())
            return;
        ++part.filesMatched;
        part.matches += starts.size();
        const QString file = QFile::decodeName(cog.native);
        // Lines are counted once through the text, from one match to the next.
        int line = 1;
        qsizetype lineStart = 0;
        qsizetype nextBreak = text.indexOf(QLatin1Char('\n'));
        for (const qsizetype start : starts) {
            if (kept_ >= FolderSearch::MaxHits)
                return;
            while (nextBreak >= 0 && nextBreak < start) {
                ++line;
                lineStart = nextBreak + 1;
                nextBreak = text.indexOf(QLatin1Char('\n'), lineStart);
            }
            const qsizetype lineEnd = nextBreak >= 0 ? nextBreak : text.size();
            part.hits.append(
                {file, cog.shown, line, start, query_.text.size(), shownLine(text, lineStart, lineEnd, start)});
            ++kept_;
        }
    }

    // The same search in the bytes of a file, read as decodeCog reads them (each byte one character,
    // a CR LF one line break), with only the lines that hold a match decoded.
    void searchBytes(const Cog& cog, const QByteArray& bytes, FolderSearch::Result& part)
    {
        const qsizetype size = bytes.size();
        lowered_.resize(size);
        const char* in = bytes.constData();
        char* out = lowered_.data();
        for (qsizetype i = 0; i < size; ++i)
            out[i] = (in[i] >= 'A' && in[i] <= 'Z') ? char(in[i] + ('a' - 'A')) : in[i];
        const qsizetype length = query_.text.size();
        QString file;
        int line = 1;
        qsizetype lineStart = 0;
        qsizetype counted = 0; // the bytes before this are counted in line, lineStart and pairs
        qsizetype pairs = 0;   // the CR LF pairs before `counted`, each one character in the text
        qsizetype decodedStart = -1;
        QString decodedLine;
        bool matched = false;
        for (qsizetype at = find(0); at >= 0;) {
            if (query_.match == Search::Match::WholeWord && !isWholeWord(bytes, at, length)) {
                at = find(at + 1);
                continue;
            }
            matched = true;
            ++part.matches;
            if (kept_ < FolderSearch::MaxHits) {
                for (; counted < at; ++counted) {
                    if (in[counted] == '\r' && counted + 1 < size && in[counted + 1] == '\n') {
                        ++pairs;
                        ++counted;
                    }
                    if (in[counted] == '\r' || in[counted] == '\n') {
                        ++line;
                        lineStart = counted + 1;
                    }
                }
                if (decodedStart != lineStart) {
                    qsizetype lineEnd = at;
                    while (lineEnd < size && in[lineEnd] != '\r' && in[lineEnd] != '\n')
                        ++lineEnd;
                    decodedLine = decodeCog(bytes.sliced(lineStart, lineEnd - lineStart)).text;
                    decodedStart = lineStart;
                }
                if (file.isEmpty())
                    file = QFile::decodeName(cog.native);
                part.hits.append({file, cog.shown, line, at - pairs, length,
                    shownLine(decodedLine, 0, decodedLine.size(), at - lineStart)});
                ++kept_;
            }
            at = find(at + length);
        }
        if (matched)
            ++part.filesMatched;
    }

    // The next place of the needle in the lowered bytes, from `from`; -1 when there is none.
    qsizetype find(qsizetype from) const
    {
        if (from >= lowered_.size())
            return -1;
        const void* at = ::memmem(lowered_.constData() + from, size_t(lowered_.size() - from),
            asciiNeedle_->constData(), size_t(asciiNeedle_->size()));
        return at ? static_cast<const char*>(at) - lowered_.constData() : -1;
    }

    // Search::isWholeWord on the characters the bytes stand for.
    static bool isWholeWord(const QByteArray& bytes, qsizetype start, qsizetype length)
    {
        const auto wordAt = [&bytes](qsizetype at) {
            return at >= 0 && at < bytes.size() && Search::isWordCharacter(cogCharacter(uchar(bytes.at(at))));
        };
        const qsizetype end = start + length;
        if (wordAt(start) && wordAt(start - 1))
            return false;
        return !(wordAt(end - 1) && wordAt(end));
    }

    const Search::Query& query_;
    QHash<Identity, QString> openTexts_;
    std::optional<QByteArray> asciiNeedle_;
    QByteArray lowered_;
    int kept_ = 0;
};

// Keeps every part in one result.
class Collector : public FolderSearch::Listener {
public:
    bool stopped() const override { return false; }
    void add(FolderSearch::Result&& part) override { result.add(part); }
    FolderSearch::Result result;
};

}

void FolderSearch::run(Listener& listener) const
{
    Result start;
    const QByteArray native =
        folder_.isEmpty() ? QByteArray() : NativePath::encode(QDir::cleanPath(QFileInfo(folder_).absoluteFilePath()));
    const int fd = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        struct stat info;
        const bool folder = !native.isEmpty() && ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode);
        start.folderProblem = folder ? FolderProblem::Unreadable : FolderProblem::Missing;
        listener.add(std::move(start));
        return;
    }
    listener.add(std::move(start));
    if (query_.isEmpty()) {
        ::close(fd);
        return;
    }
    WalkNews news(listener);
    CogFolderWalk walk(subfolders_, news);
    walk.folder(fd, native, QString());
    CogSearch search(query_, openTexts_);
    for (const Cog& cog : walk.cogs()) {
        if (listener.stopped())
            return;
        Result part;
        search.search(cog, part);
        part.filesDone = 1;
        listener.add(std::move(part));
    }
}

FolderSearch::Result FolderSearch::run() const
{
    Collector collector;
    run(collector);
    return collector.result;
}
