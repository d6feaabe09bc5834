/*
 * Tests the Symbol Builder through its widgets. Each test opens an empty cog in the host first, so
 * that cog is the target, then shows the builder. Every field change rebuilds the preview line:
 * type, a space, the name with the array text appended, and then "=value", " LinkID=", " mask="
 * and " Local" parts as filled. Add inserts that line plus a line break at the target cog's caret,
 * grows the editable lists, and steps the counters when asked. Reset clears the fields but keeps
 * Local and the lists.
 */
#include "ToolTest.h"

#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmSymbol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns every item text of the combo box in list order, so whole lists can be compared at once.
QStringList items(const QComboBox* box)
{
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result.append(box->itemText(i));
    return result;
}

// The designed contents of the type list, in order. listsGrowOnAdd and the reload test compare
// against it.
const QStringList DesignedTypes = {"ai", "cog", "flex", "float", "int", "keyframe", "material", "model", "sector",
    "sound", "surface", "template", "thing", "vector"};

}

// The Symbol Builder driven as a user drives it: typing into its fields, pressing its buttons and
// reading the preview and the cog it writes into, the target of a main window that stands in for
// the frame or the Classic window.
class TestSymbol : public QObject {
    Q_OBJECT
private slots:
    // The cog is opened before the builder is shown, so it is the host's target when the builder
    // appears. cog_ keeps a pointer to it for later checks.
    void init()
    {
        test_ = std::make_unique<ToolTest>();
        cog_ = &test_->host.openCog();
        symbol_ = test_->show<frmSymbol>();
    }
    void cleanup() { test_.reset(); }

    void designedState()
    {
        QCOMPARE(symbol_->windowTitle(), QStringLiteral("Symbol Builder"));
        // The builder is a child of the host window.
        QCOMPARE(symbol_->parentWidget(), &test_->host);
        const char* captions[][2] = {
            {"lblType", "Symbol type:"},
            {"lblName", "Symbol name:"},
            {"lblArray", "Array:"},
            {"lblValue", "Value:"},
            {"lblID", "LinkID:"},
            {"lblMask", "Mask:"},
        };
        for (const auto& row : captions)
            QCOMPARE(symbol_->findChild<QLabel*>(row[0])->text(), QString::fromUtf8(row[1]));
        QCOMPARE(symbol_->findChild<QCheckBox*>("chkIncrement")->text(), QStringLiteral("Auto increment?"));
        QCOMPARE(symbol_->findChild<QCheckBox*>("chkIncrement2")->text(), QStringLiteral("Auto increment?"));
        QCOMPARE(symbol_->findChild<QCheckBox*>("chkLocal")->text(), QStringLiteral("Local?"));
        QCOMPARE(symbol_->findChild<QPushButton*>("cmdAdd")->text(), QStringLiteral("Add!"));
        QCOMPARE(symbol_->findChild<QPushButton*>("cmdReset")->text(), QStringLiteral("Reset"));
        QVERIFY(symbol_->findChild<QWidget*>("frameSymbol"));
        QCOMPARE(items(symbol_->cmbSymbol), DesignedTypes);
        QCOMPARE(items(symbol_->cmbValue), QStringList{"(0/0/0)"});
        // Value and Mask each start with one suggestion, while all three combo boxes start with
        // empty edit text.
        QCOMPARE(items(symbol_->cmbMask), QStringList{"0x448"});
        for (QComboBox* box : {symbol_->cmbSymbol, symbol_->cmbValue, symbol_->cmbMask})
            QCOMPARE(box->currentText(), QString());
        for (QLineEdit* box : {symbol_->txtSymbol, symbol_->txtInt, symbol_->txtID})
            QCOMPARE(box->text(), QString());
        for (QCheckBox* box : {symbol_->chkIncrement, symbol_->chkIncrement2, symbol_->chkLocal})
            QVERIFY(!box->isChecked());
        QVERIFY(symbol_->txtOutput->isReadOnly());
        // With every field empty, the preview holds the single space that separates type from
        // name.
        QCOMPARE(symbol_->txtOutput->text(), QStringLiteral(" "));
    }

