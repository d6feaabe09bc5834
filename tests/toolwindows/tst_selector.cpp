/*
 * Tests the flag picker that the hex calculator opens. Each test builds a fresh harness, shows the
 * calculator, clicks its selector button and then works on the picker that opens. The check boxes
 * and description labels are indexed by bit, so chk[n] and lbl[n] stand for the value 1 << n.
 * Typing or picking a family fills the labels. Add sums the ticked bits into the result box in the
 * chosen radix, Decode reads that box back into ticks and a report, and Insert writes the total
 * into the host's target cog. Reports go to the host's status text and to lblDecoded, and
 * questions go through the harness's prompter.
 */
#include "ToolTest.h"

#include "core/FlagSum.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmHex.h"
#include "toolwindows/frmSelector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Object names of the 32 check boxes, indexed by bit number. bitRows also derives each description
// label's name from the entry by swapping the three-letter prefix for "lbl".
const char* const CheckNames[32] = {
    "chkOne",
    "chkTwo",
    "chkFour",
    "chkEight",
    "chkTen",
    "chkTwenty",
    "chkForty",
    "chkEighty",
    "chkOneHundred",
    "chkTwoHundred",
    "chkFourHundred",
    "chkEightHundred",
    "chkOneThousand",
    "chkTwoThousand",
    "chkFourThousand",
    "chkEightThousand",
    "chkTenThousand",
    "chkTwentyThousand",
    "chkFortyThousand",
    "chkEightyThousand",
    "chkOneHundredThousand",
    "chkTwoHundredThousand",
    "chkFourHundredThousand",
    "chkEightHundredThousand",
    "chkOneMillion",
    "chkTwoMillion",
    "chkFourMillion",
    "chkEightMillion",
    "chkTenMillion",
    "chkTwentyMillion",
    "chkFortyMillion",
    "chkEightyMillion",
};

// Caption expected on each check box, indexed by bit: entry n is 1 << n written in hex. For
// example, index 10 holds "0x400".
const char* const Captions[32] = {
    "0x1",
    "0x2",
    "0x4",
    "0x8",
    "0x10",
    "0x20",
    "0x40",
    "0x80",
    "0x100",
    "0x200",
    "0x400",
    "0x800",
    "0x1000",
    "0x2000",
    "0x4000",
    "0x8000",
    "0x10000",
    "0x20000",
    "0x40000",
    "0x80000",
    "0x100000",
    "0x200000",
    "0x400000",
    "0x800000",
    "0x1000000",
    "0x2000000",
    "0x4000000",
    "0x8000000",
    "0x10000000",
    "0x20000000",
    "0x40000000",
    "0x80000000",
};

}

