#pragma once

#include "core/Search.h"
#include "core/VerbLookup.h"
#include "toolwindows/ToolHost.h"
#include "windows/DiskWatch.h"
#include "windows/FileCommands.h"
#include "windows/Forms.h"
#include "windows/MenuTable.h"
#include "windows/WindowMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QVector>

class CogDocument;
class CogTextEdit;
class FindWindow;
class ProgramServices;
class QLabel;
class QMenu;
struct RecoveryRecord;

// What the Classic window and the MDI frame share: the status bar and its pop-up, the Caution,
// On Top and Clear on keypress states, the Recent menu, the file commands and the watching of the
// cogs' files, the edit commands on the active cog, and showing tool windows. Where the two
// windows differ, each says so by overriding the virtual members below, and in no other way.
class MainWindow : public QMainWindow, public ToolHost, public FileWindow {
    Q_OBJECT
public:
    explicit MainWindow(ProgramServices& program);

    ProgramServices& program() const { return program_; }

    // The cog the window's commands act on; nullptr when the frame has no cog window open.
    CogDocument* activeDocument() const override = 0;
    CogDocument* targetCog() const override { return activeDocument(); }
    QMainWindow& window() override { return *this; }
    QWidget& dialogParent() override { return *this; }

    void setStatusText(const QString& text) override;
    QString statusText() const;
    QString statusLine() const override { return statusText(); }
    bool cautionChecked() const override;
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
    // Opens the text a dead instance left as a modified cog of its file (untitled when it has none).
    virtual CogDocument* openRecovered(const RecoveryRecord& record) = 0;
    // Whether the window holds one cog only (the Classic window), so that what a dead instance left
    // is offered one cog at a time.
    virtual bool holdsOneCog() const = 0;

    // Open, Save, Save As, Revert and the question before a modified cog goes, by this window's
    // rules; and the watch on the files of its cogs.
    FileCommands& files() { return files_; }
    DiskWatch& diskWatch() { return diskWatch_; }

    // Applies the Editor settings (colouring, line numbers, call-tips, completion) to every cog
    // text box of the window at once.
    void applyEditorSettings();

    // Zoom: every cog text box of the window shows the text at one zoom, the stored font size
    // enlarged or reduced by so many points; a box zoomed by itself (Ctrl+wheel) sets it for all.
    // It lasts as long as the window and is never stored.
    void followZoom(CogTextEdit& box);
    void setCogZoom(int level);

    // Shows a tool window owned by this window, keeping the always-on-top state around it; one
    // without a place of its own opens beside the text.
    void showToolWindow(QWidget* window) override;
    // Where the active cog's text is on the screen (the window's inside when it has no cog).
    QRect textOnScreen() const;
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
    QMenu* menu(MenuTable::Menu menu) const { return menus_->menu(menu); }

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
            QAction* action = menus_->add(item.place);
            if (item.run)
                connect(action, &QAction::triggered, &window, item.run);
            if (item.keep)
                window.*item.keep = action;
        }
        keepRecentItems();
    }
    WindowMenus& menus() const { return *menus_; }
    // The program ends with this window: every tool window, shown or hidden, is closed (so each
    // saves its placement).
    void closeOtherWindows();
    void popupCogMenu(const QPoint& globalPosition);

    // Where the two windows differ.
    // Stores the On Top state under this window's own key.
    virtual void storeOnTop(bool on) = 0;
    // Find / Replace for this window, made now when it is not loaded.
    virtual FindWindow* findWindow() = 0;
    // How Verify words what it finds.
    virtual VerbLookup::Window verifyWording() const = 0;
    // Saves what the settings ask to be saved before the game starts.
    virtual void saveBeforeGame() = 0;
    // Classic window: asks whether to save a modified cog before its text is replaced.
    virtual bool mayReplaceCog() { return true; }

private:
    void keepRecentItems();
    void buildStatusBar();
    void setStaysOnTop(bool on);
    void repeatSearch(Search::Direction direction);

    ProgramServices& program_;
    QLabel* statusText_ = nullptr;
    int cogZoom_ = 0;
    WindowMenus* menus_;
    DiskWatch diskWatch_;
    FileCommands files_;
};
