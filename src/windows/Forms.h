#pragma once

#include <QPointer>
#include <QString>

class CogDocument;
class MainWindow;
class Program;
class frmHistory;
class frmMain;
class mdiMain;

// The program-wide instance of every window: made on first use, forgotten when it closes. Tool
// windows are owned by the main window that first needs them.
class Forms {
public:
    explicit Forms(Program& program) : program_(program) {}
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    void setFrame(mdiMain* frame);
    void setClassic(frmMain* classic);
    mdiMain* frame() const;
    frmMain* classic() const;

    // The main window a tool window or a status message addresses: exactly "MDI" means the frame,
    // anything else the Classic window. When that window is not running, the one that runs.
    MainWindow* mainWindowFor(const QString& viewStyle) const;
    // The same, by the ViewStyle stored now.
    MainWindow* targetMainWindow() const;
    MainWindow* statusTarget() const { return targetMainWindow(); }
    // The cog a tool window writes into: the frame's active cog window or the Classic window's
    // cog, by ViewStyle; nullptr when the frame has no cog window open.
    CogDocument* targetCog() const;

    // The Message History, loaded hidden when it is not loaded.
    frmHistory* history(MainWindow* owner);
    frmHistory* loadedHistory() const;

private:
    Program& program_;
    QPointer<mdiMain> frame_;
    QPointer<frmMain> classic_;
    QPointer<frmHistory> history_;
};
