#pragma once

#include "check/Finding.h"
#include "check/Game.h"

#include <QObject>
#include <QTimer>
#include <QVector>

#include <functional>
#include <optional>

// Checks a cog while it is typed: a pause after the last change, the newest text is read and
// checked on a worker thread. A change made while a check runs makes its findings useless: they
// are dropped, and the text is checked again once the check has ended and the typing has paused.
// Nothing waits for a check: a check still running when this object goes simply ends unheard.
class LiveCheck : public QObject {
    Q_OBJECT
public:
    // The cog's text now, read on this object's thread only when a check starts.
    using TextSource = std::function<QString()>;
    // Runs on a worker thread.
    using Checker = std::function<QVector<coglang::Finding>(const QString& text, coglang::GameChoice game)>;

    // The pause after the last key before the cog is checked, that of the language server.
    static constexpr int PauseMilliseconds = 150;

    explicit LiveCheck(TextSource text, Checker checker = defaultChecker(), QObject* parent = nullptr);

    static Checker defaultChecker();

    // Off: changes start no check and a check running is not heard of; on: the text is checked a
    // pause later.
    void setLive(bool live);
    bool isLive() const { return live_; }
    // Another game checks the text again, a pause later.
    void setGame(coglang::GameChoice game);
    coglang::GameChoice game() const { return game_; }

    // The text changed: the findings of any check running are of an older text.
    void textChanged();
    // Checks the text at once on this thread (a check running is dropped) and tells checked.
    QVector<coglang::Finding> checkNow();

    // A pause is running or a check whose findings would be told: the findings told last may not
    // describe the text.
    bool pending() const
    {
        return pause_.isActive() || startWhenDone_ || (running_ && runningGeneration_ == generation_);
    }
    // A check runs on the worker thread, wanted or not.
    bool running() const { return running_; }

signals:
    // The findings of the text as it is now.
    void checked(const QVector<coglang::Finding>& findings);

private:
    void start();
    // No findings: the check could not be made.
    void finished(quint64 generation, const std::optional<QVector<coglang::Finding>>& findings);

    TextSource text_;
    Checker checker_;
    QTimer pause_{this};
    bool live_ = true;
    coglang::GameChoice game_ = coglang::GameChoice::Detect;
    // Each change of the text (or of the game) has a number; findings are told only for the newest.
    quint64 generation_ = 0;
    quint64 runningGeneration_ = 0;
    bool running_ = false;
    // The pause ended while a check of an older text ran: the next check starts when it ends.
    bool startWhenDone_ = false;
};
