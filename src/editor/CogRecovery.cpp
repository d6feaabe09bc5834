#include "editor/CogRecovery.h"

#include "core/RecoveryJournal.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"

#include <QTimer>

#include <algorithm>
#include <limits>

// One watched document: its slot in the recovery folder, the timers of its next writes and the
// edits waiting for the journal.
class RecoveryWatch : public QObject {
public:
    RecoveryWatch(CogRecovery& recovery, CogDocument& document, int slot)
        : QObject(&document)
        , recovery_(recovery)
        , document_(document)
        , slot_(slot)
    {
        setObjectName(QStringLiteral("RecoveryWatch"));
        for (QTimer* timer : {&first_, &pause_, &longest_, &journalDelay_})
            timer->setSingleShot(true);
        first_.setInterval(std::min(CogRecovery::FirstWriteMs, recovery.pauseMs_));
        pause_.setInterval(recovery.pauseMs_);
        longest_.setInterval(recovery.longestWaitMs_);
        journalDelay_.setInterval(CogRecovery::JournalDelayMs);
        for (QTimer* timer : {&first_, &pause_, &longest_})
            connect(timer, &QTimer::timeout, this, &RecoveryWatch::writeNow);
        connect(&journalDelay_, &QTimer::timeout, this, &RecoveryWatch::appendJournal);
        connect(&document.text(), &CogTextEdit::aboutToReplace, this, &RecoveryWatch::noteEdit);
        connect(&document, &CogDocument::changed, this, [this] {
            pause_.start();
            if (!longest_.isActive())
                longest_.start();
            // Without a written text the journal has nothing to continue.
            if (!journalOn_ && !first_.isActive())
                first_.start();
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

    bool waiting() const
    {
        return first_.isActive() || pause_.isActive() || longest_.isActive() || journalDelay_.isActive();
    }

    bool writeNow()
    {
        stopTimers();
        journalOn_ = false;
        if (!document_.Modified())
            return true;
        ++generation_;
        if (!recovery_.write(slot_, document_, generation_))
            return false;
        journalOn_ = recovery_.folder_.startJournal(slot_, generation_);
        startEntry(document_.text().boxText().size());
        return true;
    }

    void discard()
    {
        stopTimers();
        journalOn_ = false;
        recovery_.folder_.remove(slot_);
    }

private:
    void stopTimers()
    {
        for (QTimer* timer : {&first_, &pause_, &longest_, &journalDelay_})
            timer->stop();
    }

    // Widens the part of the text that changed since the journal's last entry: the bytes before
    // `changedFrom_` and the last `unchangedTail_` bytes are still as the journal has them.
    void noteEdit(int position, int removed, int inserted)
    {
        if (!journalOn_)
            return;
        changedFrom_ = std::min<qsizetype>(changedFrom_, position);
        unchangedTail_ = std::min<qsizetype>(unchangedTail_, textLength_ - position - removed);
        textLength_ += inserted - removed;
        if (!journalDelay_.isActive())
            journalDelay_.start();
    }

    // One entry: the changed part as it is now.
    void appendJournal()
    {
        if (!journalOn_ || changedFrom_ > textLength_)
            return;
        const QByteArrayView text = document_.text().boxText();
        const qsizetype removed = journalLength_ - changedFrom_ - unchangedTail_;
        const qsizetype inserted = text.size() - changedFrom_ - unchangedTail_;
        // An edit the journal missed, or a change too large for it: the whole text goes instead.
        if (text.size() != textLength_ || removed < 0 || inserted < 0 || inserted > CogRecovery::JournalLimitBytes) {
            writeNow();
            return;
        }
        const bool appended = recovery_.folder_.appendJournal(
            slot_, RecoveryJournal::entry(changedFrom_, removed, text.sliced(changedFrom_, inserted), text.size()));
        startEntry(text.size());
        if (!appended)
            writeNow();
    }

    void startEntry(qsizetype length)
    {
        journalLength_ = textLength_ = length;
        changedFrom_ = std::numeric_limits<qsizetype>::max();
        unchangedTail_ = length;
    }

    CogRecovery& recovery_;
    CogDocument& document_;
    const int slot_;
    QTimer first_;
    QTimer pause_;
    QTimer longest_;
    QTimer journalDelay_;
    quint64 generation_ = 0;
    bool journalOn_ = false;
    // The text's length as the journal's last entry left it, and as the edits since made it.
    qsizetype journalLength_ = 0;
    qsizetype textLength_ = 0;
    qsizetype changedFrom_ = 0;
    qsizetype unchangedTail_ = 0;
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

void CogRecovery::writeAllNow()
{
    for (const QPointer<RecoveryWatch>& watch : std::as_const(watches_)) {
        if (watch)
            watch->writeNow();
    }
}

bool CogRecovery::writeNow(CogDocument& document)
{
    RecoveryWatch* watch = RecoveryWatch::of(document);
    return watch && watch->writeNow();
}

bool CogRecovery::write(int slot, const CogDocument& document, quint64 generation)
{
    RecoveryRecord record;
    record.path = document.HasOriginal() ? document.LocalFile() : QString();
    record.generation = generation;
    if (!record.path.isEmpty())
        record.base = document.disk().version();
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
