#pragma once

#include "core/CogText.h"
#include "core/DiskCopy.h"
#include "core/FileReplace.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CogDocument;
class CogRecovery;
class DiskWatch;
class Prompter;
class QProgressDialog;
class QWidget;
class Status;

// The question asked before a modified cog goes.
struct SaveQuestion {
    QString statusBefore; // empty: none
    QString prompt;
    QString statusWhenKept; // after Yes when the cog is not saved; empty: none
    // A cog saved under a new name is kept all the same (the Classic window's close).
    bool keptAfterSaveAs;
};

// Where the file commands of the two main windows differ.
struct FileRules {
    // Save of an unchanged cog only says so.
    bool saveOnlyWhenModified;
    // The status after a cog was opened.
    QString (*openedStatus)(const QString& file);
    QString revertedStatus; // empty: none
    SaveQuestion atClose;
    SaveQuestion beforeReplacing;

    static const FileRules& frame();
    static const FileRules& classic();
};

// What the file commands need of the main window they run in.
class FileWindow {
public:
    virtual ~FileWindow() = default;
    // The window the commands' dialogs and progress are modal to.
    virtual QWidget& dialogParent() = 0;
    // The Caution check mark: questions before a modified cog goes or a file is overwritten.
    virtual bool cautionChecked() const = 0;
    // The active cog: Open and Save As start in its folder.
    virtual CogDocument* activeDocument() const = 0;
    virtual const FileRules& fileRules() const = 0;
    // The cog of another window of this program that has File open, or nullptr: one file is
    // never open in two windows.
    virtual CogDocument* otherCogOf(const QString& file, const CogDocument& besides) const = 0;
    // Closes the window of that cog as its own Close does, asking first about its changes; false
    // when it stays open.
    virtual bool closeCogWindow(CogDocument& cog) = 0;
};

// Reading, loading and writing cogs, and the commands on a cog's file: Open's dialog, Save, Save As,
// Revert and the question before a modified cog is closed or replaced, by the rules of the window
// they run in. Every failure is said, naming the file; nothing is lost on the way.
class FileCommands {
public:
    FileCommands(FileWindow& window, Prompter& prompter, Status& status, DiskWatch& disk, CogRecovery& recovery);
    ~FileCommands();
    FileCommands(const FileCommands&) = delete;
    FileCommands& operator=(const FileCommands&) = delete;

    // Open's dialog: the file chosen, or an empty string when the user cancelled (said).
    QString chooseCogToOpen();
    // Reads File and puts it into the cog `target` makes, made only once the file was read: the
    // cog then holds the file as saved, and the file is watched. nullptr when the file could not
    // be read or loaded (said, naming it); a cog made for it is handed to `giveUp`.
    CogDocument* openInto(const QString& file, const std::function<CogDocument&()>& target,
        const std::function<void(CogDocument&)>& giveUp);

    // Writes the cog's text to File; true when the file holds it. A write in place keeps the file's
    // old bytes in the recovery folder until the new ones are on the disk, and the cog's text is
    // written there first: a crash half way loses neither version.
    bool SaveFile(const QString& file, CogDocument& document);
    // Save As with the dialog, proposing File when it is not empty; true when the cog was saved.
    // A file open in another window is written only once that window closed, after asking.
    bool FlatSaveFile(CogDocument& document, const QString& file);
    // Save: to its file, or through Save As when it has none; true when the cog was saved.
    bool saveCog(CogDocument& document);
    // Save As, proposing the cog's file when it has one.
    bool saveCogAs(CogDocument& document);
    // Puts the saved file back in place of a modified cog's text, after asking.
    void revertCog(CogDocument& document);
    // When the question is asked of a modified cog.
    enum class SaveMoment { Closing, Replacing };
    // Asks whether to save a modified cog when Caution is on, and saves it if so; true when the cog
    // may go (closed, or its text replaced).
    bool mayDiscard(CogDocument& document, SaveMoment moment);

private:
    // The content of File for opening as a cog: only a regular file, and a very large one only
    // when the user agrees. The file as read goes into disk, for the cog to watch.
    std::optional<BoxText> readCogToOpen(const QString& file, DiskCopy& disk);
    // Puts a read cog into a document; a large one shows its progress, the windows staying painted.
    void loadCog(CogDocument& document, const BoxText& content, const QString& file);
    // Writes a cog's file; a large one on a thread of its own, its progress shown meanwhile.
    bool writeCog(const QString& file, const QByteArray& bytes, FileReplace::OldBytesKeeper* keeper);
    // The dialog that tells of a long load or write.
    std::unique_ptr<QProgressDialog> longWorkProgress(const QString& text, int maximum);
    // Save As onto a file another window has open: asks, then closes that window; false when
    // nothing may be written (said).
    bool mayTakeFromOtherWindow(const QString& file, const CogDocument& document);
    // Where Open and Save As start: the active cog's folder, else the folder last chosen.
    QString dialogFolder() const;

    FileWindow& window_;
    Prompter& prompter_;
    Status& status_;
    DiskWatch& disk_;
    CogRecovery& recovery_;
    QString lastDialogFolder_;
};
