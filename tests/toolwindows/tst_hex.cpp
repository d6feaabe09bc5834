/*
 * Drives the hex calculator tool window through its controls, the way a user would: typing into
 * its boxes, clicking its buttons and pressing Enter, then checking the result box, the clipboard,
 * the status text and the status history. Each test runs on a fresh program that init builds. In
 * it, frame_ is the MDI frame and hex_ is the calculator opened from that frame's Tools menu. The
 * test program owns both windows, so both pointers dangle once cleanup resets it. The last tests
 * cover the flag picker that the calculator opens, and what happens to it and to the saved
 * placement when the calculator hides or closes.
 */
#include "TestProgram.h"

#include "core/Texts.h"
#include "toolwindows/frmHex.h"
#include "toolwindows/frmSelector.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The hex calculator driven through its boxes and buttons, and the flag picker it opens.
class TestHex : public QObject {
    Q_OBJECT
private slots:
    // A QVERIFY failing here fails the test before its body runs, so every test can rely on frame_
    // and hex_ being valid and the calculator being shown.
    void init()
    {
        test_ = std::make_unique<TestProgram>();
        frame_ = test_->startFrame();
        QVERIFY(frame_);
        hex_ = open();
        QVERIFY(hex_);
    }
    // Destroying the program destroys its windows; frame_ and hex_ are left stale until the next
    // init reassigns them.
    void cleanup() { test_.reset(); }

