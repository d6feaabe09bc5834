#pragma once

#include "check/Finding.h"
#include "core/CogText.h"
#include "core/DiskCopy.h"
#include "core/LiveCheck.h"
#include "editor/PlacedFinding.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class CogTextEdit;

// One open cog: its text (held only by the text box, line breaks and all), the file it belongs
// to, whether a saved version exists on disk and whether it changed since.
class CogDocument : public QObject {
    Q_OBJECT
public:
    explicit CogDocument(CogTextEdit& text, QObject* parent = nullptr);

    CogTextEdit& text() const { return text_; }

    QString LocalFile() const { return localFile_; }
    bool HasOriginal() const { return hasOriginal_; }
    bool Modified() const { return modified_; }

    void SetLocalFile(const QString& file) { localFile_ = file; }
    // A saved version now exists and equals the text.
    void SetOriginal();
    // The text counts as unchanged (after the program put text in by itself).
    void markUnmodified();
    // The text counts as changed (its file went away: Save writes it again).
    void markModified();
    // A blank, never-saved cog: the state of New.
    void SetNeverSaved();

    // Puts a file's content into the box, replacing the text (a change of the text). A large text
    // goes in in parts, and progress hears of each (0 to 100).
    void load(const BoxText& content, const std::function<void(int percent)>& progress = {});
    // Replaces the whole text as one step the user can undo; undoing or redoing it puts the caret
    // back on the line it stood on.
    void replaceWith(const BoxText& content);
    void clear();

    // The file as the cog last loaded or saved it, for telling changes by other programs.
    DiskCopy& disk() { return disk_; }
    const DiskCopy& disk() const { return disk_; }

    enum class CheckState {
        NotChecked, // since it was opened or made new
        Current,    // the findings are those of the text as it is
        Edited,     // the text changed since: the findings of edited lines are gone, the others moved
    };
    CheckState checkState() const { return checkState_; }
    // The findings of the last check that still stand, at their places now, in the checker's order.
    const QVector<PlacedFinding>& findings() const { return findings_; }
    // The one-based line and column of a finding's place now.
    int lineOf(const PlacedFinding& finding) const;
    int columnOf(const PlacedFinding& finding) const;

    // Checks the text at once (Check Cog) and tells checked.
    QVector<coglang::Finding> checkNow();
    // Whether the cog is checked a pause after each change, and for which game.
    void setChecking(bool live, coglang::GameChoice game);
    // A check is due or running whose findings will replace the present ones.
    bool checkPending() const { return liveCheck_.pending(); }

    bool isEmpty() const;
    // The text with '\n' between lines.
    QString plainText() const;
    // The bytes of the text as they are written to a file, with the file's own line breaks.
    EncodedCog encoded() const;
    // The line break the file uses most, which new lines get.
    LineBreak lineBreak() const;

signals:
    // Any change of the text (typing, pasting, deleting, the program setting it); Modified is
    // already true when this is emitted.
    void changed();
    // Saved, reverted, replaced by a new or opened cog: Modified may have become false.
    void savedStateChanged();
    // The cog was checked again, or its findings went with its text (a cog opened or made new).
    void checked();
    // An edit moved or removed findings, or made them older than the text. Findings that start
    // before the line of position `from` stayed where they were; unless linesMoved, so did those
    // after the line of position `to` (both positions of the box after the edit).
    void findingsEdited(int from, int to, bool linesMoved);

private:
    void useLineBreak(LineBreak lineBreak);
    void placeFindings(const QVector<coglang::Finding>& findings);
    void forgetFindings();
    // The findings of the lines an edit is about to touch go with it.
    void dropFindingsOnLines(int from, int to);
    void moveFindings(int position, int removed, int inserted);

    CogTextEdit& text_;
    QString localFile_;
    bool hasOriginal_ = false;
    bool modified_ = false;
    DiskCopy disk_;
    LiveCheck liveCheck_;
    CheckState checkState_ = CheckState::NotChecked;
    QVector<PlacedFinding> findings_;
    // What the edits since the last findingsEdited touched.
    int editedFrom_ = 0;
    int editedTo_ = 0;
    int edits_ = 0;
    int lineCount_ = 0;
};
