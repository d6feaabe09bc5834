/*
 * Checks the Add Verb window (frmAdd) against a test host: its category and verb lists, the syntax
 * line a chosen verb puts in its text box, how Add writes that line into the host's target cog,
 * its layout when resized and its saved placement. init builds a fresh ToolTest and opens an empty
 * cog before every test, and cleanup destroys it, so no window, cog or setting passes from one
 * test to the next. Every test gets the window from showAddVerb and checks the pointer before use.
 * Rows are found by their text through rowOf, so tests do not depend on row numbers.
 */
#include "ListClicks.h"
#include "ToolTest.h"

#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmAdd.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// The Add Verb window: categories, the syntax line of a verb, and Add writing into the target cog
// of a main window that stands in for the frame or the Classic window.
class TestAddVerb : public QObject {
    Q_OBJECT
private:
    // Owned for one test only: created in init and destroyed in cleanup.
    std::unique_ptr<ToolTest> test_;

    frmAdd* showAddVerb()
    {
        auto* add = test_->show<frmAdd>();
        // Null when the window is not exposed within the wait, which each caller catches with
        // QVERIFY.
        return QTest::qWaitForWindowExposed(add) ? add : nullptr;
    }
    // Every row's text in list order, for comparing whole lists and finding rows.
    static QStringList texts(const QListWidget& list)
    {
        QStringList result;
        for (int row = 0; row < list.count(); ++row)
            result.append(list.item(row)->text());
        return result;
    }
    // -1 when no row has the text, as QStringList::indexOf returns.
    static int rowOf(const QListWidget& list, const QString& text) { return int(texts(list).indexOf(text)); }
    // Chooses a category and double-clicks one of its verbs, as the user does.
    static void pick(frmAdd& add, const QString& category, const QString& verb)
    {
        // The category is clicked first because that click fills lstVerbs, so the verb row can
        // only be looked up after it.
        ListClicks::click(*add.lstCatagory, rowOf(*add.lstCatagory, category));
        const int row = rowOf(*add.lstVerbs, verb);
        // Names the verb in the failure message when it is missing from the category.
        QVERIFY2(row >= 0, qPrintable(verb));
        ListClicks::doubleClick(*add.lstVerbs, row);
    }

private slots:
    void init()
    {
        test_ = std::make_unique<ToolTest>();
        // This cog starts empty, which doubleClickTakesTheSyntaxLine relies on to show that a pick
        // alone writes nothing into it.
        test_->host.openCog();
    }
    void cleanup() { test_.reset(); }

