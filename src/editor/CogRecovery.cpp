#include "editor/CogRecovery.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"

#include <QTimer>

#include <algorithm>

// One watched document: its slot in the recovery folder and the timers of its next write.
class RecoveryWatch : public QObject {
public:
    RecoveryWatch(CogRecovery& recovery, CogDocument& document, int slot)
        : QObject(&document)
        , recovery_(recovery)
        , document_(document)
        , slot_(slot)
    {
        setObjectName(QStringLiteral("RecoveryWatch"));
        pause_.setSingleShot(true);
        pause_.setInterval(recovery.pauseMs_);
        longest_.setSingleShot(true);
        longest_.setInterval(recovery.longestWaitMs_);
        connect(&pause_, &QTimer::timeout, this, &RecoveryWatch::writeNow);
        connect(&longest_, &QTimer::timeout, this, &RecoveryWatch::writeNow);
        connect(&document, &CogDocument::changed, this, [this] {
            pause_.start();
            if (!longest_.isActive())
                longest_.start();
        });
        connect(&document, &CogDocument::savedStateChanged, this, [this] {
            if (!document_.Modified())
                discard();
        });
    }

    static RecoveryWatch* of(CogDocument& document)
    {
        return document.findChild<RecoveryWatch*>(QStringLiteral("RecoveryWatch"), Qt::FindDirectChildrenOnly);
    }

    bool waiting() const { return pause_.isActive() || longest_.isActive(); }

    bool writeNow()
    {
        pause_.stop();
        longest_.stop();
        if (!document_.Modified())
            return true;
        return recovery_.write(slot_, document_);
    }

    void discard()
    {
        pause_.stop();
        longest_.stop();
        recovery_.folder_.remove(slot_);
    }

private:
    CogRecovery& recovery_;
    CogDocument& document_;
    const int slot_;
    QTimer pause_;
    QTimer longest_;
};

CogRecovery::CogRecovery(Reporter report, const QString& folder, int pauseMs, int longestWaitMs)
    : report_(std::move(report))
    , folder_(folder)
    , pauseMs_(pauseMs)
    , longestWaitMs_(longestWaitMs)
{
}

bool CogRecovery::start()
{
    return folder_.open();
}

void CogRecovery::watch(CogDocument& document)
{
    if (!isOn() || RecoveryWatch::of(document))
        return;
    // The watches of closed cogs went with them.
    watches_.removeIf([](const QPointer<RecoveryWatch>& watch) { return watch.isNull(); });
    watches_.append(new RecoveryWatch(*this, document, nextSlot_++));
}

bool CogRecovery::writePending() const
{
    return std::any_of(watches_.begin(), watches_.end(),
        [](const QPointer<RecoveryWatch>& watch) { return watch && watch->waiting(); });
}

void CogRecovery::discard(CogDocument& document)
{
    if (RecoveryWatch* watch = RecoveryWatch::of(document))
        watch->discard();
}

bool CogRecovery::writeNow(CogDocument& document)
{
    RecoveryWatch* watch = RecoveryWatch::of(document);
    return watch && watch->writeNow();
}

bool CogRecovery::write(int slot, const CogDocument& document)
{
    RecoveryRecord record;
    record.path = document.HasOriginal() ? document.LocalFile() : QString();
    const EncodedCog encoded = document.encoded();
    if (encoded.ok()) {
        record.content = encoded.bytes;
    } else {
        record.content = document.text().boxText().toByteArray();
        record.utf8Text = true;
    }
    const bool written = folder_.write(slot, record);
    // One report for a run of failures (the disk stays full while the user types on).
    if (!written && !failing_)
        report_(Texts::recoveryNotWritten(folder_.fileOf(slot)));
    failing_ = !written;
    return written;
}
