#pragma once

#include "windows/MainWindow.h"

class CogTextEdit;

// The Classic window: one window that holds one cog.
class frmMain : public MainWindow {
    Q_OBJECT
public:
    // Loads the window: placement, menu states, the Recent menu, then the command-line cog or the
    // start-up preference.
    explicit frmMain(ProgramServices& program);

    CogDocument* activeDocument() const override { return document_; }
    CogDocument& document() const { return *document_; }
    QList<CogDocument*> openCogs() const override { return {document_}; }

    void OpenFile(QString& file) override;
    CogDocument* openRecovered(const RecoveryRecord& record) override;
    bool holdsOneCog() const override { return true; }
    // One cog to the window, and other instances run in processes of their own: no other cog
    // here has a file open, and a change another instance makes to it is heard of by the watch
    // on the cog's file.
    CogDocument* otherCogOf(const QString&, const CogDocument&) const override { return nullptr; }
    bool closeCogWindow(CogDocument&) override { return false; }
    void Line_Check();
    // Save of the Classic cog; true when the cog is now saved.
    bool Save();

    CogTextEdit* txtMain;

public slots:
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileRevert_Click();
    void mnuFileNewInstance_Click();
    void mnuFileExit_Click();

    const FileRules& fileRules() const override { return FileRules::classic(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void storeOnTop(bool on) override;
    FindWindow* findWindow() override;
    VerbLookup::Window verifyWording() const override { return VerbLookup::Window::Classic; }
    void saveBeforeGame() override;
    bool mayReplaceCog() override;

private:
    void textChanged();
    void startNewInstances(const QStringList& paths);

    CogDocument* document_;
};
