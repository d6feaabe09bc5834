#pragma once

#include "core/RecoveryFolder.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CogDocument;
class RecoveryWatch;

// Keeps the unsaved text of every modified cog of this instance in the recovery folder. The whole
// text is written soon after the first unsaved change, then again a short pause after typing
// stops (and at the latest a while after the last write, for someone who never pauses); between
// two such writes, what the edits changed is appended to the cog's journal within a fraction of a
// second, as one entry for the part of the text they touched. The
// files go when the cog is saved, reverted or closed without saving.
class CogRecovery : public QObject {
    Q_OBJECT
public:
    // Quiet time after the last change before the whole text is written again.
    static constexpr int PauseMs = 2000;
    // The longest the whole text waits for a pause.
    static constexpr int LongestWaitMs = 30000;
    // From the first unsaved change to the first write of the whole text, which the journal needs.
    static constexpr int FirstWriteMs = 250;
    // From an edit to its entry in the journal.
    static constexpr int JournalDelayMs = 200;
    // A journal entry larger than this (a large paste or replace) gives way to a write of the whole
    // text.
    static constexpr qsizetype JournalLimitBytes = 1024 * 1024;

    using Reporter = std::function<void(const QString& message)>;

    // `report` tells the user when a recovery file cannot be written.
    explicit CogRecovery(Reporter report, const QString& folder = RecoveryFolder::defaultPath(), int pauseMs = PauseMs,
        int longestWaitMs = LongestWaitMs);

    // Opens the folder and takes this instance's lock; false when recovery is off (the folder's
    // problem says why).
    bool start();
    bool isOn() const { return folder_.isOpen(); }
    RecoveryFolder& folder() { return folder_; }

    // Keeps a recovery file of the document while it is modified.
    void watch(CogDocument& document);
    // The user closed the cog without saving: its recovery file goes.
    void discard(CogDocument& document);
    // Writes the document's recovery file at once; false when it could not be written.
    bool writeNow(CogDocument& document);
    // Writes every modified cog's recovery file at once (the process is about to end).
    void writeAllNow();
    // Whether a watched cog's text or edits wait to be written.
    bool writePending() const;

private:
    friend class RecoveryWatch;
    bool write(int slot, const CogDocument& document, quint64 generation);

    Reporter report_;
    RecoveryFolder folder_;
    const int pauseMs_;
    const int longestWaitMs_;
    QList<QPointer<RecoveryWatch>> watches_;
    int nextSlot_ = 0;
    bool failing_ = false;
};
