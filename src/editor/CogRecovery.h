#pragma once

#include "core/RecoveryFolder.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class CogDocument;
class RecoveryWatch;

// Keeps the unsaved text of every modified cog of this instance in the recovery folder: written a
// short pause after typing stops (and at the latest a while after the first unsaved change, for
// someone who never pauses), removed when the cog is saved, reverted or closed without saving.
class CogRecovery : public QObject {
    Q_OBJECT
public:
    // Quiet time after the last change before the text is written.
    static constexpr int PauseMs = 2000;
    // The longest an unsaved change waits for a pause.
    static constexpr int LongestWaitMs = 30000;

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
    // Whether a watched cog's text waits for the pause to be written.
    bool writePending() const;

private:
    friend class RecoveryWatch;
    bool write(int slot, const CogDocument& document);

    Reporter report_;
    RecoveryFolder folder_;
    const int pauseMs_;
    const int longestWaitMs_;
    QList<QPointer<RecoveryWatch>> watches_;
    int nextSlot_ = 0;
    bool failing_ = false;
};
