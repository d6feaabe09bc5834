#pragma once

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Mirlet Prefs": every preference of the settings store in five tabs. The controls are the
// working copy of the settings between loading them at opening and saving them with Apply or Ok;
// what applies at once (the frame title, the Editor settings) follows the preferences' change signal.
class frmOptions : public ToolWindow {
    Q_OBJECT
public:
    // The Options dialog has no owner.
    frmOptions(const ToolContext& context, QWidget* owner);

    QTabWidget* tabOptions;

    // General
    QLabel* lblView;
    QGroupBox* frameView;
    QRadioButton* radMDI;
    QRadioButton* radClassic;
    QGroupBox* frameShowErrors;
    QRadioButton* radNoErrors;
    QRadioButton* radErrorMessageBox;
    QRadioButton* radErrorStatusBar;
    QGroupBox* frameErrors;
    QRadioButton* radSoft;
    QRadioButton* radHard;

    // MDI
    QLabel* lblMDITitle;
    QLineEdit* txtMDITitle;
    QLabel* lblTrim;
    QLineEdit* txtTrim;
    QLabel* lblMDICutoff;
    QGroupBox* frameMDIStartup;
    QRadioButton* radMDINewCog;
    QRadioButton* radMDINothing;
    QGroupBox* frameMDINew;
    QRadioButton* radMDIBlank;
    QRadioButton* radMDIPreset;
    QGroupBox* frameMDIJK;
    QRadioButton* radMDINoSave;
    QRadioButton* radMDISaveCurrent;
    QRadioButton* radMDISaveAll;
    QCheckBox* chkMulti;

    // Classic
    QLabel* lblClassicTrim;
    QLineEdit* txtClassicTrim;
    QLabel* lblClassicCutoff;
    QGroupBox* frameClassicStartup;
    QRadioButton* radClassicNewCog;
    QRadioButton* radClassicNothing;
    QGroupBox* frameClassicNew;
    QRadioButton* radClassicBlank;
    QRadioButton* radClassicPreset;
    QGroupBox* frameClassicJK;
    QRadioButton* radClassicNoSave;
    QRadioButton* radClassicSaveCog;

    // Misc
    QLabel* lblPreset;
    QLineEdit* txtPreset;
    QPushButton* cmdPreset;
    QLabel* lblJK;
    QLineEdit* txtJK;
    QPushButton* cmdJK;
    QLabel* lblParsec;
    QLineEdit* txtParsec;
    QPushButton* cmdParsec;

    // Editor
    QCheckBox* chkHighlight;
    QCheckBox* chkLineNumbers;
    QCheckBox* chkCallTips;
    QCheckBox* chkCompletion;
    QCheckBox* chkLiveCheck;
    QCheckBox* chkReopenSession;
    QComboBox* cboCheckGame;

    QPushButton* cmdApply;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

public slots:
    void cmdApply_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdPreset_Click();
    void cmdJK_Click();
    void cmdParsec_Click();

private:
    QWidget* buildGeneralTab();
    QWidget* buildMDITab();
    QWidget* buildClassicTab();
    QWidget* buildMiscTab();
    QWidget* buildEditorTab();
    // Fills the controls from the store; a failing read ends it with the error shown.
    void loadSettings();
    // Writes the controls to the store; false when a step failed (the error is shown, the keys
    // before it are written).
    bool saveSettings();
    void chooseFile(QLineEdit* box, const QString& title, const QString& filter);

    Preferences& preferences_;
    Prompter& prompter_;
    Status& status_;
};
