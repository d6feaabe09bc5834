#pragma once

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"

#include <QPointer>

#include <optional>

class frmSelector;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Hex calculator": converts between hexadecimal and decimal, adds and subtracts hexadecimal
// values in signed 32-bit arithmetic, copies the result and opens the flag picker. Never touches
// a cog. "Close" only hides it, so its fields wait for the next opening.
class frmHex : public ToolWindow {
    Q_OBJECT
public:
    frmHex(const ToolContext& context, QWidget* owner);

    // Shows Hex in the result box as it stands.
    void Printhex(const QString& hex);
    // Shows hexadecimal digits (without prefix) in decimal, or "Error." when they cannot be read.
    void PrintDec(const QString& hex);

    QGroupBox* frameHexDec;
    QLineEdit* txtHexDec;
    QPushButton* cmdHexDec;
    QGroupBox* frameDecHex;
    QLineEdit* txtDecHex;
    QPushButton* cmdDecHex;
    QGroupBox* frameMaths;
    QLabel* lblHexOne;
    QLineEdit* txtHexOne;
    QLabel* lblHexTwo;
    QLineEdit* txtHexTwo;
    QPushButton* cmdHexAdd;
    QPushButton* cmdHexSub;
    QLabel* lblOutput;
    QRadioButton* radHex;
    QRadioButton* radDec;
    QLabel* lblResult;
    QLineEdit* txtResult;
    QPushButton* cmdCopy;
    QPushButton* cmdSelector;
    QPushButton* cmdClose;

public slots:
    void cmdHexDec_Click();
    void cmdDecHex_Click();
    void cmdHexAdd_Click();
    void cmdHexSub_Click();
    void cmdCopy_Click();
    void cmdSelector_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showResult(const std::optional<QString>& result);
    void maths(bool subtract);

    ToolContext context_;
    QPointer<frmSelector> selector_;
};
