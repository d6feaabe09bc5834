// Find in Files on a level's worth of cogs: the folder search of the program (FolderSearch, as the
// window runs it) against a floor that only lists the folder and reads every file. Each figure is
// the median of the runs after one warm-up, so the files come from the page cache both times.
//   find_in_files <runs> <folder>
// With --against-grep, the search of a whole tree with its subfolders, on its own thread and handed
// over in batches as the window has it, beside `grep -rin` of the same text on the same tree (its
// output read through a pipe, as a user's terminal would take it).
//   find_in_files --against-grep <runs> <folder>
#include "core/BackgroundSearch.h"
#include "core/FolderSearch.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int runs, const std::function<void()>& job)
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        job();
        if (i > 0)
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The lines grep prints, one per line that holds a match.
qsizetype grepLines(const QString& folder, const QString& text)
{
    QProcess grep;
    grep.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    grep.start(QStringLiteral("grep"), {QStringLiteral("-rin"), QStringLiteral("--"), text, folder});
    qsizetype lines = 0;
    while (grep.waitForReadyRead(-1))
        lines += grep.readAll().count('\n');
    grep.waitForFinished(-1);
    return lines;
}

// The lines that hold a match, as the window lists them.
qsizetype listedLines(const FolderSearch::Result& result)
{
    QSet<QString> lines;
    for (const FolderSearch::Hit& hit : result.hits)
        lines.insert(hit.file + QLatin1Char(':') + QString::number(hit.line));
    return lines.size();
}

int againstGrep(int runs, const QString& folder)
{
    int failures = 0;
    for (const char* text : {"sleep", "setpulse", "nosuchname_42"}) {
        const Search::Query query{QString::fromLatin1(text), Search::Match::Anywhere};
        FolderSearch::Result result;
        const double ours = medianMs(runs, [&] {
            BackgroundSearch background;
            QEventLoop loop;
            result = FolderSearch::Result();
            QObject::connect(&background, &BackgroundSearch::found,
                [&result](const FolderSearch::Result& batch) { result.add(batch); });
            QObject::connect(&background, &BackgroundSearch::finished, &loop, &QEventLoop::quit);
            background.start(FolderSearch(folder, query, true));
            loop.exec();
        });
        qsizetype grepped = 0;
        const double grep = medianMs(runs, [&] { grepped = grepLines(folder, query.text); });
        const double ratio = grep > 0 ? ours / grep : 0;
        // Beyond the matches kept the window only counts: the lines are compared when all are kept.
        const bool met = ratio <= 2.0 && (result.truncated() || listedLines(result) == grepped);
        failures += met ? 0 : 1;
        std::printf("Find in Files, %d cogs in a tree, \"%s\": ours %.2f ms, grep -rin %.2f ms, ratio %.2f; "
                    "%lld lines listed, grep %lld (target ratio 2, the same lines) %s\n",
            result.filesSearched, text, ours, grep, ratio, static_cast<long long>(listedLines(result)),
            static_cast<long long>(grepped), met ? "met" : "MISSED");
    }
    return failures == 0 ? 0 : 1;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--against-grep")
        return againstGrep(std::max(1, std::atoi(argv[2])), QString::fromLocal8Bit(argv[3]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: find_in_files [--against-grep] <runs> <folder>\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const QString folder = QString::fromLocal8Bit(argv[2]);

    qint64 bytes = 0;
    int files = 0;
    const double floor = medianMs(runs, [&] {
        bytes = 0;
        files = 0;
        QDirIterator walk(folder, {QStringLiteral("*.cog")}, QDir::Files);
        while (walk.hasNext()) {
            QFile file(walk.next());
            if (file.open(QIODevice::ReadOnly)) {
                bytes += file.readAll().size();
                ++files;
            }
        }
    });

    int failures = 0;
    const struct {
        const char* name;
        Search::Query query;
    } searches[] = {
        {"a common verb (\"sleep\")", {QStringLiteral("sleep"), Search::Match::Anywhere}},
        {"the same as a whole word", {QStringLiteral("sleep"), Search::Match::WholeWord}},
        {"a name no cog holds", {QStringLiteral("nosuchname_42"), Search::Match::Anywhere}},
    };
    for (const auto& search : searches) {
        FolderSearch::Result result;
        const double ours = medianMs(runs, [&] { result = FolderSearch(folder, search.query, false).run(); });
        if (result.filesSearched != files) {
            std::fprintf(stderr, "searched %d of %d files\n", result.filesSearched, files);
            return 1;
        }
        // The target is the user's: a level's cogs searched in well under a second.
        const bool met = ours < 250;
        failures += met ? 0 : 1;
        std::printf("Find in Files, %d cogs (%.1f MB), %s: ours %.2f ms, floor (list and read them) %.2f ms, "
                    "ratio %.2f; %.0f files/s, %lld matches in %d files (target under 250 ms) %s\n",
            files, double(bytes) / (1024.0 * 1024.0), search.name, ours, floor, floor > 0 ? ours / floor : 0,
            files / (ours / 1000.0), static_cast<long long>(result.matches), result.filesMatched,
            met ? "met" : "MISSED");
    }
    return failures == 0 ? 0 : 1;
}