    void loadsTheCategories()
    {
        frmAdd* add = showAddVerb();
        QVERIFY(add);
        QCOMPARE(add->windowTitle(), QStringLiteral("Add Verb"));
        QCOMPARE(add->parentWidget(), &test_->host);
        QCOMPARE(add->cmdAdd->text(), QStringLiteral("Add"));
        // 29 categories, from "AI" to "Weapon", with none selected, so the verb list starts empty.
        QCOMPARE(add->lstCatagory->count(), 29);
        QCOMPARE(add->lstCatagory->item(0)->text(), QStringLiteral("AI"));
        QCOMPARE(add->lstCatagory->item(28)->text(), QStringLiteral("Weapon"));
        QVERIFY(add->lstCatagory->selectedItems().isEmpty());
        QCOMPARE(add->lstVerbs->count(), 0);
        QVERIFY(add->txtAdd->text().isEmpty());
        QVERIFY(!add->txtAdd->isReadOnly());

        // The window must be active for the Tab presses to move focus; the expected order is
        // categories, verbs, text box, Add.
        QVERIFY(QTest::qWaitForWindowActive(add));
        add->lstCatagory->setFocus();
        for (QWidget* next : {static_cast<QWidget*>(add->lstVerbs), static_cast<QWidget*>(add->txtAdd),
                 static_cast<QWidget*>(add->cmdAdd)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Tabbing through the category list must not select a category or fill the verbs.
        QVERIFY(add->lstCatagory->selectedItems().isEmpty());
        QCOMPARE(add->lstVerbs->count(), 0);
    }

    void categoryFillsTheVerbs()
    {
        frmAdd* add = showAddVerb();
        QVERIFY(add);
        ListClicks::click(*add->lstCatagory, rowOf(*add->lstCatagory, QStringLiteral("Camera")));
        QCOMPARE(texts(*add->lstVerbs),
            QString("cyclecamera getcamerastateflags getcurrentcamera getprimaryfocus getsecondaryfocus "
                    "setcamerafocus setcamerastateflags setcurrentcamera setpovshake")
                .split(QLatin1Char(' ')));
        // Choosing another category replaces the verb list rather than adding to it.
        ListClicks::click(*add->lstCatagory, rowOf(*add->lstCatagory, QStringLiteral("Color")));
        QCOMPARE(texts(*add->lstVerbs),
            QString("adddynamicadd adddynamictint freecoloreffect modifycoloreffect newcoloreffect")
                .split(QLatin1Char(' ')));
        ListClicks::click(*add->lstCatagory, rowOf(*add->lstCatagory, QStringLiteral("Sector")));
        const QStringList sector = texts(*add->lstVerbs);
        // 31 rows in which three names each appear twice; the "repeated name" row below checks
        // which syntax a double-click on such a name gives.
        QCOMPARE(sector.size(), 31);
        for (const char* repeated : {"setsectoradjoins", "setsectorlight", "setsectorthrust"})
            QCOMPARE(sector.count(QLatin1String(repeated)), 2);
    }

    void doubleClickTakesTheSyntaxLine_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("syntax");
        QTest::newRow("slidewall") << "Anim / Cel"
                                   << "slidewall"
                                   << "animID = SlideWall(surface, norm_vec, speed);";
        // The syntax line may be a note instead of a call, and is taken word for word.
        QTest::newRow("note") << "Camera"
                              << "getsecondaryfocus"
                              << "This verb does nothing.  Use 'GetPrimaryFocus(1)' instead.";
        QTest::newRow("getcurweaponmode") << "Weapon"
                                          << "getcurweaponmode"
                                          << "weap_mode = GetCurWeaponMode();";
        QTest::newRow("getcurweapon") << "Weapon"
                                      << "getcurweapon"
                                      << "weap_bin = GetCurWeapon(player);";
        // A trailing blank in the syntax line is kept, not trimmed.
        QTest::newRow("trailing blank") << "AI"
                                        << "aiclearmode"
                                        << "AIClearMode(actor, flags); ";
        QTest::newRow("repeated name") << "Sector"
                                       << "setsectorlight"
                                       << "SetSectorLight(sector, flex_light, flex_delay);";
    }
    void doubleClickTakesTheSyntaxLine()
    {
        QFETCH(QString, category);
        QFETCH(QString, verb);
        QFETCH(QString, syntax);
        frmAdd* add = showAddVerb();
        QVERIFY(add);
        pick(*add, category, verb);
        QCOMPARE(add->txtAdd->text(), syntax);
        // A pick only fills the text box; nothing reaches the cog until Add.
        QVERIFY(test_->host.targetCog()->isEmpty());

        // Changing category afterwards leaves the taken line in the text box.
        ListClicks::click(*add->lstCatagory, 0);
        QCOMPARE(add->txtAdd->text(), syntax);
    }

    // A keyboard user: Enter on a verb takes its syntax line as a double-click does.
    void enterTakesTheSyntaxLine()
    {
        frmAdd* add = showAddVerb();
        QVERIFY(add);
        ListClicks::click(*add->lstCatagory, rowOf(*add->lstCatagory, QStringLiteral("Weapon")));
        add->lstVerbs->setFocus();
        add->lstVerbs->setCurrentRow(rowOf(*add->lstVerbs, QStringLiteral("getcurweapon")));
        // Return on the current row gives the same result as a double-click.
        QTest::keyClick(add->lstVerbs, Qt::Key_Return);
        QCOMPARE(add->txtAdd->text(), QStringLiteral("weap_bin = GetCurWeapon(player);"));
    }

    void findSyntaxOfAnUnknownNameKeepsTheText()
    {
        frmAdd* add = showAddVerb();
        QVERIFY(add);
        add->txtAdd->setText(QStringLiteral("kept"));
        // Neither name gives a syntax line here, so the text box must keep what it holds.
        add->FindSyntax(QStringLiteral("getsurfacevertexpos"));
        add->FindSyntax(QStringLiteral("SetPulse"));
        QCOMPARE(add->txtAdd->text(), QStringLiteral("kept"));
        // Called with no category chosen and so no verbs listed, it also leaves the text alone.
        add->lstVerbs_DblClick();
        QCOMPARE(add->txtAdd->text(), QStringLiteral("kept"));
    }

    void addInserts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        // "text" is the cog's starting text, and start/length the selection Add replaces; the line
        // always goes in with a line break after it. With "a\nb" and the caret at 2, the line
        // lands between "a\n" and "b".
        QTest::newRow("picked line at the caret")
            << ""
            << "a\nb" << 2 << 0 << "a\nanimID = SlideWall(surface, norm_vec, speed);\nb";
        QTest::newRow("typed text replaces the selection") << "Sleep(2.0);"
                                                           << "x OLD y" << 2 << 3 << "x Sleep(2.0);\n y";
        // "-" stands for an empty text box: only "\n" is inserted, so "ab" with the caret at 1
        // becomes "a\nb".
        QTest::newRow("empty text adds a line break") << "-"
                                                      << "ab" << 1 << 0 << "a\nb";
    }
    void addInserts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        CogDocument& cog = test_->host.openCog(text);
        cog.text().select(start, length);
        // Marks the loaded text as unchanged, so Modified below reflects only the Add.
        cog.SetOriginal();
        frmAdd* add = showAddVerb();
        QVERIFY(add);
        // Empty "typed" means pick slidewall; "-" leaves the box empty; anything else is typed key
        // by key.
        if (typed.isEmpty())
            pick(*add, QStringLiteral("Anim / Cel"), QStringLiteral("slidewall"));
        else if (typed != QLatin1String("-"))
            QTest::keyClicks(add->txtAdd, typed);
        const QString line = add->txtAdd->text();