    // Each row gives an object name, the exact caption and the exact tooltip; an empty string
    // means the control shows no text of that kind. The strings are compared character for
    // character, so they must match the form as it is.
    void captionsAndTooltips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        const char* rows[][3] = {
            {"frameHexDec", "Convert Hex to Dec", ""},
            {"txtHexDec", "", "Input a hex value to convert to dec.  The '0x' can be used, but is not needed."},
            {"cmdHexDec", "Convert!", "Converts the inputted hex value into decimal."},
            {"frameDecHex", "Convert Dec to Hex", ""},
            {"txtDecHex", "", "Input a dec value to convert to hex."},
            {"cmdDecHex", "Convert!", "Converts the inputted dec value into hex."},
            {"frameMaths", "Add/subtract Hex values", ""},
            {"lblHexOne", "First value:", ""},
            {"txtHexOne", "", "Input a hex value to add/subtract."},
            {"lblHexTwo", "Second value:", ""},
            {"txtHexTwo", "", "Enter another hex value to be added to/subtracted from the first."},
            {"cmdHexAdd", "Add", "Adds the inputted hex values."},
            {"cmdHexSub", "Subtract", "Subtracts the second value from the first."},
            {"lblOutput", "Output:", ""},
            {"radHex", "Hex", "Ouput will be in hex."},
            {"radDec", "Dec", "Output will be in dec."},
            {"lblResult", "Result:", ""},
            {"txtResult", "", "This is the result from the conversion/math."},
            {"cmdCopy", "Copy", "Copies the result to the clipboard."},
            {"cmdSelector", "Load teh SelectOr", "Loads the flag picker."},
            {"cmdClose", "Close", "Close this window."},
        };
        // The object name doubles as the row's tag, so a failure names the control.
        for (const auto& row : rows)
            QTest::newRow(row[0]) << row[0] << row[1] << row[2];
    }
    void captionsAndTooltips()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        // findChild searches recursively, so this also finds controls that sit inside the group
        // boxes.
        QWidget* control = hex_->findChild<QWidget*>(name);
        QVERIFY(control);
        // The type order matters. Group boxes are tested first, and QAbstractButton covers both
        // push buttons and radio buttons. For a line edit the caption is its current text, so this
        // test also proves that the input boxes start empty.
        QString shown;
        if (auto* group = qobject_cast<QGroupBox*>(control))
            shown = group->title();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            shown = button->text();
        else if (auto* label = qobject_cast<QLabel*>(control))
            shown = label->text();
        else if (auto* box = qobject_cast<QLineEdit*>(control))
            shown = box->text();
        QCOMPARE(shown, caption);
        QCOMPARE(control->toolTip(), tooltip);
    }

    // Hex is the default output radix. The result box stays editable, which the copy tests rely on
    // when they set its text by hand.
    void designedState()
    {
        QCOMPARE(hex_->windowTitle(), QStringLiteral("Hex calculator"));
        QCOMPARE(hex_->parentWidget(), frame_);
        QVERIFY(hex_->radHex->isChecked());
        QVERIFY(!hex_->radDec->isChecked());
        QVERIFY(!hex_->txtResult->isReadOnly());
        QVERIFY(hex_->txtHexDec->parentWidget() == hex_->frameHexDec);
        QVERIFY(hex_->txtDecHex->parentWidget() == hex_->frameDecHex);
    }

    // Each row types its input into one box, clicks one button and expects the result box to read
    // as given. For example, "0x448" is 4*256 + 4*16 + 8 = 1096. "FFFFFFFF" reads as a signed
    // 32-bit value, so it gives -1, while a ninth digit gives "Error.". On the decimal side,
    // 2147483648 is one past the largest signed 32-bit value, and -16 comes out in two's
    // complement as 0xFFFFFFF0.
    void commands_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        QTest::newRow("hex FF") << "txtHexDec"
                                << "FF"
                                << "cmdHexDec"
                                << "255";
        QTest::newRow("hex 0x448") << "txtHexDec"
                                   << "0x448"
                                   << "cmdHexDec"
                                   << "1096";
        QTest::newRow("hex 0X10") << "txtHexDec"
                                  << "0X10"
                                  << "cmdHexDec"
                                  << "16";
        QTest::newRow("hex blank first") << "txtHexDec"
                                         << " 0x10"
                                         << "cmdHexDec"
                                         << "Error.";
        QTest::newRow("hex FFFFFFFF") << "txtHexDec"
                                      << "FFFFFFFF"
                                      << "cmdHexDec"
                                      << "-1";
        QTest::newRow("hex nine digits") << "txtHexDec"
                                         << "100000000"
                                         << "cmdHexDec"
                                         << "Error.";
        QTest::newRow("hex empty") << "txtHexDec"
                                   << ""
                                   << "cmdHexDec"
                                   << "Error.";
        QTest::newRow("hex prefix alone") << "txtHexDec"
                                          << "0x"
                                          << "cmdHexDec"
                                          << "Error.";
        QTest::newRow("hex second prefix") << "txtHexDec"
                                           << "0x0x10"
                                           << "cmdHexDec"
                                           << "Error.";
        QTest::newRow("hex 30 no blank") << "txtHexDec"
                                         << "30"
                                         << "cmdHexDec"
                                         << "48";
        QTest::newRow("dec 1096") << "txtDecHex"
                                  << "1096"
                                  << "cmdDecHex"
                                  << "0x448";
        QTest::newRow("dec 0") << "txtDecHex"
                               << "0"
                               << "cmdDecHex"
                               << "0x0";
        QTest::newRow("dec too large") << "txtDecHex"
                                       << "2147483648"
                                       << "cmdDecHex"
                                       << "Error.";
        QTest::newRow("dec negative") << "txtDecHex"
                                      << "-16"
                                      << "cmdDecHex"
                                      << "0xFFFFFFF0";
        QTest::newRow("dec letters") << "txtDecHex"
                                     << "abc"
                                     << "cmdDecHex"
                                     << "Error.";
    }
    // The result box is set to "before" first, so a button that leaves it untouched fails every
    // row. The input box must keep what was typed, and a conversion must add no entry to the
    // status history.
    void commands()
    {
        QFETCH(QString, box);
        QFETCH(QString, input);
        QFETCH(QString, button);
        QFETCH(QString, result);
        auto* inputBox = hex_->findChild<QLineEdit*>(box);
        QTest::keyClicks(inputBox, input);
        hex_->txtResult->setText(QStringLiteral("before"));
        const QStringList historyBefore = test_->history();
        QTest::mouseClick(hex_->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(hex_->txtResult->text(), result);
        QCOMPARE(inputBox->text(), input);
        QCOMPARE(test_->history(), historyBefore);
    }

    // The dec column picks the output radix. A positive decimal result carries a leading blank ("
    // 48") and a negative one does not ("-16"). Overflow is checked against signed 32 bits:
    // 0x7FFFFFFF + 1 and 0x80000000 - 1 both fail. By contrast, FFFFFFFF is read as -1, and adding
    // 1 gives 0x0.
    void maths_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("dec");
        QTest::addColumn<QString>("result");
        QTest::newRow("add hex") << "0x10"
                                 << "20"
                                 << "cmdHexAdd" << false << "0x30";
        QTest::newRow("add dec") << "0x10"
                                 << "20"
                                 << "cmdHexAdd" << true << " 48";
        QTest::newRow("subtract hex") << "10"
                                      << "20"
                                      << "cmdHexSub" << false << "0xFFFFFFF0";
        QTest::newRow("subtract dec") << "10"
                                      << "20"
                                      << "cmdHexSub" << true << "-16";
        QTest::newRow("add overflows") << "7FFFFFFF"
                                       << "1"
                                       << "cmdHexAdd" << false << "Error.";
        QTest::newRow("subtract overflows") << "80000000"
                                            << "1"
                                            << "cmdHexSub" << true << "Error.";
        QTest::newRow("wraps through -1") << "FFFFFFFF"
                                          << "1"
                                          << "cmdHexAdd" << false << "0x0";
        QTest::newRow("second missing") << "1"
                                        << ""
                                        << "cmdHexAdd" << false << "Error.";
    }
    void maths()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, button);
        QFETCH(bool, dec);
        QFETCH(QString, result);
        QTest::keyClicks(hex_->txtHexOne, first);
        QTest::keyClicks(hex_->txtHexTwo, second);
        // Clicks a fixed point near the top-left corner of the radio button rather than its
        // centre. The comparison that follows checks that the click really selected the wanted
        // radix.
        QTest::mouseClick(dec ? hex_->radDec : hex_->radHex, Qt::LeftButton, {}, QPoint(6, 6));
        QCOMPARE(hex_->radDec->isChecked(), dec);
        QTest::mouseClick(hex_->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(hex_->txtResult->text(), result);
        QCOMPARE(hex_->txtHexOne->text(), first);
        QCOMPARE(hex_->txtHexTwo->text(), second);
    }

    // Picking a radix does not reformat the result already shown; it only applies to the next add
    // or subtract. Conversions ignore the radio buttons altogether.
    void radixChangesOnlyTheNextCalculation()
    {
        QTest::keyClicks(hex_->txtHexOne, QStringLiteral("10"));
        QTest::keyClicks(hex_->txtHexTwo, QStringLiteral("20"));
        hex_->cmdHexAdd->click();
        QCOMPARE(hex_->txtResult->text(), QStringLiteral("0x30"));
        hex_->radDec->click();
        QCOMPARE(hex_->txtResult->text(), QStringLiteral("0x30"));
        hex_->cmdHexSub->click();
        QCOMPARE(hex_->txtResult->text(), QStringLiteral("-16"));
        hex_->cmdHexDec->click(); // conversions keep their own radix
        // The hex-to-dec box is still empty at this point, so the conversion fails.
        QCOMPARE(hex_->txtResult->text(), QStringLiteral("Error."));
        QTest::keyClicks(hex_->txtDecHex, QStringLiteral("255"));
        hex_->cmdDecHex->click();
        QCOMPARE(hex_->txtResult->text(), QStringLiteral("0xFF"));
    }

    // Copy takes whatever the result box holds, including hand-edited text, an error message or
    // nothing at all.
    void copyPutsTheResultBoxOnTheClipboard_data()
    {
        QTest::addColumn<QString>("result");
        QTest::newRow("result") << "0x448";
        QTest::newRow("edited by hand") << "my own";
        QTest::newRow("error") << "Error.";
        QTest::newRow("empty") << "";
    }
    void copyPutsTheResultBoxOnTheClipboard()
    {
        QFETCH(QString, result);
        // The clipboard is seeded with other text, so a copy that does nothing also fails the
        // "empty" row.
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        hex_->txtResult->setText(result);
        QTest::mouseClick(hex_->cmdCopy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), result);
        // A single copy shows "Copied " plus the text both in the frame's status bar and as the
        // last history entry.
        QCOMPARE(frame_->statusText(), QStringLiteral("Copied ") + result);
        QCOMPARE(test_->history().last(), QStringLiteral("Copied ") + result);
    }

    // Enter in any of the five line edits copies the result box; it does not run the calculation
    // the box feeds.
    void enterInAnInputBoxCopiesWithoutCalculating_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("hex to dec") << "txtHexDec";
        QTest::newRow("dec to hex") << "txtDecHex";
        QTest::newRow("first value") << "txtHexOne";
        QTest::newRow("second value") << "txtHexTwo";
        QTest::newRow("result") << "txtResult";
    }
    void enterInAnInputBoxCopiesWithoutCalculating()
    {
        QFETCH(QString, box);
        // For the "result" row the typed "10" is appended to this text, giving "0x110". That is
        // why the expected text is read only after typing.
        hex_->txtResult->setText(QStringLiteral("0x1"));
        auto* input = hex_->findChild<QLineEdit*>(box);
        QTest::keyClicks(input, QStringLiteral("10"));
        const QString kept = hex_->txtResult->text();
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(hex_->txtResult->text(), kept);
        QCOMPARE(QGuiApplication::clipboard()->text(), kept);
        QCOMPARE(test_->history().last(), QStringLiteral("Copied ") + kept);
    }

    // With the keyboard on a button, Enter clicks that button instead of copying, so no "Copied"
    // entry is added to the history.
    void enterOnAButtonPressesThatButton()
    {
        QTest::keyClicks(hex_->txtHexDec, QStringLiteral("FF"));
        const QStringList historyBefore = test_->history();
        QTest::keyClick(hex_->cmdHexDec, Qt::Key_Return);
        QCOMPARE(hex_->txtResult->text(), QStringLiteral("255"));
        QCOMPARE(test_->history(), historyBefore);
    }

    // The Close button only hides the window. Flushing deferred deletes would null the QPointer if
    // the window had been scheduled for deletion. No placement width is saved, and reopening from
    // the menu returns the same object with its text, result and radix intact.
    void closeOnlyHides()
    {
        QTest::keyClicks(hex_->txtHexDec, QStringLiteral("FF"));
        hex_->radDec->click();
        hex_->cmdHexDec->click();
        hex_->cmdClose->click();
        QVERIFY(!hex_->isVisible());
        QPointer<frmHex> kept = hex_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(kept);
        QVERIFY(
            test_->settings().read(QStringLiteral("frmHex"), QStringLiteral("Width")).value_or(QString()).isEmpty());
        QCOMPARE(open(), kept.data());
        QCOMPARE(hex_->txtHexDec->text(), QStringLiteral("FF"));
        QCOMPARE(hex_->txtResult->text(), QStringLiteral("255"));
        QVERIFY(hex_->radDec->isChecked());
    }

    // Closing through close() unloads the form: after deferred deletes are flushed, the program's
    // forms no longer hold a frmHex, and the placement width has been written. Reopening therefore
    // builds a new window in its designed state, and hex_ is reassigned because the old pointer is
    // stale.
    void closeBoxUnloadsAndSavesPlacement()
    {
        QTest::keyClicks(hex_->txtHexDec, QStringLiteral("FF"));
        hex_->radDec->click();
        QVERIFY(hex_->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!test_->program.forms().loaded<frmHex>());
        QVERIFY(
            !test_->settings().read(QStringLiteral("frmHex"), QStringLiteral("Width")).value_or(QString()).isEmpty());
        hex_ = open();
        QCOMPARE(hex_->txtHexDec->text(), QString());
        QVERIFY(hex_->radHex->isChecked());
    }

    // Only the exact string "MDI" picks the frame as the window whose on-top state is handled;
    // "Classic" and a lower-case "mdi" both pick the Classic window.
    void selectorOpensOwnedByTheCalculator_data()
    {
        QTest::addColumn<QString>("viewStyle");
        QTest::addColumn<bool>("frameChosen");
        QTest::newRow("MDI") << "MDI" << true;
        QTest::newRow("Classic") << "Classic" << false;
        QTest::newRow("other case") << "mdi" << false;
    }
    void selectorOpensOwnedByTheCalculator()
    {
        QFETCH(QString, viewStyle);
        QFETCH(bool, frameChosen);
        // Both main windows are put on top before the ViewStyle preference is set. The spies count
        // how often each window's on-top action toggles when the picker opens.
        auto* classic = new frmMain(test_->program);
        classic->show();
        frame_->OnTop();
        classic->OnTop();
        test_->set(Pref::ViewStyle.key, viewStyle);
        QSignalSpy frameOnTop(frame_->findChild<QAction*>("mnuHelpOnTop"), &QAction::toggled);
        QSignalSpy classicOnTop(classic->findChild<QAction*>("mnuHelpOnTop"), &QAction::toggled);
        QTest::mouseClick(hex_->cmdSelector, Qt::LeftButton);
        auto* selector = hex_->findChild<frmSelector*>();
        QVERIFY(selector);
        QVERIFY(selector->isVisible());
        QCOMPARE(selector->parentWidget(), hex_);
        // The chosen window's action toggles exactly twice and the other window's not at all.
        // Since both windows end up still checked, the two toggles take the chosen window off top
        // and back on.
        QCOMPARE(frameOnTop.size(), frameChosen ? 2 : 0);
        QCOMPARE(classicOnTop.size(), frameChosen ? 0 : 2);
        QVERIFY(frame_->onTopChecked());
        QVERIFY(classic->onTopChecked());

        // A second click must not create a second picker; the existing one keeps its state, shown
        // here by the checkbox set just before.
        selector->chk[3]->setChecked(true);
        QTest::mouseClick(hex_->cmdSelector, Qt::LeftButton);
        QCOMPARE(hex_->findChildren<frmSelector*>().size(), 1);
        QVERIFY(selector->chk[3]->isChecked());
    }

    // The picker stays visible after its parent calculator is hidden by the Close button.
    void selectorStaysWhenTheCalculatorHides()
    {
        hex_->cmdSelector->click();
        auto* selector = hex_->findChild<frmSelector*>();
        hex_->cmdClose->click();
        QVERIFY(selector->isVisible());
    }

    // Closing the calculator deletes its picker along with it once deferred deletes run, and the
    // picker's placement width gets saved.
    void selectorClosesWithTheCalculator()
    {
        hex_->cmdSelector->click();
        QPointer<frmSelector> selector = hex_->findChild<frmSelector*>();
        QVERIFY(hex_->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!selector);
        QVERIFY(!test_->settings()
                     .read(QStringLiteral("frmSelector"), QStringLiteral("Width"))
                     .value_or(QString())
                     .isEmpty());
    }

    // Replaces the per-test program with one started in Classic style. The calculator then opens
    // as a child of the Classic window, and copy reports in that window's status bar.
    void openedFromTheClassicWindow()
    {
        test_.reset();
        test_ = std::make_unique<TestProgram>();
        MainWindow* classic = test_->start(QStringLiteral("Classic"));
        QVERIFY(qobject_cast<frmMain*>(classic));
        classic->findChild<QAction*>("mnuToolsHex")->trigger();
        auto* hex = classic->findChild<frmHex*>();
        QVERIFY(hex && hex->isVisible());
        hex->txtResult->setText(QStringLiteral("0x8"));
        hex->cmdCopy->click();
        QCOMPARE(classic->statusText(), QStringLiteral("Copied 0x8"));
        // frame_ belonged to the destroyed program and must not be used again.
        frame_ = nullptr;
    }

private:
    // If the calculator is already loaded, triggering the menu action returns that same window.
    // The result is null if no frmHex child exists or it is not visible, which callers check with
    // QVERIFY.
    frmHex* open()
    {
        frame_->findChild<QAction*>("mnuToolsHex")->trigger();
        auto* hex = frame_->findChild<frmHex*>();
        return hex && hex->isVisible() ? hex : nullptr;
    }

    // test_ owns the program and all of its windows; frame_ and hex_ are non-owning pointers into
    // it.
    std::unique_ptr<TestProgram> test_;
    mdiMain* frame_ = nullptr;
    frmHex* hex_ = nullptr;
};

QTEST_MAIN(TestHex)
#include "tst_hex.moc"
