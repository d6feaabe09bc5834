#pragma once

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Teh SelectOr", the flag picker: adds up the ticked bits of a 32-bit flag word and, for the
// flag family chosen, says what each bit means in the game. Decode works the other way: it ticks
// the bits of a value typed or pasted into the result box (from a cog, say) and tells which of
// them the family does not name. Insert puts the total at the caret of the target cog.
class frmSelector : public ToolWindow {
    Q_OBJECT
public:
    static constexpr int Bits = 32;

    frmSelector(const ToolContext& context, QWidget* owner);

    // Adds Value to the running total.
    void ad(double value);
    // Shows Value in the result box in the chosen radix.
    void output_print(double value);
    // Shows the descriptions of the family named in the combo box.
    void Update();
    // Empties the 32 description labels.
    void Clear();

    QGroupBox* frameSelect;
    // The check box and the description label of each bit, bit 0 (chkOne, lblOne) first.
    std::array<QCheckBox*, Bits> chk{};
    std::array<QLabel*, Bits> lbl{};
    QComboBox* cmbFlags;
    QPushButton* cmdAdd;
    QLineEdit* txtResult;
    QRadioButton* radHex;
    QRadioButton* radDec;
    QPushButton* cmdReset;
    QPushButton* cmdDecode;
    QPushButton* cmdInsert;
    // What the last Decode or Insert did; the window covers the main window's status bar.
    QLabel* lblDecoded;

public slots:
    void cmdAdd_Click();
    void cmdReset_Click();
    void cmdDecode_Click();
    void cmdInsert_Click();

private:
    void report(const QString& text);
    void roomForReport();

    ToolContext context_;
    double Sum_ = 0;
};