        QTest::mouseClick(add->cmdAdd, Qt::LeftButton);

        QCOMPARE(cog.plainText(), expected);
        QVERIFY(cog.Modified());
        // Add leaves the text box as it was, so the same line can be added again.
        QCOMPARE(add->txtAdd->text(), line);
        // The same line can be added again, at the caret left after the first.
        add->cmdAdd->click();
        // The caret sits after the inserted line and its break. For the "typed text" row: 2 + 11 +
        // 1 = 14, just after "x Sleep(2.0);\n", where the second copy must go.
        const int caret = start + int(line.size()) + 1;
        QCOMPARE(cog.plainText(), expected.left(caret) + line + QLatin1Char('\n') + expected.mid(caret));
        // The encoded bytes must hold the line followed by CR LF, with the line as Latin-1.
        QVERIFY(cog.encoded().bytes.contains(line.toLatin1() + "\r\n"));
    }

    void addWithoutACogDoesNothing()
    {
        frmAdd* add = showAddVerb();
        QVERIFY(add);
        CogDocument* cog = test_->host.targetCog();
        // The pointer is kept so that the cog can still be checked after the host reports no
        // target.
        test_->host.setTargetCog(nullptr);
        add->txtAdd->setText(QStringLiteral("Sleep(1.0);"));
        const QStringList history = test_->host.history;

        add->cmdAdd->click();

        // With no target, Add must write nothing, open nothing, add no history entry and ask the
        // user nothing.
        QVERIFY(cog->isEmpty());
        QVERIFY(test_->host.opened.isEmpty());
        QCOMPARE(test_->host.history, history);
        QVERIFY(test_->prompter.asked.isEmpty());
    }

    void verbListGrowsWithTheWindow()
    {
        frmAdd* add = showAddVerb();
        QVERIFY(add);
        const QSize verbs = add->lstVerbs->size();
        const int categoriesWide = add->lstCatagory->width();
        const QSize text = add->txtAdd->size();
        const QSize button = add->cmdAdd->size();

        // The verb list takes all of the growth in both directions; QTRY waits for the layout to
        // be applied.
        add->resize(add->size() + QSize(120, 90));
        QTRY_COMPARE(add->lstVerbs->size(), verbs + QSize(120, 90));

        QCOMPARE(add->lstCatagory->width(), categoriesWide);
        QCOMPARE(add->lstCatagory->height(), add->lstVerbs->height());
        QCOMPARE(add->txtAdd->height(), text.height());
        QCOMPARE(add->txtAdd->width(), text.width() + 120);
        QCOMPARE(add->cmdAdd->size(), button);
        // The text box sits below the list, with the button on its row, to its right and flush
        // with the window's right edge.
        QVERIFY(add->txtAdd->y() >= add->lstVerbs->geometry().bottom());
        QCOMPARE(add->cmdAdd->y(), add->txtAdd->y());
        QVERIFY(add->cmdAdd->x() > add->txtAdd->geometry().right());
        QCOMPARE(add->cmdAdd->geometry().right(), add->width() - 1);
        QVERIFY(add->txtAdd->geometry().bottom() < add->height());
    }

    void placementIsSaved()
    {
        frmAdd* add = showAddVerb();
        QVERIFY(add);
        add->resize(add->size() + QSize(100, 60));
        const QSize size = add->size();
        // The QPointer turns null once the window is deleted, which proves close destroyed it.
        QPointer<frmAdd> closed = add;
        add->close();
        // Runs pending deleteLater calls now instead of waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
        QVERIFY(!test_->settings.get(QStringLiteral("frmAdd"), QStringLiteral("Width")).isEmpty());
        QVERIFY(!test_->settings.get(QStringLiteral("frmAdd"), QStringLiteral("Top")).isEmpty());

        frmAdd* again = showAddVerb();
        QVERIFY(again);
        // The new window takes the size saved on close, but starts with an empty verb list and
        // text box.
        QTRY_COMPARE(again->size(), size);
        QCOMPARE(again->lstVerbs->count(), 0);
        QVERIFY(again->txtAdd->text().isEmpty());
    }
};

// Creates the application and runs every private slot as a test; the moc include is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAddVerb)
#include "tst_addverb.moc"
