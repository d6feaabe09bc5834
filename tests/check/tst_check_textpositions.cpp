/*
 * Checks that a TextPositions kept up to date through update answers exactly like one built fresh
 * from the edited text. Each test edits the QString first, then calls update with the new text,
 * the edit's start, the count removed and the count inserted. compareWithFresh compares line
 * count, line starts, clamped offsets and the line and column of every offset. The rows aim at
 * edits that join a CR and an LF into one break or split one into two; randomEdits repeats this
 * over thousands of mixed edits.
 */
#include "check/TextPositions.h"

#include <QRandomGenerator>
#include <QTest>

using coglang::TextPositions;

// The line index kept up to date through edits must read every text as a fresh one does, at every
// kind of line break an edit can make, join or split.
class TestTextPositions : public QObject {
    Q_OBJECT

    static void compareWithFresh(const TextPositions& updated, const QString& text)
    {
        // Built from the final text alone, this is the reference the updated index must match.
        const TextPositions fresh(text);
        QCOMPARE(updated.lineCount(), fresh.lineCount());
        for (int line = 1; line <= fresh.lineCount(); ++line) {
            QCOMPARE(updated.lineStart(line), fresh.lineStart(line));
            // A column past the whole text's length probes how offsetAt clamps at a line's end;
            // both must clamp alike.
            QCOMPARE(updated.offsetAt(line, int(text.size()) + 1), fresh.offsetAt(line, int(text.size()) + 1));
        }
        // Offsets run up to text.size() inclusive, so the position after the last character is
        // checked too.
        for (int offset = 0; offset <= text.size(); ++offset) {
            QCOMPARE(updated.lineOf(offset), fresh.lineOf(offset));
            QCOMPARE(updated.columnOf(offset), fresh.columnOf(offset));
        }
    }

private slots:
    void edit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");

        // The LF lands right after the first CR: "a\r\nb\rc" still has 3 lines, since CR LF now
        // counts as one break.
        QTest::newRow("LF after a lone CR joins them") << "a\rb\rc" << 2 << 0 << "\n";
        QTest::newRow("CR before an LF joins them") << "a\nb" << 1 << 0 << "\r";
        // Dropping the LF at offset 2 leaves a lone CR, which still ends a line.
        QTest::newRow("LF of a CR LF removed") << "a\r\nb\r\nc" << 2 << 1 << "";
        QTest::newRow("CR of a CR LF removed") << "a\r\nb" << 1 << 1 << "";
        // "a\rx\nb" has 3 lines where "a\r\nb" had 2: one break becomes two.
        QTest::newRow("text between CR and LF") << "a\r\nb" << 2 << 0 << "x";
        QTest::newRow("text ending in CR before an LF") << "a\nb" << 1 << 0 << "x\r";
        QTest::newRow("lines inserted at the start") << "a\nb" << 0 << 0 << "x\r\ny\rz\n";
        QTest::newRow("break at the very end") << "a\nb" << 3 << 0 << "\r";
        QTest::newRow("all removed") << "a\r\nb\rc\n" << 0 << 7 << "";
        QTest::newRow("lines replaced by one") << "ab\ncd\r\nef\rgh\nij" << 1 << 10 << "Z";
        QTest::newRow("empty text") << "" << 0 << 0 << "\r\r\n\n";
    }

    void edit()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        TextPositions positions(text);
        text.replace(from, removed, inserted);
        // update gets the text after the edit plus the start and the lengths removed and inserted.
        positions.update(text, from, removed, int(inserted.size()));
        compareWithFresh(positions, text);
    }

    void randomEdits()
    {
        // Pieces that make and break every kind of line ending.
        const QStringList pieces{"a", "bc", "\n", "\r", "\r\n", "\n\r", "def\r\n"};
        // A fixed seed makes every run apply the same edits, so a failure can be replayed.
        QRandomGenerator random(20261214);
        QString text;
        for (int i = 0; i < 60; ++i)
            text += pieces.at(random.bounded(pieces.size()));
        TextPositions positions(text);
        for (int edit = 0; edit < 2000; ++edit) {
            // The start may equal the text's size, so edits at the very end occur.
            const int from = random.bounded(int(text.size()) + 1);
            // At most 6 characters are removed, and never past the end of the text.
            const int removed = random.bounded(std::min(int(text.size()) - from, 6) + 1);
            QString inserted;
            for (int n = random.bounded(4); n > 0; --n)
                inserted += pieces.at(random.bounded(pieces.size()));
            text.replace(from, removed, inserted);
            positions.update(text, from, removed, int(inserted.size()));
            compareWithFresh(positions, text);
            // A failed QCOMPARE returns only from compareWithFresh, so the loop checks here and
            // stops, naming the edit that broke.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after edit %1").arg(edit)));
        }
    }
};

QTEST_GUILESS_MAIN(TestTextPositions)
#include "tst_check_textpositions.moc"
