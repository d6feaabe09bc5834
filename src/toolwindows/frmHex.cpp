/*
 * Builds the hex calculator window: a hex-to-decimal row, a decimal-to-hex row, a two-value
 * add/subtract frame, a Hex/Dec output choice, a result box with Copy, and buttons for the flag
 * picker and Close. Every calculation is handed to HexMath and ends in showResult, which writes
 * the computed text, or Texts::CalculationError when HexMath gives nothing, into txtResult through
 * Printhex. Copy reads txtResult back, so it copies whatever the last calculation or Printhex call
 * left there. The flag picker is made on first use, kept in a guarded pointer, and closed together
 * with this window in closeEvent.
 */
#include "toolwindows/frmHex.h"

#include "services/Widgets.h"

#include "core/HexMath.h"
#include "core/Texts.h"
#include "services/Status.h"
#include "toolwindows/ToolHosts.h"
#include "toolwindows/frmSelector.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The helpers take an object name, a caption or tooltip and a parent; each frame then gets its own
// layout, and the outer vertical layout stacks the three frames above the radix, result and button
// rows.
frmHex::frmHex(const ToolContext& context, QWidget* owner)
    : ToolWindow(QStringLiteral("frmHex"), context.settings, owner)
    , context_(context)
{
    setWindowTitle(QStringLiteral("Hex calculator"));

    frameHexDec = group(QStringLiteral("frameHexDec"), QStringLiteral("Convert Hex to Dec"), this);
    txtHexDec = inputBox(QStringLiteral("txtHexDec"),
        QStringLiteral("Input a hex value to convert to dec.  The '0x' can be used, but is not needed."), frameHexDec);
    cmdHexDec = button(QStringLiteral("cmdHexDec"), QStringLiteral("Convert!"),
        QStringLiteral("Converts the inputted hex value into decimal."), frameHexDec);
    auto* hexDecLayout = new QHBoxLayout(frameHexDec);
    hexDecLayout->addWidget(txtHexDec, 1);
    hexDecLayout->addWidget(cmdHexDec);

    frameDecHex = group(QStringLiteral("frameDecHex"), QStringLiteral("Convert Dec to Hex"), this);
    txtDecHex =
        inputBox(QStringLiteral("txtDecHex"), QStringLiteral("Input a dec value to convert to hex."), frameDecHex);
    cmdDecHex = button(QStringLiteral("cmdDecHex"), QStringLiteral("Convert!"),
        QStringLiteral("Converts the inputted dec value into hex."), frameDecHex);
    auto* decHexLayout = new QHBoxLayout(frameDecHex);
    decHexLayout->addWidget(txtDecHex, 1);
    decHexLayout->addWidget(cmdDecHex);

    frameMaths = group(QStringLiteral("frameMaths"), QStringLiteral("Add/subtract Hex values"), this);
    lblHexOne = label(QStringLiteral("lblHexOne"), QStringLiteral("First value:"), frameMaths);
    txtHexOne = inputBox(QStringLiteral("txtHexOne"), QStringLiteral("Input a hex value to add/subtract."), frameMaths);
    lblHexTwo = label(QStringLiteral("lblHexTwo"), QStringLiteral("Second value:"), frameMaths);
    txtHexTwo = inputBox(QStringLiteral("txtHexTwo"),
        QStringLiteral("Enter another hex value to be added to/subtracted from the first."), frameMaths);
    cmdHexAdd = button(QStringLiteral("cmdHexAdd"), QStringLiteral("Add"),
        QStringLiteral("Adds the inputted hex values."), frameMaths);
    cmdHexSub = button(QStringLiteral("cmdHexSub"), QStringLiteral("Subtract"),
        QStringLiteral("Subtracts the second value from the first."), frameMaths);
    auto* mathsLayout = new QGridLayout(frameMaths);
    mathsLayout->addWidget(lblHexOne, 0, 0);
    mathsLayout->addWidget(txtHexOne, 0, 1);
    mathsLayout->addWidget(cmdHexAdd, 0, 2);
    mathsLayout->addWidget(lblHexTwo, 1, 0);
    mathsLayout->addWidget(txtHexTwo, 1, 1);
    mathsLayout->addWidget(cmdHexSub, 1, 2);
    mathsLayout->setColumnStretch(1, 1);

    lblOutput = label(QStringLiteral("lblOutput"), QStringLiteral("Output:"), this);
    radHex = radio(QStringLiteral("radHex"), QStringLiteral("Hex"), QStringLiteral("Ouput will be in hex."), this);
    radDec = radio(QStringLiteral("radDec"), QStringLiteral("Dec"), QStringLiteral("Output will be in dec."), this);
    // Hex is the starting radix; maths reads the radio buttons only when a button is clicked, so
    // switching the radix does not change a result already shown.
    radHex->setChecked(true);
    lblResult = label(QStringLiteral("lblResult"), QStringLiteral("Result:"), this);
    txtResult =
        inputBox(QStringLiteral("txtResult"), QStringLiteral("This is the result from the conversion/math."), this);
    cmdCopy = button(
        QStringLiteral("cmdCopy"), QStringLiteral("Copy"), QStringLiteral("Copies the result to the clipboard."), this);
    setDefaultButton(cmdCopy);
    cmdSelector = button(QStringLiteral("cmdSelector"), QStringLiteral("Load teh SelectOr"),
        QStringLiteral("Loads the flag picker."), this);
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("Close"), QStringLiteral("Close this window."), this);

    auto* radix = new QHBoxLayout;
    radix->addWidget(lblOutput);
    radix->addWidget(radHex);
    radix->addWidget(radDec);
    radix->addStretch();
    auto* result = new QHBoxLayout;
    result->addWidget(lblResult);
    result->addWidget(txtResult, 1);
    result->addWidget(cmdCopy);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelector);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameHexDec);
    layout->addWidget(frameDecHex);
    layout->addWidget(frameMaths);
    layout->addLayout(radix);
    layout->addLayout(result);
    layout->addLayout(buttons);
    // The starting size is set before restorePlacement runs, so whatever restorePlacement applies
    // comes after it and wins.
    resize(360, 320);

    connect(cmdHexDec, &QPushButton::clicked, this, &frmHex::cmdHexDec_Click);
    connect(cmdDecHex, &QPushButton::clicked, this, &frmHex::cmdDecHex_Click);
    connect(cmdHexAdd, &QPushButton::clicked, this, &frmHex::cmdHexAdd_Click);
    connect(cmdHexSub, &QPushButton::clicked, this, &frmHex::cmdHexSub_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmHex::cmdCopy_Click);
    connect(cmdSelector, &QPushButton::clicked, this, &frmHex::cmdSelector_Click);
    // Close hides instead of closing: the input and result boxes keep their text for the next
    // showing, and closeEvent does not run from this button, so an open flag picker stays open.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
    setCancelButton(cmdClose);

    restorePlacement();
}

