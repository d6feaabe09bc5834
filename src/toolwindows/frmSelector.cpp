/*
 * Builds a 32-bit flag word from ticked bits and shows what each bit means in the flag family
 * named in the combo box. The constructor lays out one check box and one description label per
 * bit, sizing each label once for the longest text any family gives that bit. Add sums the ticked
 * bits into Sum_ through ad, and output_print writes the total in the chosen radix. Decode parses
 * the result box back into ticks and then reuses Add, so the box is rewritten in the chosen radix.
 * Insert also runs Add first, then puts the total at the caret of the target cog; report shows the
 * outcome in the window and the status bar.
 */
#include "toolwindows/frmSelector.h"

#include "core/FlagSum.h"
#include "core/FlagTable.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
#include "services/Status.h"
#include "toolwindows/ToolHosts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtAlgorithms>

namespace {

// Placeholder shown in the combo box while no family is chosen; Update compares the edit text
// against it and leaves all labels empty.
const QString NoFamily = QStringLiteral("Select Flags...");

// Each bit's controls are named after its hexadecimal value read as a decimal number.
const char* const BitNames[frmSelector::Bits] = {
    "One",
    "Two",
    "Four",
    "Eight",
    "Ten",
    "Twenty",
    "Forty",
    "Eighty",
    "OneHundred",
    "TwoHundred",
    "FourHundred",
    "EightHundred",
    "OneThousand",
    "TwoThousand",
    "FourThousand",
    "EightThousand",
    "TenThousand",
    "TwentyThousand",
    "FortyThousand",
    "EightyThousand",
    "OneHundredThousand",
    "TwoHundredThousand",
    "FourHundredThousand",
    "EightHundredThousand",
    "OneMillion",
    "TwoMillion",
    "FourMillion",
    "EightMillion",
    "TenMillion",
    "TwentyMillion",
    "FortyMillion",
    "EightyMillion",
};

QString labelName(int bit)
{
    // The label of 0x800000 has always been spelt with a capital H.
    if (bit == 23)
        return QStringLiteral("lblEightHundredTHousand");
    return QStringLiteral("lbl") + QLatin1String(BitNames[bit]);
}

// A description runs to a hundred characters. It wraps, and its label is as tall as the longest
// description of its bit needs at the narrowest width, so no family's text is ever cut off and
// the window keeps one size for every family.
constexpr int DescriptionWidth = 300;

// Returns the wrapped height of the tallest description any family gives this bit, or 0 when no
// family describes it. For example, bit 3 matches every family bit whose value is 8. The
// 10000-pixel height only keeps the bounding rectangle from limiting the measurement.
int tallestDescription(const QLabel& label, int bit)
{
    const quint32 value = quint32(1) << bit;
    int tallest = 0;
    for (const FlagTable::Family& family : FlagTable::instance().families()) {
        for (const FlagTable::Bit& described : family.bits) {
            if (described.value != value)
                continue;
            const QRect wrapped = label.fontMetrics().boundingRect(
                QRect(0, 0, DescriptionWidth, 10000), Qt::TextWordWrap, described.text);
            tallest = qMax(tallest, wrapped.height());
        }
    }
    return tallest;
}

}

