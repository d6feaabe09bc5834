#pragma once

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Symbol Builder": assembles one line of a symbols section from its fields, shows it as it is
// built, and on "Add!" writes it into the cog the stored ViewStyle names, stepping the array index
// and the LinkID when asked so that a run of numbered symbols takes one press each.
class frmSymbol : public ToolWindow {
    Q_OBJECT
public:
    frmSymbol(const ToolContext& context, QWidget* owner);

    // Writes Symbol and a line break over the target cog's selection; false when no cog is open.
    bool Output(const QString& symbol);
    // The line "Add!" inserts.
    QString symbolLine() const { return SymbolLine_; }

    QGroupBox* frameSymbol;
    QLabel* lblType;
    QComboBox* cmbSymbol;
    QLabel* lblName;
    QLineEdit* txtSymbol;
    QLabel* lblArray;
    QLineEdit* txtInt;
    QCheckBox* chkIncrement;
    QLabel* lblValue;
    QComboBox* cmbValue;
    QCheckBox* chkLocal;
    QLabel* lblID;
    QLineEdit* txtID;
    QCheckBox* chkIncrement2;
    QLabel* lblMask;
    QComboBox* cmbMask;
    QPushButton* cmdAdd;
    QLineEdit* txtOutput;
    QPushButton* cmdReset;

public slots:
    void cmdAdd_Click();
    void cmdReset_Click();

private:
    void BuildLine();
    void AddText(const QString& text);
    // A checked counter box is never left empty: it starts from "0".
    void counterToggled(QLineEdit* counter);
    // False when the counter cannot step (not a number, or at 32767).
    static bool step(QLineEdit* counter);
    static void rememberText(QComboBox* box);

    ToolContext context_;
    QString SymbolLine_;
};
