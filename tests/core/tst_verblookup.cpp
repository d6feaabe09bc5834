/*
 * Checks the two steps behind Verify against the shared VerbTable. One picks the name to look up,
 * from the selection or else from the caret's line and column. The other turns the selection into
 * the messages shown. Every lookup case runs for both window kinds, and in these rows their
 * expected messages differ only when nothing is selected.
 */
#include "core/Texts.h"
#include "core/VerbLookup.h"
#include "core/VerbTable.h"

#include <QtTest>

// What Verify reports for a selection: the selection lower-cased and otherwise compared as it is;
// and what it looks up, from the selection or the caret.
class TestVerbLookup : public QObject {
    Q_OBJECT
private slots:
    void messages_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<QStringList>("expected");
        const QString huh = Texts::VerbNotFound;
        const QString nothing = Texts::NothingSelected;
        const QString setPulse = QStringLiteral("SetPulse(flex_delay);");
        const QString sectorLight = QStringLiteral("SetSectorLight(sector, flex_light, flex_delay);");
        // Adds each case once per window kind, prefixing the row name with "frame" or "classic".
        for (bool frame : {true, false}) {
            const char* window = frame ? "frame" : "classic";
            QTest::addRow("%s SetPulse", window) << QStringLiteral("SetPulse") << frame << QStringList{setPulse};
            QTest::addRow("%s SETPULSE", window) << QStringLiteral("SETPULSE") << frame << QStringList{setPulse};
            // " setpulse", "setpulse " and "SetPulse(" all miss, as does a selection spanning a
            // line break, while "SETPULSE" matches.
            QTest::addRow("%s leading blank", window) << QStringLiteral(" setpulse") << frame << QStringList{huh};
            QTest::addRow("%s trailing blank", window) << QStringLiteral("setpulse ") << frame << QStringList{huh};
            QTest::addRow("%s with parenthesis", window) << QStringLiteral("SetPulse(") << frame << QStringList{huh};
            QTest::addRow("%s over a line break", window)
                << QStringLiteral("Sleep\nSetPulse") << frame << QStringList{huh};
            // Misses because the table holds this row as getsurfaccevertexpos.
            QTest::addRow("%s name of a misspelt row", window)
                << QStringLiteral("GetSurfaceVertexPos") << frame << QStringList{huh};
            // A name held by two rows yields one message per row.
            QTest::addRow("%s repeated name", window)
                << QStringLiteral("SetSectorLight") << frame << QStringList{sectorLight, sectorLight};
            // A row holding a note returns that note as its message.
            QTest::addRow("%s note row", window)
                << QStringLiteral("GetGoalFlags") << frame << QStringList{QStringLiteral("This verb does not exist!")};
        }
        // With nothing selected, Frame reports not-found first and then the nothing-selected text;
        // Classic reports only the latter.
        QTest::newRow("frame nothing selected") << QString() << true << QStringList{huh, nothing};
        QTest::newRow("classic nothing selected") << QString() << false << QStringList{nothing};
    }
    void messages()
    {
        QFETCH(QString, selection);
        QFETCH(bool, frame);
        QFETCH(QStringList, expected);
        const auto window = frame ? VerbLookup::Window::Frame : VerbLookup::Window::Classic;
        QCOMPARE(VerbLookup::messages(selection, window, VerbTable::instance()), expected);
    }

    // What Verify looks up: a selection without the blanks around it, else the name at the caret.
    void verifiedName_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        // In this line "SetPulse" spans columns 4 to 11 and "player_1" spans 13 to 20. So columns
        // 4, 7 and 12 all give "SetPulse", and 17 gives "player_1". Tab and newline count as
        // blanks when trimming a selection, and a column past the end of "Sleep" is held at its
        // end.
        const QString line = QStringLiteral("    SetPulse(player_1, 0.5);");
        QTest::newRow("exact selection") << "SetPulse" << line << 0 << "SetPulse";
        QTest::newRow("blanks around the selection") << " \tSetPulse \n" << line << 0 << "SetPulse";
        QTest::newRow("blanks inside stay") << " Set Pulse " << line << 0 << "Set Pulse";
        QTest::newRow("only blanks selected") << "  " << line << 0 << "";
        QTest::newRow("caret inside a name") << "" << line << 7 << "SetPulse";
        QTest::newRow("caret before a name") << "" << line << 4 << "SetPulse";
        QTest::newRow("caret after a name") << "" << line << 12 << "SetPulse";
        QTest::newRow("underscore and digit") << "" << line << 17 << "player_1";
        QTest::newRow("caret among blanks") << "" << line << 2 << "";
        QTest::newRow("empty line") << ""
                                    << "" << 0 << "";
        QTest::newRow("caret past the line") << ""
                                             << "Sleep" << 40 << "Sleep";
    }
    void verifiedName()
    {
        QFETCH(QString, selection);
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, expected);
        QCOMPARE(VerbLookup::verifiedName(selection, line, column), expected);
    }
};

QTEST_GUILESS_MAIN(TestVerbLookup)
#include "tst_verblookup.moc"
