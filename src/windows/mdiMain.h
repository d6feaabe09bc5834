#pragma once

#include "core/Preferences.h"
#include "windows/MainWindow.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <optional>

class QMdiArea;
class QMdiSubWindow;
class frmCog;

// The MDI frame: any number of cog windows in one window.
class mdiMain : public MainWindow {
    Q_OBJECT
public:
    // Loads the frame: placement, menu states, caption, the Recent menu, then the command-line
    // cog or the start-up preference.
    explicit mdiMain(ProgramServices& program);
    ~mdiMain() override;

    CogDocument* activeDocument() const override;
    frmCog* activeCog() const;
    QList<frmCog*> cogWindows() const;
    QList<CogDocument*> openCogs() const override;

    // Opens the file in a new cog window, or brings forward the window that has it open already.
    void OpenFile(QString& file) override;
    // The cog window that has this file open (the same file through a link or another path
    // too), or nullptr.
    frmCog* cogWindowOf(const QString& file) const;
    CogDocument* otherCogOf(const QString& file, const CogDocument& besides) const override;
    bool closeCogWindow(CogDocument& cog) override;
    CogDocument* openRecovered(const RecoveryRecord& record) override;
    bool holdsOneCog() const override { return false; }
    // Recounts the cog windows (less the one closing) and enables the commands that need one.
    void UpdateChildren(bool closing);
    int GetNumChildren() const { return childCount_; }
    void LoadStuff() override;
    // Opens every dropped file in a new cog window and adds it to the recent list.
    void DaD(const QStringList& paths);
    // A second start handed over its command line: come to the front and open it.
    void receiveHandOff(const QString& commandLine);
    void clearStatusOnKeypress();
    void popupCogMenuAt(const QPoint& globalPosition);

    QMdiArea* mdiArea;
    QMenu* mnuMDIPopup = nullptr;

public slots:
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileOpenDirect_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileRevert_Click();
    void mnuFileExit_Click();
    void mnuEditRodazar_Click();
    void mnuEditFloat_Click();
    void mnuWindowCascade_Click();
    void mnuWindowTileH_Click();
    void mnuWindowTileV_Click();
    void mnuWindowArrange_Click();
    void mnuMDIPopupClose_Click();
    void mnuMDIPopupCloseAll_Click();
    void mnuHelpMDIColor_Click();
    void mnuCogPopupAppearanceColor_Click();
    void mnuCogPopupAppearanceFont_Click();
    void mnuCogPopupAppearanceFontColor_Click();

    const FileRules& fileRules() const override { return FileRules::frame(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void storeOnTop(bool on) override;
    FindWindow* findWindow() override;
    VerbLookup::Window verifyWording() const override { return VerbLookup::Window::Frame; }
    void saveBeforeGame() override;

private:
    frmCog* addCogWindow(const QString& displayName);
    // Opens the cogs the last session left, each at its caret's line; true when any opened.
    bool reopenLastSession();
    // The cogs with a file, the one active last at the end; less the one closing, if any.
    QList<Preferences::SessionCog> openSession(const frmCog* closing = nullptr) const;
    // The session is kept stored while the frame runs, so that after a crash the next start
    // reopens what was open: written when a cog opens, closes, gets a file or becomes active
    // (not on every keystroke), when the user chose to reopen sessions.
    void keepSessionCurrent(const frmCog* closing = nullptr);
    void storeSession(const QList<Preferences::SessionCog>& session);
    void bringForward(frmCog& cog);
    // A new cog window gets three quarters of the workspace, one cascade step on from the last
    // new one; before the frame is first shown the workspace has no size yet, so it waits.
    void placeNewCogWindow(QMdiSubWindow* window);
    void placeWaitingCogWindows();
    int cascadeStep() const;
    void fillWindowMenu();
    void popupBackgroundMenu(const QPoint& globalPosition);
    void tile(Qt::Orientation orientation);
    void setBackgroundColour(const QColor& colour);

    int childCount_ = 0;
    // What this frame stored last, so that an unchanged session is not written again.
    std::optional<QList<Preferences::SessionCog>> storedSession_;
    QList<QPointer<QMdiSubWindow>> unplacedCogWindows_;
    QPoint nextNewCogPlace_;
    int untitledCounter_ = 0;
    QMenu* mnuWindow = nullptr;
    // The Window menu's list of cog windows, made anew each time the menu opens.
    QList<QAction*> windowListItems_;
    // The colour and font dialogs start from the last choice.
    QColor dialogColour_ = Qt::white;
    QFont dialogFont_;
};
