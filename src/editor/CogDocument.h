#pragma once

#include "check/Finding.h"
#include "core/CogText.h"
#include "core/DiskCopy.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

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

    // The findings of the cog's last Check Cog; nothing when it was never checked.
    const std::optional<QVector<coglang::Finding>>& lastCheck() const { return lastCheck_; }
    void setLastCheck(const QVector<coglang::Finding>& findings);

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
    // Check Cog checked the cog again.
    void checked();

private:
    void useLineBreak(LineBreak lineBreak);

    CogTextEdit& text_;
    QString localFile_;
    bool hasOriginal_ = false;
    bool modified_ = false;
    DiskCopy disk_;
    std::optional<QVector<coglang::Finding>> lastCheck_;
};
