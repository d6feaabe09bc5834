/*
 * Builds one symbol declaration line from the fields (type, name, array index, value, link ID,
 * mask, local). It keeps the line in SymbolLine_ and mirrors it in a read-only box. Every field
 * edit runs BuildLine, so SymbolLine_ always matches the fields when Add is pressed. Add remembers
 * new combo texts, writes the line and a newline at the target cog's caret, and then steps the
 * ticked counters. Stepping rewrites a counter, which rebuilds the line for the next Add. A failed
 * write or step resets both counters to 0.
 */
#include "toolwindows/frmSymbol.h"

#include "services/Widgets.h"

#include "toolwindows/ToolHosts.h"

#include "core/SymbolLine.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Limits what the user types, not what the program writes: QLineEdit's own maximum length would
// cut a stepped counter (999 becoming 1000) back to its first digits.
class TypedLengthLimit : public QValidator {
public:
    TypedLengthLimit(int limit, QObject* parent)
        : QValidator(parent)
        , limit_(limit)
    {
    }
    // An empty or short enough text is Acceptable. A keystroke or paste that would exceed the
    // limit is rejected outright, and the cursor position is ignored.
    State validate(QString& input, int&) const override { return input.size() <= limit_ ? Acceptable : Invalid; }

private:
    int limit_;
};

QComboBox* comboBox(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Text as typed: the completer an editable box comes with would complete and case-fold it.
    box->setCompleter(nullptr);
    // "Add!" grows the lists itself; Enter must not.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    // Clears the edit text after filling the list, so the box starts blank instead of showing its
    // first item.
    box->setEditText(QString());
    return box;
}

}

frmSymbol::frmSymbol(const ToolContext& context, QWidget* owner)
    : ToolWindow(QStringLiteral("frmSymbol"), context.settings, owner)
    , context_(context)
{
    setWindowTitle(QStringLiteral("Symbol Builder"));

    frameSymbol = new QGroupBox(this);
    frameSymbol->setObjectName(QStringLiteral("frameSymbol"));

    lblType = label(QStringLiteral("lblType"), QStringLiteral("Symbol type:"), frameSymbol);
    cmbSymbol = comboBox(QStringLiteral("cmbSymbol"),
        {QStringLiteral("ai"), QStringLiteral("cog"), QStringLiteral("flex"), QStringLiteral("float"),
            QStringLiteral("int"), QStringLiteral("keyframe"), QStringLiteral("material"), QStringLiteral("model"),
            QStringLiteral("sector"), QStringLiteral("sound"), QStringLiteral("surface"), QStringLiteral("template"),
            QStringLiteral("thing"), QStringLiteral("vector")},
        frameSymbol);
    lblName = label(QStringLiteral("lblName"), QStringLiteral("Symbol name:"), frameSymbol);
    txtSymbol = inputBox(QStringLiteral("txtSymbol"), frameSymbol);
    lblArray = label(QStringLiteral("lblArray"), QStringLiteral("Array:"), frameSymbol);
    txtInt = inputBox(QStringLiteral("txtInt"), frameSymbol);
    txtInt->setValidator(new TypedLengthLimit(3, txtInt));
    chkIncrement = checkBox(QStringLiteral("chkIncrement"), QStringLiteral("Auto increment?"), frameSymbol);
    lblValue = label(QStringLiteral("lblValue"), QStringLiteral("Value:"), frameSymbol);
    cmbValue = comboBox(QStringLiteral("cmbValue"), {QStringLiteral("(0/0/0)")}, frameSymbol);
    chkLocal = checkBox(QStringLiteral("chkLocal"), QStringLiteral("Local?"), frameSymbol);
    lblID = label(QStringLiteral("lblID"), QStringLiteral("LinkID:"), frameSymbol);
    txtID = inputBox(QStringLiteral("txtID"), frameSymbol);
    txtID->setValidator(new TypedLengthLimit(8, txtID));
    chkIncrement2 = checkBox(QStringLiteral("chkIncrement2"), QStringLiteral("Auto increment?"), frameSymbol);
    lblMask = label(QStringLiteral("lblMask"), QStringLiteral("Mask:"), frameSymbol);
    cmbMask = comboBox(QStringLiteral("cmbMask"), {QStringLiteral("0x448")}, frameSymbol);
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("Add!"), frameSymbol);
    setDefaultButton(cmdAdd);
    txtOutput = inputBox(QStringLiteral("txtOutput"), frameSymbol);
    txtOutput->setReadOnly(true);
    cmdReset = button(QStringLiteral("cmdReset"), QStringLiteral("Reset"), frameSymbol);

    auto* fields = new QGridLayout;
    fields->addWidget(lblType, 0, 0);
    fields->addWidget(cmbSymbol, 0, 1);
    fields->addWidget(lblName, 0, 2);
    fields->addWidget(txtSymbol, 0, 3);
    fields->addWidget(lblArray, 1, 0);
    fields->addWidget(txtInt, 1, 1);
    fields->addWidget(chkIncrement, 1, 2, 1, 2);
    fields->addWidget(lblValue, 2, 0);
    fields->addWidget(cmbValue, 2, 1);
    fields->addWidget(chkLocal, 2, 2, 1, 2);
    fields->addWidget(lblID, 3, 0);
    fields->addWidget(txtID, 3, 1);
    fields->addWidget(chkIncrement2, 3, 2, 1, 2);
    fields->addWidget(lblMask, 4, 0);
    fields->addWidget(cmbMask, 4, 1);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    auto* result = new QHBoxLayout;
    result->addWidget(cmdAdd);
    result->addWidget(txtOutput, 1);
    result->addWidget(cmdReset);
    auto* frameLayout = new QVBoxLayout(frameSymbol);
    frameLayout->addLayout(fields);
    frameLayout->addLayout(result);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameSymbol);
    resize(480, 220);

    // Tab moves through the grid row by row, left to right, then across the result row.
    QWidget::setTabOrder(cmbSymbol, txtSymbol);
    QWidget::setTabOrder(txtSymbol, txtInt);
    QWidget::setTabOrder(txtInt, chkIncrement);
    QWidget::setTabOrder(chkIncrement, cmbValue);
    QWidget::setTabOrder(cmbValue, chkLocal);
    QWidget::setTabOrder(chkLocal, txtID);
    QWidget::setTabOrder(txtID, chkIncrement2);
    QWidget::setTabOrder(chkIncrement2, cmbMask);
    QWidget::setTabOrder(cmbMask, cmdAdd);
    QWidget::setTabOrder(cmdAdd, txtOutput);
    QWidget::setTabOrder(txtOutput, cmdReset);

    // Any change to a field, or to the Local box, rebuilds the line.
    for (QComboBox* box : {cmbSymbol, cmbMask, cmbValue})
        connect(box, &QComboBox::editTextChanged, this, &frmSymbol::BuildLine);
    for (QLineEdit* box : {txtSymbol, txtInt, txtID})
        connect(box, &QLineEdit::textChanged, this, &frmSymbol::BuildLine);
    connect(chkLocal, &QCheckBox::toggled, this, &frmSymbol::BuildLine);
    // Ticking or unticking an increment box seeds an empty counter with 0 before rebuilding.
    connect(chkIncrement, &QCheckBox::toggled, this, [this] { counterToggled(txtInt); });
    connect(chkIncrement2, &QCheckBox::toggled, this, [this] { counterToggled(txtID); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmSymbol::cmdAdd_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmSymbol::cmdReset_Click);

    BuildLine();
    restorePlacement();
}

