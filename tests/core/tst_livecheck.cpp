#include "core/LiveCheck.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>
#include <new>

namespace {

// A checker the test holds at its start when it likes: it reports each text it was given as the
// message of its one finding, with the game it was asked to check for.
struct HeldChecker {
    QSemaphore entered;
    QSemaphore mayFinish{1000};
    QMutex mutex;
    QStringList texts;
    QList<coglang::GameChoice> games;

    void hold() { mayFinish.acquire(mayFinish.available()); }
    void letOneFinish() { mayFinish.release(); }

    LiveCheck::Checker checker()
    {
        return [this](const QString& text, coglang::GameChoice game) {
            {
                const QMutexLocker lock(&mutex);
                texts.append(text);
                games.append(game);
            }
            entered.release();
            mayFinish.acquire();
            coglang::Finding finding;
            finding.message = text;
            return QVector<coglang::Finding>{finding};
        };
    }
    int checks()
    {
        const QMutexLocker lock(&mutex);
        return texts.size();
    }
};

QString messageOf(const QList<QVariant>& signal)
{
    const auto findings = signal.at(0).value<QVector<coglang::Finding>>();
    return findings.size() == 1 ? findings.first().message : QStringLiteral("<%1 findings>").arg(findings.size());
}

}

// Checking a cog while it is typed: a pause after the last change, the newest text only, on a
// worker thread, and findings of a text that changed meanwhile never told.
class TestLiveCheck : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        held_ = std::make_unique<HeldChecker>();
        text_ = QStringLiteral("one");
        reads_ = 0;
        live_ = std::make_unique<LiveCheck>(
            [this] {
                ++reads_;
                return text_;
            },
            held_->checker());
        checked_ = std::make_unique<QSignalSpy>(live_.get(), &LiveCheck::checked);
    }
    void cleanup()
    {
        held_->letOneFinish();
        live_.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    // Changes in quick succession read the text once, after the pause, and check the last one.
    void checksTheNewestTextAfterThePause()
    {
        live_->setGame(coglang::GameChoice::MysteriesOfTheSith);
        for (const char* text : {"a", "ab", "abc"}) {
            text_ = QString::fromLatin1(text);
            live_->textChanged();
        }
        QVERIFY(live_->pending());
        QCOMPARE(reads_, 0); // typing only restarts the pause: the text is not copied on every key
        QTRY_COMPARE(checked_->size(), 1);
        QCOMPARE(messageOf(checked_->first()), QStringLiteral("abc"));
        QCOMPARE(reads_, 1);
        QCOMPARE(held_->games, QList<coglang::GameChoice>{coglang::GameChoice::MysteriesOfTheSith});
        QVERIFY(!live_->pending());
    }

    // A change while a check runs: its findings are dropped, and the new text is checked next.
    void dropsTheFindingsOfATextThatChanged()
    {
        held_->hold();
        live_->textChanged();
        waitForCheck();
        text_ = QStringLiteral("two");
        live_->textChanged();
        QVERIFY(live_->pending());
        held_->letOneFinish();
        waitForCheck(); // the second check, once the pause is over
        held_->letOneFinish();
        QTRY_COMPARE(checked_->size(), 1);
        QCOMPARE(messageOf(checked_->first()), QStringLiteral("two"));
        QCOMPARE(held_->texts, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        QTRY_VERIFY(!live_->running());
        QCOMPARE(checked_->size(), 1);
    }

    // The pause ending while an older text is checked starts one check of the newest text after it,
    // never two at a time.
    void oneCheckAtATime()
    {
        held_->hold();
        live_->textChanged();
        waitForCheck();
        auto* pause = live_->findChild<QTimer*>();
        QVERIFY(pause);
        for (const char* text : {"two", "three"}) {
            text_ = QString::fromLatin1(text);
            live_->textChanged();
            QVERIFY(pause->isActive());
            QTRY_VERIFY(!pause->isActive()); // the pause ends while the first check is held
        }
        QVERIFY(live_->pending());
        QCOMPARE(held_->checks(), 1);
        held_->letOneFinish();
        waitForCheck();
        held_->letOneFinish();
        QTRY_COMPARE(checked_->size(), 1);
        QCOMPARE(messageOf(checked_->first()), QStringLiteral("three"));
        QCOMPARE(held_->checks(), 2);
    }

    // Off: a change starts nothing, and the findings of a check that was running are not told.
    void offChecksNothing()
    {
        held_->hold();
        live_->textChanged();
        waitForCheck();
        live_->setLive(false);
        held_->letOneFinish();
        QTRY_VERIFY(!live_->running());
        QCOMPARE(checked_->size(), 0);
        text_ = QStringLiteral("two");
        live_->textChanged();
        QVERIFY(!live_->pending());
        QVERIFY(!live_->running());
        QCOMPARE(reads_, 1);

        // On again: the text is checked after the pause.
        held_->letOneFinish();
        live_->setLive(true);
        QVERIFY(live_->pending());
        QTRY_COMPARE(checked_->size(), 1);
        QCOMPARE(messageOf(checked_->first()), QStringLiteral("two"));
    }

    // Check Cog checks at once, on the calling thread, and a check that ran meanwhile adds nothing.
    // A text the memory left cannot check is told as nothing, neither as findings nor as a clean
    // cog, and the next change is checked as usual.
    void checkOutOfMemoryTellsNothing()
    {
        std::atomic<bool> outOfMemory{true};
        LiveCheck live([this] { return text_; },
            [&outOfMemory](const QString& text, coglang::GameChoice) {
                if (outOfMemory)
                    throw std::bad_alloc();
                coglang::Finding finding;
                finding.message = text;
                return QVector<coglang::Finding>{finding};
            });
        QSignalSpy checked(&live, &LiveCheck::checked);
        live.textChanged();
        QTRY_VERIFY(!live.pending() && !live.running());
        QCOMPARE(checked.size(), 0);

        outOfMemory = false;
        live.textChanged();
        QTRY_COMPARE(checked.size(), 1);
        QCOMPARE(messageOf(checked.first()), QStringLiteral("one"));
    }

    void checkNowIsAtOnce()
    {
        held_->hold();
        live_->textChanged();
        waitForCheck();
        text_ = QStringLiteral("two");
        live_->textChanged();
        // One permit for the held worker and one for the check made now: either may take the first,
        // and neither waits for the other.
        held_->letOneFinish();
        held_->letOneFinish();
        const QVector<coglang::Finding> findings = live_->checkNow();
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings.first().message, QStringLiteral("two"));
        QCOMPARE(checked_->size(), 1);
        QVERIFY(!live_->pending());
        QTRY_VERIFY(!live_->running());
        QCOMPARE(checked_->size(), 1);
    }

    // Another game is a reason to check again.
    void anotherGameChecksAgain()
    {
        live_->checkNow();
        QVERIFY(!live_->pending());
        live_->setGame(coglang::GameChoice::JediKnight);
        QVERIFY(live_->pending());
        QTRY_COMPARE(checked_->size(), 2);
        QCOMPARE(held_->games.last(), coglang::GameChoice::JediKnight);
        live_->setGame(coglang::GameChoice::JediKnight);
        QVERIFY(!live_->pending());
    }

private:
    // Until a check has started on the worker thread.
    void waitForCheck()
    {
        QTRY_VERIFY(held_->entered.available() > 0);
        held_->entered.acquire();
    }

    std::unique_ptr<HeldChecker> held_;
    QString text_;
    int reads_ = 0;
    std::unique_ptr<LiveCheck> live_;
    std::unique_ptr<QSignalSpy> checked_;
};

QTEST_GUILESS_MAIN(TestLiveCheck)
#include "tst_livecheck.moc"