frmSelector::frmSelector(const ToolContext& context, QWidget* owner)
    : ToolWindow(QStringLiteral("frmSelector"), context.settings, owner)
    , context_(context)
{
    setWindowTitle(QStringLiteral("Teh SelectOr"));

    frameSelect = new QGroupBox(QStringLiteral("Select..."), this);
    frameSelect->setObjectName(QStringLiteral("frameSelect"));

    // Bits 0x1 to 0x8000 in the left half, 0x10000 to 0x80000000 in the right.
    auto* bits = new QGridLayout;
    // With 32 bits this gives 16 rows. For example, bit 20 lands on row 4, check box in column 2
    // and label in column 3.
    constexpr int Rows = Bits / 2;
    for (int bit = 0; bit < Bits; ++bit) {
        chk[bit] = new QCheckBox(HexMath::prefixedHex(quint32(1) << bit), frameSelect);
        chk[bit]->setObjectName(QStringLiteral("chk") + QLatin1String(BitNames[bit]));
        lbl[bit] = new QLabel(frameSelect);
        lbl[bit]->setObjectName(labelName(bit));
        lbl[bit]->setTextFormat(Qt::PlainText);
        lbl[bit]->setWordWrap(true);
        lbl[bit]->setMinimumWidth(DescriptionWidth);
        lbl[bit]->setMinimumHeight(tallestDescription(*lbl[bit], bit));
        const int column = bit < Rows ? 0 : 2;
        bits->addWidget(chk[bit], bit % Rows, column);
        bits->addWidget(lbl[bit], bit % Rows, column + 1);
    }
    // Only the description columns stretch, so the check boxes keep their natural width.
    bits->setColumnStretch(1, 1);
    bits->setColumnStretch(3, 1);
    chk[3]->setToolTip(QStringLiteral("Decimal equivalent:  8"));

    cmbFlags = new QComboBox(frameSelect);
    cmbFlags->setObjectName(QStringLiteral("cmbFlags"));
    // Editable with NoInsert: the family can be typed, but Enter never adds the typed text as a
    // new item. Every keystroke or selection fires editTextChanged, which runs Update.
    cmbFlags->setEditable(true);
    cmbFlags->setInsertPolicy(QComboBox::NoInsert);
    for (const FlagTable::Family& family : FlagTable::instance().families())
        cmbFlags->addItem(family.name);
    cmbFlags->setEditText(NoFamily);
    cmdAdd = new QPushButton(QStringLiteral("Add"), frameSelect);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    txtResult = new QLineEdit(frameSelect);
    txtResult->setObjectName(QStringLiteral("txtResult"));
    cmdDecode = new QPushButton(QStringLiteral("Decode"), frameSelect);
    cmdDecode->setObjectName(QStringLiteral("cmdDecode"));
    cmdDecode->setToolTip(QStringLiteral("Ticks the bits of the value in the result box: 0x448, or 1096."));
    cmdInsert = new QPushButton(QStringLiteral("Insert"), frameSelect);
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    cmdInsert->setToolTip(QStringLiteral("Adds up the ticked bits and inserts the total at the caret of the cog."));
    lblDecoded = new QLabel(frameSelect);
    lblDecoded->setObjectName(QStringLiteral("lblDecoded"));
    lblDecoded->setTextFormat(Qt::PlainText);
    lblDecoded->setWordWrap(true);
    radHex = new QRadioButton(QStringLiteral("Hex"), frameSelect);
    radHex->setObjectName(QStringLiteral("radHex"));
    radHex->setChecked(true);
    radDec = new QRadioButton(QStringLiteral("Dec"), frameSelect);
    radDec->setObjectName(QStringLiteral("radDec"));
    cmdReset = new QPushButton(QStringLiteral("Reset"), frameSelect);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(cmbFlags, 1);
    controls->addWidget(cmdAdd);
    controls->addWidget(txtResult, 1);
    controls->addWidget(cmdDecode);
    controls->addWidget(cmdInsert);
    controls->addWidget(radHex);
    controls->addWidget(radDec);
    controls->addWidget(cmdReset);
    auto* frameLayout = new QVBoxLayout(frameSelect);
    frameLayout->addLayout(bits);
    frameLayout->addLayout(controls);
    frameLayout->addWidget(lblDecoded);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameSelect);

    connect(cmdAdd, &QPushButton::clicked, this, &frmSelector::cmdAdd_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmSelector::cmdReset_Click);
    connect(cmdDecode, &QPushButton::clicked, this, &frmSelector::cmdDecode_Click);
    // Enter in the result box decodes, just like the Decode button.
    connect(txtResult, &QLineEdit::returnPressed, this, &frmSelector::cmdDecode_Click);
    connect(cmdInsert, &QPushButton::clicked, this, &frmSelector::cmdInsert_Click);
    connect(cmbFlags, &QComboBox::editTextChanged, this, &frmSelector::Update);

    // Starts with empty descriptions, matching the placeholder set before Update was connected.
    Clear();
    restorePlacement();
}

void frmSelector::ad(double value)
{
    Sum_ += value;
}

void frmSelector::output_print(double value)
{
    const HexMath::Radix radix = radHex->isChecked() ? HexMath::Radix::Hex : HexMath::Radix::Dec;
    // When FlagSum::text gives no text for the value, the box shows Texts::NumberTooLarge instead.
    txtResult->setText(FlagSum::text(value, radix).value_or(Texts::NumberTooLarge));
}