void frmSymbol::BuildLine()
{
    // Emptied first, so AddText leaves exactly one built line in SymbolLine_ rather than adding to
    // the previous one.
    SymbolLine_.clear();
    SymbolLine::Fields fields;
    fields.type = cmbSymbol->currentText();
    fields.name = txtSymbol->text();
    fields.arrayIndex = txtInt->text();
    fields.value = cmbValue->currentText();
    fields.linkId = txtID->text();
    fields.mask = cmbMask->currentText();
    fields.local = chkLocal->isChecked();
    AddText(SymbolLine::build(fields));
    txtOutput->setText(SymbolLine_);
}

void frmSymbol::AddText(const QString& text)
{
    SymbolLine_ += text;
}

void frmSymbol::counterToggled(QLineEdit* counter)
{
    if (counter->text().isEmpty())
        counter->setText(QStringLiteral("0"));
    BuildLine();
}

// Returns false, writing nothing, when there is no target cog. The added newline puts successive
// lines one below another.
bool frmSymbol::Output(const QString& symbol)
{
    CogDocument* cog = context_.hosts.targetCog();
    if (!cog)
        return false;
    cog->text().replaceSelection(symbol + QLatin1Char('\n'));
    return true;
}

void frmSymbol::rememberText(QComboBox* box)
{
    const QString text = box->currentText();
    // Skips empty text and text already listed. The match is exact and case-sensitive, so "Int"
    // and "int" are both kept.
    if (text.isEmpty() || box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    box->addItem(text);
}

bool frmSymbol::step(QLineEdit* counter)
{
    // On nullopt the counter keeps its text and the caller resets both counters. Otherwise setText
    // fires textChanged, which rebuilds the line with the new value.
    const std::optional<QString> next = SymbolLine::stepped(counter->text());
    if (!next)
        return false;
    counter->setText(*next);
    return true;
}

void frmSymbol::cmdAdd_Click()
{
    for (QComboBox* box : {cmbSymbol, cmbMask, cmbValue})
        rememberText(box);
    // Short-circuits in order: a failed write steps no counter, and a failed array step skips the
    // link ID step. For example, with the array box ticked and txtInt at 5, the cog gets the line
    // with 5, and txtInt then shows the next value from SymbolLine::stepped.
    const bool done = Output(SymbolLine_) && (!chkIncrement->isChecked() || step(txtInt))
        && (!chkIncrement2->isChecked() || step(txtID));
    // A line that could not be written, or a counter that cannot step, starts both series over.
    if (!done) {
        // Runs even when neither increment box is ticked, for example when there is no target cog.
        txtInt->setText(QStringLiteral("0"));
        txtID->setText(QStringLiteral("0"));
    }
}

void frmSymbol::cmdReset_Click()
{
    cmbSymbol->setEditText(QString());
    // The increment boxes are unticked before the counters are cleared, because unticking an empty
    // counter would write 0 into it; in this order both counters end empty. Remembered combo items
    // and the Local box are kept.
    chkIncrement->setChecked(false);
    chkIncrement2->setChecked(false);
    txtSymbol->clear();
    cmbValue->setEditText(QString());
    txtInt->clear();
    txtID->clear();
    cmbMask->setEditText(QString());
    cmbSymbol->setFocus();
}
