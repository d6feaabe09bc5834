/*
 * Drives the live check. Each change bumps generation_ and restarts the single-shot pause; when
 * the pause ends, start hands copies of the checker, text and game to the global thread pool. The
 * result comes back as a queued call to finished. Only one check runs at a time: a pause ending
 * during a run sets startWhenDone_, and finished starts the next one. Findings are emitted only
 * when their generation is still the newest and the check is live.
 */
#include "core/LiveCheck.h"

#include "check/CogChecker.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <new>

LiveCheck::LiveCheck(TextSource text, Checker checker, QObject* parent)
    : QObject(parent)
    , text_(std::move(text))
    , checker_(std::move(checker))
{
    pause_.setSingleShot(true);
    pause_.setInterval(PauseMilliseconds);
    connect(&pause_, &QTimer::timeout, this, &LiveCheck::start);
}

LiveCheck::Checker LiveCheck::defaultChecker()
{
    return [](const QString& text, coglang::GameChoice game) { return coglang::checkCog(text, game); };
}

void LiveCheck::setLive(bool live)
{
    if (live == live_)
        return;
    live_ = live;
    // Bumping the generation makes any running check's findings stale, whether live is being
    // turned on or off.
    ++generation_;
    startWhenDone_ = false;
    if (live)
        pause_.start();
    else
        pause_.stop();
}

void LiveCheck::setGame(coglang::GameChoice game)
{
    if (game == game_)
        return;
    game_ = game;
    textChanged();
}

void LiveCheck::textChanged()
{
    ++generation_;
    if (live_)
        pause_.start();
}

QVector<coglang::Finding> LiveCheck::checkNow()
{
    pause_.stop();
    startWhenDone_ = false;
    ++generation_; // a check running is of this same text at best: its findings add nothing
    const QVector<coglang::Finding> findings = checker_(text_(), game_);
    emit checked(findings);
    return findings;
}

void LiveCheck::start()
{
    if (running_) {
        startWhenDone_ = true;
        return;
    }
    running_ = true;
    // Lets pending() tell whether the running check is still of the newest text.
    runningGeneration_ = generation_;
    // The worker's findings come back through the application object, which outlives this one.
    QPointer<LiveCheck> self(this);
    // The task captures copies rather than this, so the worker never touches this object; self
    // becomes null if the object is destroyed first.
    QThreadPool::globalInstance()->start(
        [self, generation = generation_, checker = checker_, text = text_(), game = game_] {
            // A text too large for the memory left is not checked; the cog stays as it was.
            std::optional<QVector<coglang::Finding>> findings;
            try {
                findings = checker(text, game);
            } catch (const std::bad_alloc&) {
                findings.reset();
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation, findings = std::move(findings)] {
                    // self is tested where the queued call runs; a destroyed LiveCheck leaves it
                    // null and the findings are dropped.
                    if (self)
                        self->finished(generation, findings);
                },
                Qt::QueuedConnection);
        });
}

void LiveCheck::finished(quint64 generation, const std::optional<QVector<coglang::Finding>>& findings)
{
    // Cleared even for stale or failed checks, so the deferred start below can run.
    running_ = false;
    // A failed check, holding no findings, emits nothing and leaves the last findings told as they
    // were.
    if (findings && generation == generation_ && live_)
        emit checked(*findings);
    if (startWhenDone_) {
        startWhenDone_ = false;
        start();
    }
}
