#pragma once

#include "core/CogText.h"
#include "core/DiskCopy.h"
#include "core/FileWatch.h"
#include "core/Search.h"
#include "editor/CogTarget.h"
#include "windows/Forms.h"
#include "windows/MenuTable.h"
#include "windows/TargetWindow.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QVector>
#include <array>
#include <memory>
#include <optional>

class CogDocument;
class CogTextEdit;
class QProgressDialog;
class ProgramServices;
class QAction;
class QLabel;
class QMenu;
struct RecoveryRecord;

// What the Classic window and the MDI frame share: the status bar and its pop-up, the Caution,
// On Top and Clear on keypress states, the Recent menu, opening through the dialog, saving, the
// edit commands on the active cog, and showing tool windows. The two windows differ in the
// overrides below.
class MainWindow : public QMainWindow, public TargetWindow, public CogTarget {
    Q_OBJECT
public:
    enum class Style { Frame, Classic };

    MainWindow(ProgramServices& program, Style style);
    ~MainWindow() override;

    Style style() const { return style_; }
    ProgramServices& program() const { return program_; }

    // The cog the window's commands act on; nullptr when the frame has no cog window open.
    CogDocument* activeDocument() const override = 0;
    CogDocument* targetCog() const override { return activeDocument(); }
    QMainWindow& window() override { return *this; }

    void setStatusText(const QString& text) override;
    QString statusText() const;
    bool cautionChecked() const;
    bool onTopChecked() const;
    bool clearOnKeypressChecked() const;

    // Twin procedures.
    void OnTop();
    void NotOnTop();
    void SaveStuff();
    virtual void LoadStuff();
    void AddRecent(const QString& file);
    void UpdateRecent();
    void FlatOpenFile();
    // Reads File into a cog; a quoted path is unquoted in the caller's variable too.
    virtual void OpenFile(QString& file) = 0;
    // The content of File for opening as a cog: only a regular file, and a very large one only
    // when the user agrees. Every failure is reported, naming the file. The file as read goes
    // into disk, for the cog to watch.
    std::optional<BoxText> readCogToOpen(const QString& file, DiskCopy& disk);
    // Puts a read cog into a document; a large one shows its progress, and the windows stay
    // painted meanwhile.
    void loadCog(CogDocument& document, const BoxText& content, const QString& file);
    // Writes a cog's file; a large one on a thread of its own, its progress shown meanwhile.
    bool writeCog(const QString& file, const QByteArray& bytes);
    // The dialog that tells of a long load or write, modal to this window.
    std::unique_ptr<QProgressDialog> longWorkProgress(const QString& text, int maximum);
    // Opens the text a dead instance left as a modified cog of its file (untitled when it has none).
    virtual CogDocument* openRecovered(const RecoveryRecord& record) = 0;
    // Writes the cog's text to File; true when the file holds it.
    bool SaveFile(const QString& file, CogDocument& document);
    // Save As with the dialog, proposing File when it is not empty; true when the cog was saved.
    bool FlatSaveFile(CogDocument& document, const QString& file);

    // The file commands on one cog, the same in both windows but for the window's FileRules.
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

    // Watches the file the document's disk copy names (none when it names none), for changes by
    // other programs; call after each change of the disk copy.
    void watchDisk(CogDocument& document);
    // Compares the cog's file with what the cog knows and acts: a changed file replaces an
    // unchanged cog (the caret keeping its line), and for a modified cog the user chooses; a
    // file gone makes the cog modified. true when the cog's text was replaced by the file's.
    bool checkDisk(CogDocument& document);

    // Applies the Editor settings (colouring, line numbers, call-tips, completion) to every cog
    // text box of the window at once.
    void applyEditorSettings();

    // Zoom: every cog text box of the window shows the text at one zoom, the stored font size
    // enlarged or reduced by so many points; a box zoomed by itself (Ctrl+wheel) sets it for all.
    // It lasts as long as the window and is never stored.
    void followZoom(CogTextEdit& box);
    void setCogZoom(int level);

    // Shows a tool window owned by this window, keeping the always-on-top state around it.
    void showToolWindow(QWidget* window) override;
    // The file's cog, opened when it is not the active one (the Classic window asks first about a
    // modified cog), with that part selected and the focus in its text.
    CogDocument* openCogAt(const QString& file, qsizetype start, qsizetype length) override;
    // Shows the tool window of that class, made now with this window as its owner when it is not
    // loaded: a menu command that opens a tool window is a table row naming this.
    template <typename Tool>
    void showTool()
    {
        showToolWindow(toolWindows().tool<Tool>(this));
    }
    Forms& toolWindows() const;

