#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <ctime>

// Ends the program once a window has been painted for the first time: the event loop finishes
// the paint pass that is under way, then quits. When the benchmark's measure program started
// it, the time from its start to this first paint is written where measure reads it
// (MIRLET_BENCH_START_NS, the monotonic clock at the start, and MIRLET_BENCH_MARK_FILE), so the
// figure is the time to the first paint and leaves out the program's ending. With
// MIRLET_BENCH_STAY_OPEN set, the program stays open instead (the peer run measures it from
// outside, like any other editor).
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget& window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            markFirstPaint();
            if (qEnvironmentVariableIsEmpty("MIRLET_BENCH_STAY_OPEN"))
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void markFirstPaint()
    {
        const QByteArray start = qgetenv("MIRLET_BENCH_START_NS");
        const QString file = QString::fromLocal8Bit(qgetenv("MIRLET_BENCH_MARK_FILE"));
        if (start.isEmpty() || file.isEmpty())
            return;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double elapsed = (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - start.toDouble()) / 1e6;
        QFile mark(file);
        if (mark.open(QIODevice::WriteOnly))
            mark.write(QByteArray::number(elapsed, 'f', 3));
    }

    bool quitting_ = false;
};
