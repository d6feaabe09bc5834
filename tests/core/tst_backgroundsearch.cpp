#include "TestEnvironment.h"

#include "core/BackgroundSearch.h"

#include <QDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Every hit as "file:line:start", then every file passed over.
QStringList described(const FolderSearch::Result& result)
{
    QStringList lines;
    for (const FolderSearch::Hit& hit : result.hits)
        lines.append(QStringLiteral("%1:%2:%3").arg(hit.shown).arg(hit.line).arg(hit.start));
    for (const FolderSearch::Skipped& skipped : result.skipped)
        lines.append(QStringLiteral("%1 passed over").arg(skipped.shown));
    return lines;
}

// A search that stands in for one stuck in a read of a file system that stopped answering: it says
// it found a cog, then waits until the test lets it go on, then says it searched it, and tells the
// test when it is over. What it shares with the test lives as long as its thread needs it.
class StuckSearch {
public:
    BackgroundSearch::Job job() const
    {
        return [shared = shared_](FolderSearch::Listener& listener) {
            FolderSearch::Result found;
            found.filesFound = 1;
            listener.add(std::move(found));
            shared->goOn.acquire();
            shared->sawStop = listener.stopped();
            FolderSearch::Result done;
            done.filesDone = 1;
            listener.add(std::move(done));
            shared->over.release();
        };
    }
    // Lets the search go on and waits for it to end on its thread, then for whatever it might have
    // handed over to arrive.
    bool release()
    {
        shared_->goOn.release();
        const bool ended = shared_->over.tryAcquire(1, 10000);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        return ended;
    }
    bool sawStop() const { return shared_->sawStop; }

private:
    struct Shared {
        QSemaphore goOn;
        QSemaphore over;
        std::atomic_bool sawStop{false};
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}

// A folder search run on a thread of its own: what it hands over, and that nothing ever waits for it.
class TestBackgroundSearch : public QObject {
    Q_OBJECT
private slots:
    // The batches add up to what the search finds when run at once.
    void handsOverWhatTheSearchFinds()
    {
        TestEnvironment environment;
        const QString folder = environment.copyOfTestCogs();
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        environment.write(QStringLiteral("level/sub/deep.cog"), "Sleep(1);\r\n");
        QVERIFY(QFile::link(QStringLiteral(".."), folder + QStringLiteral("/sub/up")));
        const FolderSearch search(folder, {QStringLiteral("sleep"), Search::Match::WholeWord}, true);

        BackgroundSearch background;
        FolderSearch::Result found;
        int batches = 0;
        connect(&background, &BackgroundSearch::found, this, [&](const FolderSearch::Result& batch) {
            found.add(batch);
            ++batches;
        });
        QSignalSpy finished(&background, &BackgroundSearch::finished);
        QVERIFY(background.start(search));
        QVERIFY(background.running());
        QVERIFY(finished.wait(10000));
        QVERIFY(!background.running());
        QVERIFY(batches >= 1);

        const FolderSearch::Result whole = search.run();
        QVERIFY(whole.hits.size() > 10);
        QCOMPARE(described(found), described(whole));
        QCOMPARE(found.filesFound, whole.filesFound);
        QCOMPARE(found.filesDone, found.filesFound);
        QCOMPARE(found.filesSearched, whole.filesSearched);
        QCOMPARE(found.filesMatched, whole.filesMatched);
        QCOMPARE(found.matches, whole.matches);
    }

    // Stop while the search is stuck: it is over at once for the caller, which hears nothing more
    // from it; the search's thread sees the stop when it can go on, and ends by itself.
    void stopDoesNotWaitForAStuckSearch()
    {
        StuckSearch stuck;
        BackgroundSearch background;
        QSignalSpy found(&background, &BackgroundSearch::found);
        QSignalSpy finished(&background, &BackgroundSearch::finished);
        QVERIFY(background.start(stuck.job()));
        QVERIFY(found.wait(10000));
        QCOMPARE(found.last().first().value<FolderSearch::Result>().filesFound, 1);
        background.stop();
        QVERIFY(!background.running());

        QVERIFY(stuck.release());
        QVERIFY(stuck.sawStop());
        QCOMPARE(found.size(), 1);
        QCOMPARE(finished.size(), 0);
    }

    // Destroyed while the search is stuck (its window closed, the program ending): nothing waits,
    // and the search ends later without reaching what is gone.
    void destroyedWhileTheSearchIsStuck()
    {
        StuckSearch stuck;
        auto background = std::make_unique<BackgroundSearch>();
        QSignalSpy found(background.get(), &BackgroundSearch::found);
        QVERIFY(background->start(stuck.job()));
        QVERIFY(found.wait(10000));
        background.reset();
        QVERIFY(stuck.release());
        QVERIFY(stuck.sawStop());
    }

    // A new search stops the one that runs: only the new one's findings arrive.
    void newSearchReplacesTheRunningOne()
    {
        StuckSearch stuck;
        BackgroundSearch background;
        FolderSearch::Result found;
        connect(&background, &BackgroundSearch::found, this,
            [&found](const FolderSearch::Result& batch) { found.add(batch); });
        QSignalSpy finished(&background, &BackgroundSearch::finished);
        QVERIFY(background.start(stuck.job()));
        QVERIFY(background.start([](FolderSearch::Listener& listener) {
            FolderSearch::Result part;
            part.filesFound = 5;
            part.filesDone = 5;
            listener.add(std::move(part));
        }));
        QVERIFY(finished.wait(10000));
        QVERIFY(stuck.release());
        QVERIFY(stuck.sawStop());
        QCOMPARE(found.filesFound, 5);
        QCOMPARE(found.filesDone, 5);
        QCOMPARE(finished.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundSearch)
#include "tst_backgroundsearch.moc"