void frmSelector::Clear()
{
    for (QLabel* label : lbl)
        label->clear();
}

void frmSelector::Update()
{
    Clear();
    const QString name = cmbFlags->currentText();
    if (name == NoFamily)
        return;
    const FlagTable::Family* family = FlagTable::instance().family(name);
    if (!family)
        return;
    // Each described value is a single bit, and its trailing zero count is its index. For example,
    // 0x40 fills lbl[6].
    for (const FlagTable::Bit& bit : family->bits)
        lbl[qCountTrailingZeroBits(bit.value)]->setText(bit.text);
}

// Sum_ is reset to 0 first, so pressing Add repeatedly recomputes the total instead of
// accumulating. For example, ticking 0x8, 0x40 and 0x400 gives 1096, shown as 0x448 when Hex is
// chosen. The old report is cleared so it does not describe a previous value.
void frmSelector::cmdAdd_Click()
{
    lblDecoded->clear();
    Sum_ = 0;
    for (int bit = 0; bit < Bits; ++bit) {
        if (chk[bit]->isChecked())
            ad(FlagSum::bitValue(bit));
    }
    output_print(Sum_);
}

// Leaves the chosen family, its descriptions and Sum_ as they are.
void frmSelector::cmdReset_Click()
{
    for (QCheckBox* box : chk)
        box->setChecked(false);
    txtResult->clear();
    lblDecoded->clear();
}

void frmSelector::cmdDecode_Click()
{
    const QString typed = txtResult->text();
    const std::optional<quint32> value = FlagSum::read(typed);
    // An unreadable value only brings a warning; the ticks stay as they were.
    if (!value) {
        context_.prompter.ask(this, Texts::flagValueUnreadable(typed), Texts::ProgramTitle, Prompter::Buttons::Ok,
            Prompter::Icon::Warning);
        return;
    }
    for (int bit = 0; bit < Bits; ++bit)
        chk[bit]->setChecked((*value >> bit) & 1u);
    // The value as Add shows it, in the chosen radix.
    cmdAdd_Click();
    // Built after cmdAdd_Click, so the report quotes the rewritten result box. The extra note is
    // added only when the combo box names a known family.
    QString decoded = Texts::flagsDecoded(txtResult->text(), FlagSum::bitNames(*value));
    if (const FlagTable::Family* family = FlagTable::instance().family(cmbFlags->currentText())) {
        // The bits of the value that the family does not describe. For example, 0x448 against a
        // family describing only 0x8 and 0x40 leaves 0x400. A zero result adds nothing.
        if (const quint32 unnamed = *value & ~family->describedBits())
            decoded += QLatin1Char(' ') + Texts::flagsNotNamed(family->name, FlagSum::bitNames(unnamed));
    }
    report(decoded);
}

void frmSelector::cmdInsert_Click()
{
    // The total comes from the ticks, so text typed into the result box is not inserted unless
    // Decode ticked it first.
    cmdAdd_Click();
    const QString total = txtResult->text();
    CogDocument* cog = context_.hosts.targetCog();
    if (!cog) {
        context_.prompter.ask(
            this, Texts::flagValueNoCog(total), Texts::ProgramTitle, Prompter::Buttons::Ok, Prompter::Icon::Warning);
        return;
    }
    // Replaces any selection in the cog, or inserts at the caret when nothing is selected.
    cog->text().replaceSelection(total);
    report(Texts::flagValueInserted(total));
}

// Shown in the window and, like every status message, kept in the Message History.
void frmSelector::report(const QString& text)
{
    lblDecoded->setText(text);
    // Called after the new text is set, so the measurement includes it.
    roomForReport();
    context_.status.ShowStatus(text);
}

void frmSelector::roomForReport()
{
    // The layout of a window does not grow the window for a label that wraps to more lines: it
    // would squeeze the rows of bits instead. The window grows by what the wrapped line needs, as
    // measured anew (the layout keeps its measure of the label from before the new text).
    layout()->invalidate();
    // Height the whole layout needs at the current width. The window only ever grows here; it
    // never shrinks back.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}