    // The window must be active before focus can move by Tab. Starting from the type list, each
    // Tab should land on the next control in this order.
    void tabOrder()
    {
        QApplication::setActiveWindow(symbol_);
        QVERIFY(QTest::qWaitForWindowActive(symbol_));
        symbol_->cmbSymbol->setFocus();
        const QList<QWidget*> order = {symbol_->txtSymbol, symbol_->txtInt, symbol_->chkIncrement, symbol_->cmbValue,
            symbol_->chkLocal, symbol_->txtID, symbol_->chkIncrement2, symbol_->cmbMask, symbol_->cmdAdd,
            symbol_->txtOutput, symbol_->cmdReset};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            // A combo box can pass focus to its inner line edit, so reaching the box's child also
            // counts.
            QVERIFY2(focused == next || focused->parentWidget() == next, qPrintable(next->objectName()));
        }
    }

    void previewAsTyped_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("array");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("linkId");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("line");
        // Worked line: "thing", a space, then "door" with the array "0" appended, then "
        // LinkID=1", " mask=0x448" and " Local".
        QTest::newRow("door") << "thing"
                              << "door"
                              << "0"
                              << ""
                              << "1"
                              << "0x448" << true << "thing door0 LinkID=1 mask=0x448 Local";
        QTest::newRow("speed") << "flex"
                               << "speed"
                               << ""
                               << "2.5"
                               << ""
                               << "" << false << "flex speed=2.5";
        // A LinkID of one space still adds the LinkID part, and the empty type and name still
        // leave their separating space. The result is two spaces, "LinkID=" and the typed space.
        QTest::newRow("blank LinkID") << ""
                                      << ""
                                      << ""
                                      << ""
                                      << " "
                                      << "" << false << "  LinkID= ";
        QTest::newRow("only Local") << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "" << true << "  Local";
    }
    void previewAsTyped()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, array);
        QFETCH(QString, value);
        QFETCH(QString, linkId);
        QFETCH(QString, mask);
        QFETCH(bool, local);
        QFETCH(QString, line);
        QTest::keyClicks(symbol_->cmbSymbol, type);
        QTest::keyClicks(symbol_->txtSymbol, name);
        QTest::keyClicks(symbol_->txtInt, array);
        QTest::keyClicks(symbol_->cmbValue, value);
        QTest::keyClicks(symbol_->txtID, linkId);
        QTest::keyClicks(symbol_->cmbMask, mask);
        if (local)
            clickBox(symbol_->chkLocal);
        // The public symbolLine() must match the preview text exactly.
        QCOMPARE(symbol_->txtOutput->text(), line);
        QCOMPARE(symbol_->symbolLine(), line);
    }

    // Choosing items from the lists, not just typing, also rebuilds the preview.
    void pickingFromTheListsBuildsTheLine()
    {
        symbol_->cmbSymbol->setCurrentIndex(DesignedTypes.indexOf("vector"));
        QTest::keyClicks(symbol_->txtSymbol, QStringLiteral("dir"));
        symbol_->cmbValue->setCurrentIndex(0);
        QCOMPARE(symbol_->txtOutput->text(), QStringLiteral("vector dir=(0/0/0)"));
    }

    void addInsertsAtTheCaretWithALineBreak()
    {
        CogDocument& cog = *cog_;
        // "symbols\nend" with the caret at 8, which is the start of "end". Marking the cog
        // unmodified afterwards means Modified() can only come from Add.
        cog.text().replaceSelection(QStringLiteral("symbols\nend"));
        cog.text().select(8, 0);
        cog.markUnmodified();
        typeLine(QStringLiteral("thing"), QStringLiteral("door"));
        click("cmdAdd");
        // "thing door" plus a line break is 11 characters, so the caret ends at 8 + 11 = 19, just
        // after the inserted line.
        QCOMPARE(cog.plainText(), QStringLiteral("symbols\nthing door\nend"));
        QCOMPARE(cog.text().selectionStart(), 19);
        QVERIFY(cog.Modified());
        // When encoded, the cog's line breaks become CR LF.
        QCOMPARE(cog.encoded().bytes, QByteArray("symbols\r\nthing door\r\nend"));
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    void addReplacesTheSelection()
    {
        CogDocument& cog = *cog_;
        cog.text().replaceSelection(QStringLiteral("a OLD b"));
        // Selects "OLD" (three characters from 2), which the inserted line then replaces.
        cog.text().select(2, 3);
        typeLine(QStringLiteral("int"), QStringLiteral("x"));
        click("cmdAdd");
        QCOMPARE(cog.plainText(), QStringLiteral("a int x\n b"));
    }

    // With every field empty, Add still inserts the preview's single space and a line break.
    void everyEmptyFieldStillInsertsABlankLine()
    {
        click("cmdAdd");
        QCOMPARE(cog_->plainText(), QStringLiteral(" \n"));
    }

    // The target is asked for at each Add: the line goes to the cog that is the target now.
    void addGoesToTheTargetNow()
    {
        CogDocument* first = cog_;
        // Opening a second cog makes it the target, so the first Add writes there and leaves the
        // first cog unmodified.
        CogDocument* second = &test_->host.openCog();
        typeLine(QStringLiteral("int"), QStringLiteral("x"));
        click("cmdAdd");
        QCOMPARE(second->plainText(), QStringLiteral("int x\n"));
        QCOMPARE(first->plainText(), QString());
        QVERIFY(second->Modified());
        QVERIFY(!first->Modified());

        // After the target is switched back, the next Add goes to the first cog and the second
        // keeps its one line.
        test_->host.setTargetCog(first);
        click("cmdAdd");
        QCOMPARE(first->plainText(), QStringLiteral("int x\n"));
        QCOMPARE(second->plainText(), QStringLiteral("int x\n"));
    }

    // Two Adds with the same new type and mask add each once. An empty value adds nothing to the
    // value list.
    void listsGrowOnAdd()
    {
        QTest::keyClicks(symbol_->cmbSymbol, QStringLiteral("message"));
        QTest::keyClicks(symbol_->cmbMask, QStringLiteral("0x400"));
        click("cmdAdd");
        click("cmdAdd");
        QCOMPARE(items(symbol_->cmbSymbol), DesignedTypes + QStringList{"message"});
        QCOMPARE(items(symbol_->cmbMask), (QStringList{"0x448", "0x400"}));
        QCOMPARE(items(symbol_->cmbValue), QStringList{"(0/0/0)"}); // empty is never added

        // "Thing" differs from "thing" only in case and is still added as a new item. Typing
        // "thing" afterwards, which is already in the list, adds nothing: the count stays at the
        // designed size plus two.
        symbol_->cmbSymbol->setEditText(QStringLiteral("Thing"));
        click("cmdAdd");
        QCOMPARE(items(symbol_->cmbSymbol), DesignedTypes + QStringList({"message", "Thing"}));
        symbol_->cmbSymbol->setEditText(QStringLiteral("thing"));
        click("cmdAdd");
        QCOMPARE(symbol_->cmbSymbol->count(), DesignedTypes.size() + 2);
    }

    // What is typed into a list field stays as typed: no completion from the list, no case folding.
    void listFieldsKeepTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("type in capitals") << "cmbSymbol"
                                          << "Thing";
        QTest::newRow("type, start of two") << "cmbSymbol"
                                            << "so";
        QTest::newRow("type, start of many") << "cmbSymbol"
                                             << "s";
        QTest::newRow("value, start of a vector") << "cmbValue"
                                                  << "(";
        QTest::newRow("mask 0") << "cmbMask"
                                << "0";
        QTest::newRow("mask 0x4") << "cmbMask"
                                  << "0x4";
    }
    // Focus can only be set once the window is active. Tab then moves out of the field, and the
    // typed text must survive unchanged even where it begins items; for example, "s" begins
    // sector, sound and surface.
    void listFieldsKeepTheTextAsTyped()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        auto* box = symbol_->findChild<QComboBox*>(field);
        QVERIFY(QTest::qWaitForWindowActive(symbol_));
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        QCOMPARE(box->currentText(), typed);
    }

    void enterInAnyFieldPressesAdd_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("name") << "txtSymbol";
        QTest::newRow("type") << "cmbSymbol";
        QTest::newRow("value") << "cmbValue";
        QTest::newRow("mask") << "cmbMask";
        QTest::newRow("array") << "txtInt";
        QTest::newRow("LinkID") << "txtID";
        QTest::newRow("Local") << "chkLocal";
        QTest::newRow("preview") << "txtOutput";
    }
    // Return in any field, even on the Local box or in the read-only preview, inserts the line as
    // Add would. The new type still ends up in the list once.
    void enterInAnyFieldPressesAdd()
    {
        QFETCH(QString, field);
        QTest::keyClicks(symbol_->cmbSymbol, QStringLiteral("message"));
        QTest::keyClicks(symbol_->txtSymbol, QStringLiteral("m"));
        QWidget* target = symbol_->findChild<QWidget*>(field);
        // For a combo box, the key goes to its line edit, which is where typing happens.
        if (auto* box = qobject_cast<QComboBox*>(target))
            target = box->lineEdit();
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(cog_->plainText(), QStringLiteral("message m\n"));
        QCOMPARE(items(symbol_->cmbSymbol).count(QStringLiteral("message")), 1);
    }

    // Return on the Reset button resets the fields and inserts nothing.
    void enterOnResetResets()
    {
        QTest::keyClicks(symbol_->txtSymbol, QStringLiteral("m"));
        QTest::keyClick(symbol_->cmdReset, Qt::Key_Return);
        QCOMPARE(symbol_->txtSymbol->text(), QString());
        QCOMPARE(cog_->plainText(), QString());
    }

    // Worked steps: array 9 and LinkID -1 with both boxes ticked give lines with 9, 10 and 11 and
    // with -1, 0 and 1. The fields then hold the next values, 12 and 2, and the preview shows
    // them.
    void countersStepAfterEachAdd()
    {
        typeLine(QStringLiteral("thing"), QStringLiteral("name"));
        QTest::keyClicks(symbol_->txtInt, QStringLiteral("9"));
        QTest::keyClicks(symbol_->txtID, QStringLiteral("-1"));
        clickBox(symbol_->chkIncrement);
        clickBox(symbol_->chkIncrement2);
        for (int press = 0; press < 3; ++press)
            click("cmdAdd");
        QCOMPARE(
            cog_->plainText(), QStringLiteral("thing name9 LinkID=-1\nthing name10 LinkID=0\nthing name11 LinkID=1\n"));
        QCOMPARE(symbol_->txtInt->text(), QStringLiteral("12"));
        QCOMPARE(symbol_->txtID->text(), QStringLiteral("2"));
        QCOMPARE(symbol_->txtOutput->text(), QStringLiteral("thing name12 LinkID=2"));
    }

    void countersStayUnlessAsked()
    {
        QTest::keyClicks(symbol_->txtInt, QStringLiteral("4"));
        QTest::keyClicks(symbol_->txtID, QStringLiteral("7"));
        click("cmdAdd");
        QCOMPARE(symbol_->txtInt->text(), QStringLiteral("4"));
        QCOMPARE(symbol_->txtID->text(), QStringLiteral("7"));
    }

    // The array box takes at most 3 typed characters and the LinkID box 8. Stepping 999 gives
    // 1000, which is longer than the array box accepts by typing but stays whole, in the field and
    // in the preview.
    void steppedCounterLongerThanItsBoxStaysWhole()
    {
        QTest::keyClicks(symbol_->txtInt, QStringLiteral("99912"));
        QCOMPARE(symbol_->txtInt->text(), QStringLiteral("999"));
        QTest::keyClicks(symbol_->txtID, QStringLiteral("123456789"));
        QCOMPARE(symbol_->txtID->text(), QStringLiteral("12345678"));
        clickBox(symbol_->chkIncrement);
        click("cmdAdd");
        QCOMPARE(symbol_->txtInt->text(), QStringLiteral("1000"));
        QCOMPARE(symbol_->txtOutput->text(), QStringLiteral(" 1000 LinkID=12345678"));
    }

    void failedStepStartsBothCountersOver_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<bool>("stepArray");
        QTest::addColumn<QString>("linkId");
        QTest::addColumn<bool>("stepLinkId");
        QTest::addColumn<QString>("inserted");
        // In each row one step cannot be made: the array is not a number, LinkID is at 32767, or
        // LinkID is not a number after the array stepped.
        QTest::newRow("array not a number") << "abc" << true << "5" << false << " xabc LinkID=5\n";
        QTest::newRow("LinkID at the top") << "3" << false << "32767" << true << " x3 LinkID=32767\n";
        QTest::newRow("array stepped, then LinkID fails") << "3" << true << "x" << true << " x3 LinkID=x\n";
    }
    // The line is inserted with the values as typed. Then both counters are set to 0, even one
    // that stepped, and nothing is added to history or asked.
    void failedStepStartsBothCountersOver()
    {
        QFETCH(QString, array);
        QFETCH(bool, stepArray);
        QFETCH(QString, linkId);
        QFETCH(bool, stepLinkId);
        QFETCH(QString, inserted);
        QTest::keyClicks(symbol_->txtSymbol, QStringLiteral("x"));
        QTest::keyClicks(symbol_->txtInt, array);
        QTest::keyClicks(symbol_->txtID, linkId);
        symbol_->chkIncrement->setChecked(stepArray);
        symbol_->chkIncrement2->setChecked(stepLinkId);
        const qsizetype historyBefore = test_->host.history.size();
        click("cmdAdd");
        QCOMPARE(cog_->plainText(), inserted);
        QCOMPARE(symbol_->txtInt->text(), QStringLiteral("0"));
        QCOMPARE(symbol_->txtID->text(), QStringLiteral("0"));
        QCOMPARE(test_->host.history.size(), historyBefore);
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    // A ticked array step on an empty field also sets both counters to 0 after Add.
    void emptyCounterCannotStep()
    {
        clickBox(symbol_->chkIncrement);
        symbol_->txtInt->clear();
        QTest::keyClicks(symbol_->txtID, QStringLiteral("8"));
        click("cmdAdd");
        QCOMPARE(symbol_->txtInt->text(), QStringLiteral("0"));
        QCOMPARE(symbol_->txtID->text(), QStringLiteral("0"));
    }

    // With no target, Add inserts nothing, asks nothing and leaves the status text and history as
    // they were. The type list still grows, and both counters are zeroed.
    void noCogInsertsNothingAndZeroesTheCounters()
    {
        test_->host.setTargetCog(nullptr);
        QVERIFY(symbol_->isVisible());
        QTest::keyClicks(symbol_->cmbSymbol, QStringLiteral("message"));
        QTest::keyClicks(symbol_->txtInt, QStringLiteral("5"));
        QTest::keyClicks(symbol_->txtID, QStringLiteral("6"));
        test_->host.setStatusText(QStringLiteral("before"));
        const QStringList historyBefore = test_->host.history;
        click("cmdAdd");
        QCOMPARE(symbol_->txtInt->text(), QStringLiteral("0"));
        QCOMPARE(symbol_->txtID->text(), QStringLiteral("0"));
        QCOMPARE(test_->host.statusText, QStringLiteral("before"));
        QCOMPARE(test_->host.history, historyBefore);
        QVERIFY(test_->prompter.asked.isEmpty());
        QCOMPARE(items(symbol_->cmbSymbol).last(), QStringLiteral("message"));
        QCOMPARE(cog_->plainText(), QString());
        // Nothing was kept back for the next cog either.
        QCOMPARE(test_->host.openCog().plainText(), QString());
    }

    // The box is ticked and its field emptied without a click, so no 0 is written yet and the
    // preview is " n". A click that unticks, or one that ticks the LinkID box, then writes 0 into
    // that box's empty counter and the preview follows.
    void uncheckingAnEmptyCounterWritesZero()
    {
        QTest::keyClicks(symbol_->txtSymbol, QStringLiteral("n"));
        symbol_->chkIncrement->setChecked(true);
        symbol_->txtInt->clear();
        QCOMPARE(symbol_->txtOutput->text(), QStringLiteral(" n"));
        clickBox(symbol_->chkIncrement);
        QVERIFY(!symbol_->chkIncrement->isChecked());
        QCOMPARE(symbol_->txtInt->text(), QStringLiteral("0"));
        QCOMPARE(symbol_->txtOutput->text(), QStringLiteral(" n0"));
        clickBox(symbol_->chkIncrement2);
        QCOMPARE(symbol_->txtID->text(), QStringLiteral("0"));
        QCOMPARE(symbol_->txtOutput->text(), QStringLiteral(" n0 LinkID=0"));
    }

    // Reset leaves Local as it was, so the preview keeps " Local" after the single space when it
    // is ticked.
    void resetClearsAllButLocalAndTheLists_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("preview");
        QTest::newRow("Local off") << false << " ";
        QTest::newRow("Local on") << true << "  Local";
    }
    // Both step boxes are ticked and an Add is done before Reset. This shows that Reset unticks
    // them and keeps the items that Add put in the lists.
    void resetClearsAllButLocalAndTheLists()
    {
        QFETCH(bool, local);
        QFETCH(QString, preview);
        QTest::keyClicks(symbol_->cmbSymbol, QStringLiteral("message"));
        QTest::keyClicks(symbol_->txtSymbol, QStringLiteral("m"));
        QTest::keyClicks(symbol_->cmbValue, QStringLiteral("1"));
        QTest::keyClicks(symbol_->cmbMask, QStringLiteral("0x4"));
        symbol_->chkLocal->setChecked(local);
        symbol_->chkIncrement->setChecked(true);
        symbol_->chkIncrement2->setChecked(true);
        click("cmdAdd");
        click("cmdReset");
        for (QComboBox* box : {symbol_->cmbSymbol, symbol_->cmbValue, symbol_->cmbMask})
            QCOMPARE(box->currentText(), QString());
        for (QLineEdit* box : {symbol_->txtSymbol, symbol_->txtInt, symbol_->txtID})
            QCOMPARE(box->text(), QString());
        QVERIFY(!symbol_->chkIncrement->isChecked());
        QVERIFY(!symbol_->chkIncrement2->isChecked());
        QCOMPARE(symbol_->chkLocal->isChecked(), local);
        QCOMPARE(symbol_->txtOutput->text(), preview);
        QCOMPARE(items(symbol_->cmbSymbol).last(), QStringLiteral("message"));
        QCOMPARE(items(symbol_->cmbValue).last(), QStringLiteral("1"));
        QCOMPARE(items(symbol_->cmbMask).last(), QStringLiteral("0x4"));
    }

    // Reset moves focus to the type list, or to the line edit inside it.
    void resetFocusesTheType()
    {
        QApplication::setActiveWindow(symbol_);
        QVERIFY(QTest::qWaitForWindowActive(symbol_));
        symbol_->txtID->setFocus();
        click("cmdReset");
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused == symbol_->cmbSymbol || focused->parentWidget() == symbol_->cmbSymbol);
    }

    // After an Add with Local ticked, the window is closed and deferred deletes are flushed. The
    // QPointer going null shows the window was destroyed, and its Width setting must have been
    // saved.
    void closingSavesPlacementAndReloadStartsAfresh()
    {
        QTest::keyClicks(symbol_->cmbSymbol, QStringLiteral("message"));
        QTest::keyClicks(symbol_->txtSymbol, QStringLiteral("m"));
        symbol_->chkLocal->setChecked(true);
        click("cmdAdd");
        QPointer<frmSymbol> closed = symbol_;
        QVERIFY(symbol_->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
        QVERIFY(
            !test_->settings.read(QStringLiteral("frmSymbol"), QStringLiteral("Width")).value_or(QString()).isEmpty());
        // A newly shown builder starts from the designed lists and fields; nothing typed or added
        // before the close carries over.
        symbol_ = test_->show<frmSymbol>();
        QCOMPARE(items(symbol_->cmbSymbol), DesignedTypes);
        QCOMPARE(symbol_->txtSymbol->text(), QString());
        QVERIFY(!symbol_->chkLocal->isChecked());
        QCOMPARE(symbol_->txtOutput->text(), QStringLiteral(" "));
    }

private:
    // A check box takes a click on its box or caption, not on the empty space beside them.
    static void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    // Clicks the push button with the given object name in the middle, as a user would.
    void click(const char* button) { QTest::mouseClick(symbol_->findChild<QPushButton*>(button), Qt::LeftButton); }
    // Types the symbol type into the type list and the name into the name field, leaving the other
    // fields as they are.
    void typeLine(const QString& type, const QString& name)
    {
        QTest::keyClicks(symbol_->cmbSymbol, type);
        QTest::keyClicks(symbol_->txtSymbol, name);
    }

    // Owns the host, the settings and the prompter for one test; cleanup destroys it.
    std::unique_ptr<ToolTest> test_;
    // Non-owning pointers: cog_ is the cog opened in init, and symbol_ is the builder currently
    // shown, replaced when it is reopened.
    CogDocument* cog_ = nullptr;
    frmSymbol* symbol_ = nullptr;
};

QTEST_MAIN(TestSymbol)
#include "tst_symbol.moc"
