#include "ListClicks.h"
#include "ToolTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmCheck.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A door cog with no problems; line 10 (one-based) is where a test puts a mistake.
QString door(const QString& line10 = QString())
{
    return QStringLiteral("# door\nsymbols\nsound      doorsound\nthing      door    linkid=1\n"
                          "message    activated\nend\ncode\nactivated:\n    SetPulse(0.5);\n")
        + line10 + QStringLiteral("    MoveToFrame(door, 1, 8.0);\n    Sleep(2);\n    return;\nend\n");
}

const QString Mistake = QStringLiteral("    Frobnicate(1);\n");

}

// The Cog Check window over a cog that is checked as it is typed: its rows keep to the text as it
// is now, between checks too.
class TestCogCheck : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowTheText()
    {
        ToolTest test;
        CogDocument& cog = test.host.openCog(door(Mistake));
        auto* check = test.show<frmCheck>();
        QTRY_COMPARE(cog.checkState(), CogDocument::CheckState::Current);
        QCOMPARE(rows(*check), QStringList{QStringLiteral("10:5")});
        QVERIFY(check->lblCheck->isHidden());

        // Two lines above it: the row says where the mistake is now, before any check again.
        cog.text().select(0, 0);
        cog.text().replaceSelection(QStringLiteral("# two lines\n# more\n"));
        QCOMPARE(rows(*check), QStringList{QStringLiteral("12:5")});
        // Enter on the row goes there.
        cog.text().select(0, 0);
        enter(*check, 0);
        QCOMPARE(cog.text().caretLine(), 11);
        QCOMPARE(cog.text().caretColumn(), 4);
        // A word typed before it on its own line: the row follows along the line.
        QTRY_COMPARE(cog.checkState(), CogDocument::CheckState::Current);
        cog.text().setCursorPosition(11, 0);
        QTest::keyClicks(&cog.text(), QStringLiteral("  "));
        QTRY_COMPARE(cog.checkState(), CogDocument::CheckState::Current);
        QCOMPARE(rows(*check), QStringList{QStringLiteral("12:7")});
        // A double-click goes there too.
        cog.text().select(0, 0);
        ListClicks::doubleClick(*check->lstFindings, 0);
        QCOMPARE(cog.text().caretLine(), 11);
        QCOMPARE(cog.text().caretColumn(), 6);

        // The mistake mended: its row goes at once, and the check says so.
        const int at = int(cog.plainText().indexOf(QStringLiteral("Frobnicate")));
        cog.text().select(at, 10);
        cog.text().replaceSelection(QStringLiteral("Sleep"));
        QCOMPARE(rows(*check), QStringList());
        QTRY_COMPARE(check->lblCheck->text(), Texts::CheckNoProblems);
        QVERIFY(check->lblCheck->isVisible());

        // A new mistake typed on another line appears with its line.
        cog.text().setCursorPosition(13, 13);
        QTest::keyClicks(&cog.text(), QStringLiteral(" Frobnicate(2);"));
        QTRY_COMPARE(rows(*check), QStringList{QStringLiteral("14:15")});
        QVERIFY(check->lblCheck->isHidden());
    }

    // Findings on lines before an edit stay where they were; those after it move with their lines.
    void rowsAboveAnEditStay()
    {
        ToolTest test;
        QString text = door(Mistake);
        text.insert(text.indexOf(QStringLiteral("    return;")), QStringLiteral("    Frobnicate(3);\n"));
        CogDocument& cog = test.host.openCog(text);
        auto* check = test.show<frmCheck>();
        QTRY_COMPARE(cog.checkState(), CogDocument::CheckState::Current);
        QCOMPARE(rows(*check), (QStringList{QStringLiteral("10:5"), QStringLiteral("13:5")}));
        cog.text().setCursorPosition(11, 0);
        cog.text().replaceSelection(QStringLiteral("\n\n\n"));
        QCOMPARE(rows(*check), (QStringList{QStringLiteral("10:5"), QStringLiteral("16:5")}));
        // A line joined to the one before: the row of that line goes, the other follows.
        cog.text().setCursorPosition(15, 0);
        cog.text().SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
        cog.text().reportEdits();
        QCOMPARE(rows(*check), (QStringList{QStringLiteral("10:5")}));
    }

    // What the line under the list says, with the cog checked only by Check Cog.
    void saysWhatTheListIsOf()
    {
        ToolTest test;
        CogDocument& cog = test.host.openCog(door());
        cog.setChecking(false, coglang::GameChoice::Detect);
        auto* check = test.show<frmCheck>();
        QVERIFY(!cog.checkPending());
        QCOMPARE(check->lblCheck->text(), Texts::CheckNotChecked);
        QVERIFY(check->lblCheck->isVisible());

        cog.checkNow();
        QCOMPARE(check->lblCheck->text(), Texts::CheckNoProblems);

        // Edited since: the list is older than the text, and says so.
        cog.text().setCursorPosition(9, 0);
        cog.text().replaceSelection(Mistake);
        QVERIFY(!cog.checkPending());
        QCOMPARE(rows(*check), QStringList());
        QCOMPARE(check->lblCheck->text(), Texts::CheckOutOfDate);

        cog.checkNow();
        QCOMPARE(rows(*check), QStringList{QStringLiteral("10:5")});
        QVERIFY(check->lblCheck->isHidden());
        cog.text().setCursorPosition(0, 0);
        cog.text().replaceSelection(QStringLiteral("\n"));
        QCOMPARE(rows(*check), QStringList{QStringLiteral("11:5")});
        QCOMPARE(check->lblCheck->text(), Texts::CheckOutOfDate);

        // Another cog in the same box (an Open in the Classic window): nothing of the one before.
        cog.load(BoxText{QByteArrayLiteral("symbols\r\nend\r\n"), LineBreak::CrLf});
        QCOMPARE(rows(*check), QStringList());
        QCOMPARE(check->lblCheck->text(), Texts::CheckNotChecked);
    }

    // Fix mends the selected row's finding and only it; Undo takes the whole fix back at once.
    void fixMendsTheSelectedFinding()
    {
        ToolTest test;
        const QString text = door(QStringLiteral("    Frobnicate(1);\n    Slep(1);\n"));
        CogDocument& cog = test.host.openCog(text);
        auto* check = test.show<frmCheck>();
        QTRY_COMPARE(cog.checkState(), CogDocument::CheckState::Current);
        QCOMPARE(rows(*check), (QStringList{QStringLiteral("10:5"), QStringLiteral("11:5")}));
        // No verb is close to this name: nothing to fix.
        check->lstFindings->setCurrentItem(check->lstFindings->topLevelItem(0));
        QVERIFY(!check->cmdFix->isEnabled());
        QVERIFY(!check->cmdFixAll->isEnabled());

        check->lstFindings->setCurrentItem(check->lstFindings->topLevelItem(1));
        QVERIFY(check->cmdFix->isEnabled());
        QCOMPARE(check->cmdFix->toolTip(), QStringLiteral("Write Sleep"));
        check->cmdFix->click();
        QCOMPARE(cog.plainText(), door(QStringLiteral("    Frobnicate(1);\n    Sleep(1);\n")));
        // Checked again: the row went, the one left is selected, the list has the keyboard.
        QCOMPARE(cog.checkState(), CogDocument::CheckState::Current);
        QCOMPARE(rows(*check), QStringList{QStringLiteral("10:5")});
        QCOMPARE(check->lstFindings->currentItem(), check->lstFindings->topLevelItem(0));
        QCOMPARE(check->focusWidget(), check->lstFindings);
        QVERIFY(!check->cmdFix->isEnabled());

        cog.text().undo();
        QCOMPARE(cog.plainText(), text);
    }

    // Fix All mends every finding of the selected one's kind that has a fix, in one step to undo,
    // in a cog with Windows line breaks.
    void fixAllMendsTheKind()
    {
        ToolTest test;
        const QString text = QStringLiteral(
            "symbols\r\nmessage activated\r\nflex speed = 2.0 lcoal\r\nflex delay = 1.0\r\nend\r\ncode\r\n"
            "activated:\r\n  Slep(speed);\r\n  Frobnicate(delay);\r\n  Slep(delay);\r\n  return;\r\nend\r\n");
        CogDocument& cog = test.host.openCog(QString());
        cog.load(BoxText{text.toLatin1(), LineBreak::CrLf});
        auto* check = test.show<frmCheck>();
        QTRY_COMPARE(cog.checkState(), CogDocument::CheckState::Current);
        QCOMPARE(rows(*check).size(), 6);
        check->lstFindings->setCurrentItem(check->lstFindings->topLevelItem(0)); // speed's blanks
        QVERIFY(check->cmdFixAll->isEnabled());
        check->cmdFixAll->click();
        const QString blanksFixed =
            QStringLiteral("symbols\nmessage activated\nflex speed=2.0 lcoal\nflex delay=1.0\nend\ncode\n"
                           "activated:\n  Slep(speed);\n  Frobnicate(delay);\n  Slep(delay);\n  return;\nend\n");
        QCOMPARE(cog.plainText(), blanksFixed);
        QCOMPARE(rows(*check).size(), 4);
        QCOMPARE(check->lstFindings->currentItem(), check->lstFindings->topLevelItem(0)); // now "lcoal"

        check->lstFindings->setCurrentItem(check->lstFindings->topLevelItem(1)); // the first Slep
        check->cmdFixAll->click();
        QString verbsFixed = blanksFixed;
        verbsFixed.replace(QStringLiteral("Slep"), QStringLiteral("Sleep"));
        QCOMPARE(cog.plainText(), verbsFixed);
        QCOMPARE(rows(*check), (QStringList{QStringLiteral("3:16"), QStringLiteral("9:3")}));
        // The file keeps its own line breaks.
        QCOMPARE(QString::fromLatin1(cog.encoded().bytes), QString(verbsFixed).replace(u'\n', QStringLiteral("\r\n")));

        cog.text().undo();
        QCOMPARE(cog.plainText(), blanksFixed);
        cog.text().undo();
        QCOMPARE(QString::fromLatin1(cog.encoded().bytes), text);
    }

    // A fix is made in the text as it is, not where its finding was when the list was made: rows
    // older than the text still mend the right place, past characters of more than one byte.
    void fixFollowsTheTextSinceTheCheck()
    {
        ToolTest test;
        CogDocument& cog = test.host.openCog(door(QStringLiteral("    Slep(1);\n")));
        cog.setChecking(false, coglang::GameChoice::Detect);
        auto* check = test.show<frmCheck>();
        cog.checkNow();
        const QString added = QStringLiteral("# a door by Ren\u00e9e \u2013 \u20ac5\n");
        cog.text().setCursorPosition(0, 0);
        cog.text().replaceSelection(added);
        QCOMPARE(cog.checkState(), CogDocument::CheckState::Edited);
        QCOMPARE(rows(*check), QStringList{QStringLiteral("11:5")});
        check->lstFindings->setCurrentItem(check->lstFindings->topLevelItem(0));
        check->cmdFix->click();
        QCOMPARE(cog.plainText(), added + door(QStringLiteral("    Sleep(1);\n")));
        QCOMPARE(rows(*check), QStringList());
    }

private:
    // Each row as "line:column".
    static QStringList rows(const frmCheck& check)
    {
        QStringList places;
        for (int i = 0; i < check.lstFindings->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = check.lstFindings->topLevelItem(i);
            places.append(row->text(1) + QLatin1Char(':') + row->text(2));
        }
        return places;
    }

    static void enter(frmCheck& check, int row)
    {
        check.lstFindings->setCurrentItem(check.lstFindings->topLevelItem(row));
        check.lstFindings->setFocus();
        QTest::keyClick(check.lstFindings, Qt::Key_Return);
    }
};

QTEST_MAIN(TestCogCheck)
#include "tst_cogcheck.moc"