    // One of the window's menus; nullptr for a menu the window does not have.
    QMenu* menu(MenuTable::Menu menu) const
    {
        return menu == MenuTable::Menu::None ? nullptr : menus_.at(std::size_t(menu));
    }

    QMenu* mnuFileRecent = nullptr;
    QVector<QAction*> mnuFileRecentFile;
    QAction* mnuHelpCaution = nullptr;
    QAction* mnuHelpOnTop = nullptr;
    QAction* mnuSBPopupClear = nullptr;

public slots:
    void mnuHelpOnTop_Click();
    void mnuSBPopupHistory_Click();
    void mnuFileRecentFile_Click(int index);
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditCopyAll_Click();
    void mnuCogPopupUndo_Click();
    void mnuCogPopupCut_Click();
    void mnuCogPopupCopy_Click();
    void mnuCogPopupPaste_Click();
    void mnuCogPopupDelete_Click();
    void mnuCogPopupSelect_Click();
    // Selection start 0, length the whole text; the focus stays where it is.
    void selectWholeCog();
    void mnuEditFind_Click();
    // The last search again, forward or backward from the selection; the Find window when there
    // was none.
    void mnuEditFindNext_Click();
    void mnuEditFindPrevious_Click();
    void mnuEditGoto_Click();
    void mnuEditZoomIn_Click();
    void mnuEditZoomOut_Click();
    void mnuEditZoomReset_Click();
    void mnuToolsVerify_Click();
    void mnuToolsParsec_Click();
    void mnuToolsCheck_Click();
    void mnuToolsVerb_Click();
    void mnuToolsSymbol_Click();
    void mnuToolsHex_Click();
    void mnuToolsOptions_Click();
    void mnuToolsJK_Click();
    void mnuHelpVerb_Click();

protected:
    // Makes the window's menus from the menu table and connects each item to its member.
    template <class Window>
    void installMenus(Window& window)
    {
        for (const MenuTable::Item<Window>& item : MenuTable::items<Window>()) {
            QAction* action = addMenuItem(item.place);
            if (item.run)
                connect(action, &QAction::triggered, &window, item.run);
            if (item.keep)
                window.*item.keep = action;
        }
    }
    // Enables the items of the menu bar that need a cog when the frame has cog windows.
    void enableForCogs(int cogWindows);
    // Shows the items of a pop-up menu that the number of open cog windows calls for.
    void showForCogs(MenuTable::Menu popup, int cogWindows);
    // After the document was saved under a new name.
    virtual void markSavedAs(CogDocument& document, const QString& file) = 0;
    // Refreshes the caption of the window that shows the document.
    virtual void refreshCaption(CogDocument& document) = 0;
    // The program ends with this window: every tool window, shown or hidden, is closed (so each
    // saves its placement).
    void closeOtherWindows();
    // Saves what the settings ask to be saved before the game starts.
    virtual void saveBeforeGame() = 0;
    // Classic window: asks whether to save a modified cog before its text is replaced.
    virtual bool mayReplaceCog() { return true; }
    void popupCogMenu(const QPoint& globalPosition);

private:
    // Puts one item of the menu table into its menu: a menu, an action, a separator or the Recent
    // items; returns its action.
    QAction* addMenuItem(const MenuTable::Place& place);
    QAction* makeAction(const QString& name, const QString& caption, const QKeySequence& shortcut = {});
    void buildRecentMenu(QMenu* fileMenu, const QString& caption);
    void buildStatusBar();
    void setStaysOnTop(bool on);
    void repeatSearch(Search::Direction direction);
    // Where Open and Save As start: the active cog's folder, else the folder last chosen.
    QString dialogFolder() const;
    void fileChangedOnDisk(const QString& path);
    bool reloadFromDisk(CogDocument& document, const DiskCopy::Look& look);

    ProgramServices& program_;
    Style style_;
    QLabel* statusText_ = nullptr;
    int cogZoom_ = 0;
    QString lastDialogFolder_;
    std::array<QMenu*, MenuTable::MenuCount> menus_{};
    // The items whose state follows the number of open cog windows.
    struct CogDependent {
        QAction* action;
        MenuTable::Menu in;
        MenuTable::Needs needs;
    };
    QVector<CogDependent> cogDependent_;
    FileWatch fileWatch_;
    // The file each open cog watches.
    QHash<CogDocument*, QString> watchedFiles_;
    // The file the program is writing itself: its notifications are the program's own.
    QString writingFile_;
    // A question about a change on disk is open: notifications meanwhile wait for the answer.
    bool checkingDisk_ = false;
};