// Writes the text unchanged; every result, including the error text, reaches the box through here.
void frmHex::Printhex(const QString& hex)
{
    txtResult->setText(hex);
}

void frmHex::PrintDec(const QString& hex)
{
    // An unreadable input gives an empty optional, which showResult turns into the error text.
    showResult(HexMath::hexToDec(hex));
}

// value_or means a failed calculation always replaces the previous result with
// Texts::CalculationError instead of leaving an old value in the box.
void frmHex::showResult(const std::optional<QString>& result)
{
    Printhex(result.value_or(Texts::CalculationError));
}

void frmHex::cmdHexDec_Click()
{
    PrintDec(txtHexDec->text());
}

void frmHex::cmdDecHex_Click()
{
    showResult(HexMath::decToHex(txtDecHex->text()));
}

// The operation comes from which button was clicked and the radix from the radio checked at that
// moment; for example, Subtract with Dec checked sends both box texts to HexMath::hexMaths with
// Subtract and Dec.
void frmHex::maths(bool subtract)
{
    const HexMath::Operation operation = subtract ? HexMath::Operation::Subtract : HexMath::Operation::Add;
    const HexMath::Radix radix = radHex->isChecked() ? HexMath::Radix::Hex : HexMath::Radix::Dec;
    showResult(HexMath::hexMaths(txtHexOne->text(), txtHexTwo->text(), operation, radix));
}

void frmHex::cmdHexAdd_Click()
{
    maths(false);
}

void frmHex::cmdHexSub_Click()
{
    maths(true);
}

// Copies the result box as it stands, even when it is empty or holds the error text, and reports
// the copied text on the status line.
void frmHex::cmdCopy_Click()
{
    const QString text = txtResult->text();
    QGuiApplication::clipboard()->setText(text);
    context_.status.ShowStatus(Texts::copied(text));
}

// QPointer becomes null once the picker is destroyed, so the next click builds a new one; while it
// lives, the same picker is shown again instead of a second one being made.
void frmHex::cmdSelector_Click()
{
    // The picker belongs to the calculator; the main window named by ViewStyle steps off the top
    // while it is shown.
    if (!selector_)
        selector_ = new frmSelector(context_, this);
    context_.hosts.showToolWindow(selector_);
}

// The pickers are found by type among the direct children, where cmdSelector_Click parents them,
// rather than through selector_, then the base class finishes the close.
void frmHex::closeEvent(QCloseEvent* event)
{
    // The flag picker it owns goes with it, keeping its own placement.
    const auto owned = findChildren<frmSelector*>(QString(), Qt::FindDirectChildrenOnly);
    for (frmSelector* selector : owned)
        selector->close();
    ToolWindow::closeEvent(event);
}