// The flag picker driven through its check boxes, family list and buttons, opened from the hex
// calculator over a main window that stands in for the frame or the Classic window.
class TestSelector : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a new harness and a new picker, so ticks, family and radix from earlier tests
    // cannot leak in. If the picker does not open and show, the QVERIFY fails the test before its
    // body runs.
    void init()
    {
        test_ = std::make_unique<ToolTest>();
        hex_ = test_->show<frmHex>();
        selector_ = open();
        QVERIFY(selector_);
    }
    // Destroying the harness takes down the windows it showed, which also ends the picker that
    // init opened.
    void cleanup() { test_.reset(); }

    // One row per bit. Each row pairs the check box name and caption with the label name built
    // from the check box name; for example, "chkFour" gives "lblFour".
    void bitRows_data()
    {
        QTest::addColumn<int>("bit");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        for (int bit = 0; bit < 32; ++bit) {
            QString label = QString::fromLatin1(CheckNames[bit]).replace(0, 3, QStringLiteral("lbl"));
            // The label for bit 23 has a name that does not follow the prefix rule, so its
            // expected name is given by hand.
            if (bit == 23)
                label = QStringLiteral("lblEightHundredTHousand");
            QTest::addRow("%s", Captions[bit]) << bit << CheckNames[bit] << label << Captions[bit];
        }
    }
    // Checks that the box found by name is the same object as chk[bit], and the label found by
    // name is the same object as lbl[bit]. That way, tests that reach the arrays directly act on
    // the designed widgets. A fresh picker starts with no ticks and empty labels.
    void bitRows()
    {
        QFETCH(int, bit);
        QFETCH(QString, check);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        auto* box = selector_->findChild<QCheckBox*>(check);
        QVERIFY(box);
        QCOMPARE(box, selector_->chk[bit]);
        QCOMPARE(box->text(), caption);
        QVERIFY(!box->isChecked());
        // Bit 3 is the one box with a tooltip in the designed form; all the others have an empty
        // tooltip.
        QCOMPARE(box->toolTip(), bit == 3 ? QStringLiteral("Decimal equivalent:  8") : QString());
        auto* text = selector_->findChild<QLabel*>(label);
        QVERIFY(text);
        QCOMPARE(text, selector_->lbl[bit]);
        QCOMPARE(text->text(), QString());
    }

    void designedState()
    {
        QCOMPARE(selector_->windowTitle(), QStringLiteral("Teh SelectOr"));
        auto* frame = selector_->findChild<QGroupBox*>("frameSelect");
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("Select..."));
        // Lists only direct children: apart from the frame, any direct child must be a window of
        // its own, so every control sits inside frameSelect.
        for (QWidget* control : selector_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(control == frame || control->isWindow(), qPrintable(control->objectName()));
        // The list is editable and starts with a prompt text rather than one of its 30 families.
        QCOMPARE(selector_->cmbFlags->currentText(), QStringLiteral("Select Flags..."));
        QVERIFY(selector_->cmbFlags->isEditable());
        QCOMPARE(selector_->cmbFlags->count(), 30);
        QCOMPARE(selector_->cmbFlags->itemText(0), QStringLiteral("Actor"));
        QCOMPARE(selector_->cmbFlags->itemText(29), QStringLiteral("Weapon"));
        QCOMPARE(selector_->findChild<QPushButton*>("cmdAdd")->text(), QStringLiteral("Add"));
        QCOMPARE(selector_->findChild<QPushButton*>("cmdReset")->text(), QStringLiteral("Reset"));
        QCOMPARE(selector_->findChild<QPushButton*>("cmdDecode")->text(), QStringLiteral("Decode"));
        QCOMPARE(selector_->findChild<QPushButton*>("cmdInsert")->text(), QStringLiteral("Insert"));
        QCOMPARE(selector_->radHex->text(), QStringLiteral("Hex"));
        QCOMPARE(selector_->radDec->text(), QStringLiteral("Dec"));
        QVERIFY(selector_->radHex->isChecked());
        QCOMPARE(selector_->txtResult->text(), QString());
    }

    // filled is how many of the 32 labels a family fills, and bit/text is one label to spot-check.
    // Rows with 0 filled show that matching is exact: a lower-case or longer name, or the prompt
    // text, fills nothing.
    void familyDescriptions_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("bit");
        QTest::addColumn<QString>("text");
        QTest::newRow("Thing") << "Thing" << 25 << 6
                               << "Thing's 3do's faces will act as floor surfaces (0x1 Surface Flag).";
        QTest::newRow("Goal") << "Goal" << 2 << 1 << "Goal shows as accomplished in the objectives window.";
        QTest::newRow("Respawn Mask") << "Respawn Mask" << 32 << 31 << "Player does not use spawn point 32";
        // The expected text is written exactly as the picker shows it, with no full stop at the
        // end.
        QTest::newRow("Weapon, no full stop") << "Weapon" << 14 << 0 << "Weapon will not affect its parent";
        // The expected text is written exactly as the picker shows it, including the misspelled
        // word.
        QTest::newRow("Explosion, typo kept")
            << "Explosion" << 7 << 8 << "Exposion uses the flashrgb template setting.";
        QTest::newRow("lower case") << "thing" << 0 << 0 << "";
        QTest::newRow("nothing chosen") << "Select Flags..." << 0 << 0 << "";
        QTest::newRow("unknown") << "Things" << 0 << 0 << "";
    }
    // A tick and a result text are set before typing, to show that changing the family only
    // rewrites the labels. The line edit is cleared first so the typed keys form the whole family
    // name.
    void familyDescriptions()
    {
        QFETCH(QString, family);
        QFETCH(int, filled);
        QFETCH(int, bit);
        QFETCH(QString, text);
        selector_->chk[5]->setChecked(true);
        selector_->txtResult->setText(QStringLiteral("kept"));
        selector_->cmbFlags->lineEdit()->clear();
        QTest::keyClicks(selector_->cmbFlags, family);
        QCOMPARE(filledLabels(), filled);
        QCOMPARE(selector_->lbl[bit]->text(), text);
        QVERIFY(selector_->chk[5]->isChecked());
        QCOMPARE(selector_->txtResult->text(), QStringLiteral("kept"));
    }

    // Picking a family replaces the labels as a whole. After Thing's 25 descriptions, Goal leaves
    // lbl[29] empty, because Goal names only bits 0 and 1.
    void pickingFromTheListReplacesTheDescriptions()
    {
        selector_->cmbFlags->setCurrentIndex(selector_->cmbFlags->findText(QStringLiteral("Thing")));
        QCOMPARE(filledLabels(), 25);
        QCOMPARE(
            selector_->lbl[29]->text(), QStringLiteral("Thing will send a splash message to the local player's cog."));
        selector_->cmbFlags->setCurrentIndex(selector_->cmbFlags->findText(QStringLiteral("Goal")));
        QCOMPARE(filledLabels(), 2);
        QCOMPARE(selector_->lbl[0]->text(), QStringLiteral("Goal text is visible in the objectives window."));
        QCOMPARE(selector_->lbl[29]->text(), QString());
    }

    // Worked sum: bits 3, 6 and 10 are 8 + 64 + 1024 = 1096, which is 0x448 in hex. Bit 31 alone
    // shows as 2147483648, an unsigned total rather than a negative one. All 32 bits give
    // 0xFFFFFFFF, which is 4294967295.
    void sum_data()
    {
        QTest::addColumn<QList<int>>("bits");
        QTest::addColumn<bool>("dec");
        QTest::addColumn<QString>("result");
        QTest::newRow("nothing, hex") << QList<int>{} << false << "0x0";
        QTest::newRow("nothing, dec") << QList<int>{} << true << "0";
        QTest::newRow("0x448") << QList<int>{3, 6, 10} << false << "0x448";
        QTest::newRow("1096") << QList<int>{3, 6, 10} << true << "1096";
        QTest::newRow("bit 31 alone, hex") << QList<int>{31} << false << "0x80000000";
        QTest::newRow("bit 31 alone, dec") << QList<int>{31} << true << "2147483648";
        QTest::newRow("bit 31 with others, hex") << QList<int>{0, 31} << false << "0x80000001";
        QList<int> all;
        for (int bit = 0; bit < 32; ++bit)
            all.append(bit);
        QTest::newRow("every bit, hex") << all << false << "0xFFFFFFFF";
        QTest::newRow("every bit, dec") << all << true << "4294967295";
    }
    void sum()
    {
        QFETCH(QList<int>, bits);
        QFETCH(bool, dec);
        QFETCH(QString, result);
        // The click lands 6 pixels in from the left edge, on the box itself, because clicking
        // empty space to the right of the caption would not toggle it.
        for (int bit : bits)
            QTest::mouseClick(selector_->chk[bit], Qt::LeftButton, {}, QPoint(6, selector_->chk[bit]->height() / 2));
        if (dec)
            selector_->radDec->click();
        QTest::mouseClick(selector_->cmdAdd, Qt::LeftButton);
        QCOMPARE(selector_->txtResult->text(), result);
        QTest::mouseClick(selector_->cmdAdd, Qt::LeftButton); // the total starts from zero every time
        QCOMPARE(selector_->txtResult->text(), result);
    }

    // Ticking a box or switching the radix leaves the result box alone. Only a second Add
    // recomputes: 1096 + 1 (bit 0) gives 1097, now in decimal.
    void nothingChangesUntilAddIsPressedAgain()
    {
        for (int bit : {3, 6, 10})
            selector_->chk[bit]->setChecked(true);
        selector_->cmdAdd->click();
        QCOMPARE(selector_->txtResult->text(), QStringLiteral("0x448"));
        selector_->radDec->click();
        selector_->chk[0]->setChecked(true);
        QCOMPARE(selector_->txtResult->text(), QStringLiteral("0x448"));
        selector_->cmdAdd->click();
        QCOMPARE(selector_->txtResult->text(), QStringLiteral("1097"));
    }

    void totalThatNoBitsCanMake()
    {
        // 4294967296 is 2^32, one past the largest 32-bit total, so output_print shows its error
        // text instead of a number.
        selector_->output_print(4294967296.0);
        QCOMPARE(selector_->txtResult->text(), QStringLiteral("Number too large.  :("));
    }

    // Reset clears ticks and the result but keeps the chosen family, its 16 filled labels and the
    // Dec radix.
    void resetKeepsFamilyAndRadix()
    {
        QTest::keyClicks(selector_->cmbFlags->lineEdit(), QStringLiteral("\b"));
        selector_->cmbFlags->setCurrentIndex(selector_->cmbFlags->findText(QStringLiteral("Surface")));
        for (int bit : {0, 17, 31})
            selector_->chk[bit]->setChecked(true);
        selector_->radDec->click();
        selector_->cmdAdd->click();
        QTest::mouseClick(selector_->cmdReset, Qt::LeftButton);
        for (QCheckBox* box : selector_->chk)
            QVERIFY(!box->isChecked());
        QCOMPARE(selector_->txtResult->text(), QString());
        QCOMPARE(selector_->cmbFlags->currentText(), QStringLiteral("Surface"));
        QCOMPARE(filledLabels(), 16);
        QVERIFY(selector_->radDec->isChecked());
    }

    // Closing the picker and flushing deferred deletes destroys the form. After that its saved
    // Width must be non-empty.
    void closeBoxUnloadsAndReloadStartsAfresh()
    {
        selector_->chk[4]->setChecked(true);
        selector_->radDec->click();
        selector_->cmbFlags->setCurrentIndex(0);
        selector_->cmdAdd->click();
        QVERIFY(selector_->close());
        // Runs pending deleteLater calls now, so the closed form is gone before the picker is
        // reopened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!test_->settings.read(QStringLiteral("frmSelector"), QStringLiteral("Width"))
                     .value_or(QString())
                     .isEmpty());
        // Reopening through the calculator's button gives a new picker with designed defaults, not
        // the closed one's ticks, radix or family.
        selector_ = open();
        QVERIFY(!selector_->chk[4]->isChecked());
        QVERIFY(selector_->radHex->isChecked());
        QCOMPARE(selector_->cmbFlags->currentText(), QStringLiteral("Select Flags..."));
        QCOMPARE(filledLabels(), 0);
        QCOMPARE(selector_->txtResult->text(), QString());
    }

    // Decode ticks exactly the bits of the value in the result box, whatever was ticked before, shows
    // the value as Add would, and says which bits the chosen family does not name.
    void decode_data()
    {
        // typed is the result box text before Decode; bits are the ticks expected after it; shown
        // is the result box after it, in the chosen radix; unnamed is any extra sentence about
        // bits the family has no description for.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("dec");
        QTest::addColumn<quint32>("bits");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("unnamed");
        QTest::newRow("hex, all named") << "0x448"
                                        << "Thing" << false << 0x448u << "0x448"
                                        << "";
        QTest::newRow("decimal shown in hex") << "1096"
                                              << "Thing" << false << 0x448u << "0x448"
                                              << "";
        QTest::newRow("hex shown in decimal") << "0x448"
                                              << "Thing" << true << 0x448u << "1096"
                                              << "";
        // Surface does not name bit 6 (0x40), so the report adds a sentence for it.
        QTest::newRow("a bit the family does not name") << "0x448"
                                                        << "Surface" << false << 0x448u << "0x448"
                                                        << "The Surface flags do not name 0x40.";
        QTest::newRow("no family chosen") << "0x448"
                                          << "Select Flags..." << false << 0x448u << "0x448"
                                          << "";
        // Spaces are ignored and -1 reads as all 32 bits set. Goal names only bits 0 and 1, so the
        // other 30 bits, mask 0xFFFFFFFC, are listed as unnamed.
        QTest::newRow("a cog's -1") << " -1 "
                                    << "Goal" << true << 0xFFFFFFFFu << "4294967295"
                                    << Texts::flagsNotNamed(QStringLiteral("Goal"), FlagSum::bitNames(0xFFFFFFFCu));
        QTest::newRow("bit 31") << "0x80000000"
                                << "Respawn Mask" << false << 0x80000000u << "0x80000000"
                                << "";
        QTest::newRow("zero") << "0"
                              << "Thing" << false << 0u << "0x0"
                              << "";
    }
    // Bits 0, 5 and 31 are ticked before Decode to show that it clears ticks the value does not
    // hold, as well as setting the ones it does.
    void decode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, family);
        QFETCH(bool, dec);
        QFETCH(quint32, bits);
        QFETCH(QString, shown);
        QFETCH(QString, unnamed);
        selector_->cmbFlags->setEditText(family);
        if (dec)
            selector_->radDec->click();
        for (int bit : {0, 5, 31})
            selector_->chk[bit]->setChecked(true);
        selector_->txtResult->setText(typed);
        QTest::mouseClick(selector_->cmdDecode, Qt::LeftButton);
        for (int bit = 0; bit < 32; ++bit)
            QVERIFY2(selector_->chk[bit]->isChecked() == bool((bits >> bit) & 1u), Captions[bit]);
        QCOMPARE(selector_->txtResult->text(), shown);
        // The expected report is the decoded sentence for the shown value and its bit names,
        // followed by the unnamed sentence if there is one. It must appear in both the host status
        // text and lblDecoded, without any prompt.
        QString report = Texts::flagsDecoded(shown, FlagSum::bitNames(bits));
        if (!unnamed.isEmpty())
            report += QLatin1Char(' ') + unnamed;
        QCOMPARE(test_->host.statusText, report);
        QCOMPARE(selector_->lblDecoded->text(), report);
        QCOMPARE(test_->prompter.asked.size(), 0);
        // What Decode shows decodes to the same bits.
        QTest::mouseClick(selector_->cmdDecode, Qt::LeftButton);
        QCOMPARE(selector_->txtResult->text(), shown);
        for (int bit = 0; bit < 32; ++bit)
            QCOMPARE(selector_->chk[bit]->isChecked(), bool((bits >> bit) & 1u));
    }

    // A decode line long enough to wrap over several lines takes room of its own: every row of
    // bits keeps its height, and the whole line shows.
    void longDecodeLineKeepsTheRows()
    {
        // Heights are taken only once the window is on screen, since before that the layout has
        // not given the labels their real sizes.
        QVERIFY(QTest::qWaitForWindowExposed(selector_));
        QVector<int> heights;
        for (int bit = 0; bit < 32; ++bit)
            heights.append(selector_->lbl[bit]->height());
        selector_->cmbFlags->setEditText(QStringLiteral("Goal"));
        // -1 with Goal gives a report listing 30 unnamed bits, long enough to wrap.
        selector_->txtResult->setText(QStringLiteral("-1"));
        selector_->cmdDecode->click();
        QVERIFY(selector_->lblDecoded->text().size() > 300);
        // Lets the layout react to the new label text before the heights are measured again.
        QCoreApplication::processEvents();
        for (int bit = 0; bit < 32; ++bit)
            QVERIFY2(selector_->lbl[bit]->height() >= heights.at(bit), Captions[bit]);
        const QLabel& decoded = *selector_->lblDecoded;
        // The decode label must be at least as tall as its wrapped text needs at its current
        // width; otherwise part of the report would be cut off.
        QVERIFY2(decoded.height() >= decoded.heightForWidth(decoded.width()),
            qPrintable(QStringLiteral("%1 < %2").arg(decoded.height()).arg(decoded.heightForWidth(decoded.width()))));
    }

    // The report of a Decode stays until Add or Reset makes it stale.
    void addAndResetClearTheReport()
    {
        // The same Decode is repeated before each button, because the first pass has already
        // cleared the report.
        for (QPushButton* button : {selector_->cmdAdd, selector_->cmdReset}) {
            selector_->txtResult->setText(QStringLiteral("0x1"));
            selector_->cmdDecode->click();
            QCOMPARE(selector_->lblDecoded->text(), QStringLiteral("Decoded 0x1: 0x1 ticked."));
            button->click();
            QCOMPARE(selector_->lblDecoded->text(), QString());
        }
    }

    // Return in the result box runs Decode: 0x11 ticks bits 0 and 4.
    void decodeOnEnterInTheResultBox()
    {
        selector_->txtResult->setText(QStringLiteral("0x11"));
        QTest::keyClick(selector_->txtResult, Qt::Key_Return);
        QVERIFY(selector_->chk[0]->isChecked());
        QVERIFY(selector_->chk[4]->isChecked());
        QCOMPARE(test_->host.statusText, QStringLiteral("Decoded 0x11: 0x1, 0x10 ticked."));
    }

    // Values Decode must refuse: empty text, anything past 32 bits, hex digits without the 0x
    // prefix, a fraction, and the picker's own overflow message.
    void decodeRefusesWhatIsNoValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("beyond 32 bits") << "0x100000000";
        QTest::newRow("words") << "SURFACEFLAGS";
        QTest::newRow("hex without prefix") << "44A";
        QTest::newRow("fraction") << "8.5";
        QTest::newRow("the picker's own error text") << "Number too large.  :(";
    }
    // The prompter's answer is queued before the click, because the prompt is asked during the
    // click. Afterwards, the result text, the ticks on bits 1 and 9, the status text and the
    // report are all as they were.
    void decodeRefusesWhatIsNoValue()
    {
        QFETCH(QString, typed);
        for (int bit : {1, 9})
            selector_->chk[bit]->setChecked(true);
        test_->host.setStatusText(QStringLiteral("before"));
        selector_->txtResult->setText(typed);
        test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        QTest::mouseClick(selector_->cmdDecode, Qt::LeftButton);
        QCOMPARE(test_->prompter.kinds(), QStringList{QStringLiteral("ask")});
        QCOMPARE(test_->prompter.asked.first().prompt, Texts::flagValueUnreadable(typed));
        QVERIFY(test_->prompter.unexpected.isEmpty());
        QCOMPARE(selector_->txtResult->text(), typed);
        for (int bit = 0; bit < 32; ++bit)
            QCOMPARE(selector_->chk[bit]->isChecked(), bit == 1 || bit == 9);
        QCOMPARE(test_->host.statusText, QStringLiteral("before"));
        QCOMPARE(selector_->lblDecoded->text(), QString());
    }

    // Insert adds up the ticked bits and puts the total at the caret of the target cog, replacing a
    // selection, as one step Undo takes back.
    void insertPutsTheTotalAtTheCaret()
    {
        // The text is 25 characters long, and select(20, 3) covers "0x1": "SetThingFlags(" is 14
        // characters, "door, " brings it to 20, and the value is 3 characters.
        CogDocument& cog = test_->host.openCog(QStringLiteral("SetThingFlags(door, 0x1);"));
        CogTextEdit& box = cog.text();
        box.select(20, 3);
        for (int bit : {3, 6, 10})
            selector_->chk[bit]->setChecked(true);
        QTest::mouseClick(selector_->cmdInsert, Qt::LeftButton);
        // 0x448 replaces the selected 0x1, and the result box shows the same total. The status
        // text, the last history entry and lblDecoded all carry the same inserted message.
        QCOMPARE(cog.plainText(), QStringLiteral("SetThingFlags(door, 0x448);"));
        QCOMPARE(selector_->txtResult->text(), QStringLiteral("0x448"));
        QCOMPARE(test_->host.statusText, Texts::flagValueInserted(QStringLiteral("0x448")));
        QCOMPARE(test_->host.history.last(), test_->host.statusText);
        QCOMPARE(selector_->lblDecoded->text(), test_->host.statusText);
        QVERIFY(cog.Modified());
        // After the first insert the caret sits after 0x448, so a second insert in decimal puts
        // 1096 right there.
        selector_->radDec->click();
        QTest::mouseClick(selector_->cmdInsert, Qt::LeftButton);
        QCOMPARE(cog.plainText(), QStringLiteral("SetThingFlags(door, 0x4481096);"));
        // One undo removes only the second insert, so each Insert is a single undo step.
        box.undo();
        QCOMPARE(cog.plainText(), QStringLiteral("SetThingFlags(door, 0x448);"));
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    // With no target cog, Insert asks through the prompter with the total (bit 2 is 0x4) and still
    // shows that total in the result box.
    void insertWithoutACogSaysSo()
    {
        QVERIFY(!test_->host.targetCog());
        selector_->chk[2]->setChecked(true);
        test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        QTest::mouseClick(selector_->cmdInsert, Qt::LeftButton);
        QCOMPARE(test_->prompter.kinds(), QStringList{QStringLiteral("ask")});
        QCOMPARE(test_->prompter.asked.first().prompt, Texts::flagValueNoCog(QStringLiteral("0x4")));
        QCOMPARE(selector_->txtResult->text(), QStringLiteral("0x4"));
    }

private:
    // Clicks the calculator's selector button and looks for the picker among the calculator's
    // children. Returns null unless it was found and is visible, which is what init and the reopen
    // test check.
    frmSelector* open()
    {
        hex_->cmdSelector->click();
        auto* selector = hex_->findChild<frmSelector*>();
        return selector && selector->isVisible() ? selector : nullptr;
    }
    // Counts the labels with any text, which is how many bits the current family describes.
    int filledLabels() const
    {
        int filled = 0;
        for (QLabel* label : selector_->lbl)
            filled += label->text().isEmpty() ? 0 : 1;
        return filled;
    }

    // The harness that owns the host window, settings and prompter for one test.
    std::unique_ptr<ToolTest> test_;
    // Neither pointer owns its window; both are reset to new windows in init and become invalid
    // after cleanup.
    frmHex* hex_ = nullptr;
    frmSelector* selector_ = nullptr;
};

QTEST_MAIN(TestSelector)
#include "tst_selector.moc"
