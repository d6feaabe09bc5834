#pragma once

#include "core/Preferences.h"

#include <QPointer>
#include <QString>

class CogDocument;
class FindWindow;
class MainWindow;
class Program;
class QWidget;
class frmAdd;
class frmCheck;
class frmHex;
class frmHistory;
class frmMain;
class frmOptions;
class frmSelector;
class frmSymbol;
class frmVerbs;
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

    // The main window a tool window or a status message addresses: the MDI view style means the
    // frame, anything else (unset included) the Classic window. When that window is not running,
    // the one that runs.
    MainWindow* mainWindowFor(Preferences::ViewStyle viewStyle) const;
    // The same, by the ViewStyle stored now.
    MainWindow* targetMainWindow() const;
    MainWindow* statusTarget() const { return targetMainWindow(); }
    // The cog a tool window writes into: the frame's active cog window or the Classic window's
    // cog, by ViewStyle; nullptr when the frame has no cog window open.
    CogDocument* targetCog() const;

    // The Message History, loaded hidden when it is not loaded.
    frmHistory* history(MainWindow* owner);
    frmHistory* loadedHistory() const;

    // Each tool window, made on first use with its owner.
    frmVerbs* verbs(QWidget* owner);
    frmVerbs* loadedVerbs() const;
    frmAdd* add(QWidget* owner);
    frmSymbol* symbol(QWidget* owner);
    frmHex* hex(QWidget* owner);
    frmHex* loadedHex() const;
    frmSelector* selector(QWidget* owner);
    // Find / Replace: frmFind for the frame, frmClassicFind for the Classic window.
    FindWindow* find(MainWindow& owner);
    FindWindow* loadedFind() const;
    frmCheck* check(QWidget* owner);
    // The Options dialog has no owner.
    frmOptions* options();
    frmOptions* loadedOptions() const;

private:
    Program& program_;
    QPointer<mdiMain> frame_;
    QPointer<frmMain> classic_;
    QPointer<frmHistory> history_;
    QPointer<frmVerbs> verbs_;
    QPointer<frmAdd> add_;
    QPointer<frmSymbol> symbol_;
    QPointer<frmHex> hex_;
    QPointer<frmSelector> selector_;
    QPointer<FindWindow> find_;
    QPointer<frmOptions> options_;
    QPointer<frmCheck> check_;
};
