#include "core/FolderSearch.h"

#include "core/CogText.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

FolderSearch::FolderSearch(const QString& folder, const Search::Query& query, bool subfolders)
    : folder_(folder)
    , query_(query)
    , subfolders_(subfolders)
{
}

QStringList FolderSearch::files() const
{
    QStringList found;
    // System lists FIFOs, sockets, devices and broken links too, so that they are reported rather
    // than silently missing; links to folders are not followed, so a loop cannot trap the walk.
    QDirIterator walk(folder_, {QStringLiteral("*.cog")}, QDir::Files | QDir::System | QDir::Hidden,
        subfolders_ ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (walk.hasNext())
        found.append(walk.next());
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return found;
}

FolderSearch::Result FolderSearch::run() const
{
    Result result;
    const QFileInfo folder(folder_);
    if (folder_.isEmpty() || !folder.isDir()) {
        result.folderProblem = FolderProblem::Missing;
        return result;
    }
    if (!folder.isReadable() || !folder.isExecutable()) {
        result.folderProblem = FolderProblem::Unreadable;
        return result;
    }
    if (query_.isEmpty())
        return result;
    const QStringList cogs = files();
    for (const QString& file : cogs) {
        const CogFile::ReadResult read = CogFile::readBytes(file, MaxFileBytes);
        switch (read.failure) {
        case CogFile::ReadFailure::None: break;
        case CogFile::ReadFailure::NotRegularFile: result.skipped.append({file, Skip::NotRegularFile}); continue;
        case CogFile::ReadFailure::TooLarge: result.skipped.append({file, Skip::TooLarge}); continue;
        case CogFile::ReadFailure::Unreadable:
        case CogFile::ReadFailure::OutOfMemory: result.skipped.append({file, Skip::Unreadable}); continue;
        }
        ++result.filesSearched;
        searchBytes(file, read.bytes, result);
    }
    return result;
}

namespace {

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

}

void FolderSearch::searchBytes(const QString& file, const QByteArray& bytes, Result& result) const
{
    const QString text = decodeCog(bytes).text;
    const QList<qsizetype> starts = Search::occurrences(text, query_.text, 0, query_.match);
    if (starts.isEmpty())
        return;
    ++result.filesMatched;
    result.matches += starts.size();
    // Lines are counted once through the text, from one match to the next.
    int line = 1;
    qsizetype lineStart = 0;
    qsizetype nextBreak = text.indexOf(QLatin1Char('\n'));
    for (const qsizetype start : starts) {
        if (result.hits.size() >= MaxHits)
            return;
        while (nextBreak >= 0 && nextBreak < start) {
            ++line;
            lineStart = nextBreak + 1;
            nextBreak = text.indexOf(QLatin1Char('\n'), lineStart);
        }
        const qsizetype lineEnd = nextBreak >= 0 ? nextBreak : text.size();
        result.hits.append({file, line, start, query_.text.size(), shownLine(text, lineStart, lineEnd, start)});
    }
}
