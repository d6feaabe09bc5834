/*
 * Tests lsp::FrameReader, which takes raw bytes through append and yields one lsp::Frame per
 * next() until that returns no value. It also tests lsp::TextDocument, which maps protocol line
 * and character positions to offsets of its text and back, and applies ranged edits. Framing is
 * fed in arbitrary pieces and with broken headers. Positions cover LF, CR LF and lone CR endings,
 * out-of-range values and a surrogate pair.
 */
#include "lsp/MessageFraming.h"
#include "lsp/TextDocument.h"

#include <QtTest>

#include <limits>

// The two places where bytes and columns are counted: cutting the input into messages, and turning
// protocol positions into offsets of a document's text.
class TestLspTextAndFrames : public QObject {
    Q_OBJECT

private slots:
    void framesArriveInPieces_data()
    {
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("one byte at a time") << 1;
        QTest::newRow("seven bytes") << 7;
        QTest::newRow("all at once") << 4096;
    }
    // Draining next() after each append means a frame must come out as soon as its last byte
    // arrives. The second body holds header-like text inside a string, which only the declared
    // length can tell apart from a real header.
    void framesArriveInPieces()
    {
        QFETCH(int, pieceSize);
        const QByteArray first = "{\"id\":1}";
        const QByteArray second = "{\"text\":\"Content-Length: 5 \\r\\n\"}"; // a header's words inside a string
        // The Content-Type line joins the second message's header block, so header lines other
        // than Content-Length must be accepted.
        const QByteArray input =
            lsp::frame(first) + "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n" + lsp::frame(second);
        lsp::FrameReader reader;
        QList<QByteArray> bodies;
        for (int at = 0; at < input.size(); at += pieceSize) {
            reader.append(input.mid(at, pieceSize));
            while (const std::optional<lsp::Frame> frame = reader.next()) {
                QVERIFY(!frame->malformed);
                bodies.append(frame->body);
            }
        }
        QCOMPARE(bodies, QList<QByteArray>({first, second}));
    }

    void wrongLengthCostsOnlyItsMessage_data()
    {
        QTest::addColumn<QByteArray>("broken");
        QTest::newRow("too long") << QByteArray("Content-Length: 900\r\n\r\n{\"id\":1}");
        QTest::newRow("too short") << QByteArray("Content-Length: 3\r\n\r\n{\"id\":1}");
        QTest::newRow("no number") << QByteArray("Content-Length: x\r\n\r\n{\"id\":1}");
        QTest::newRow("no length header") << QByteArray("Content-Type: text/plain\r\n\r\n{\"id\":1}");
    }
    // Exactly one frame may come out bad, either flagged malformed or cut short so it no longer
    // ends in a brace, and the good message after it must still arrive whole.
    void wrongLengthCostsOnlyItsMessage()
    {
        QFETCH(QByteArray, broken);
        lsp::FrameReader reader;
        reader.append(broken + lsp::frame("{\"id\":2}"));
        QList<QByteArray> good;
        int bad = 0;
        while (const std::optional<lsp::Frame> frame = reader.next()) {
            if (frame->malformed || !frame->body.endsWith('}'))
                ++bad;
            else
                good.append(frame->body);
        }
        QCOMPARE(bad, 1);
        QCOMPARE(good, QList<QByteArray>({"{\"id\":2}"}));
    }

    void positions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("offset");
        const QString text = QStringLiteral("ab\ncd\r\nef\rgh");
        QTest::newRow("first line") << text << 0 << 1 << 1;
        QTest::newRow("after LF") << text << 1 << 0 << 3;
        QTest::newRow("after CR LF") << text << 2 << 1 << 8;
        QTest::newRow("after a lone CR") << text << 3 << 2 << 12;
        // Columns past a line's end stop before its line break, here the CR at 5. Lines past the
        // last one stop at the text's end, even for INT_MAX.
        QTest::newRow("past a line's end, before its CR LF") << text << 1 << 9 << 5;
        QTest::newRow("past the last line") << text << 8 << 0 << 12;
        QTest::newRow("the largest column a client may send") << text << 1 << std::numeric_limits<int>::max() << 5;
        // A character outside the Basic Multilingual Plane takes two UTF-16 units, as in the editor.
        QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9F\x98\x80x") << 0 << 2 << 2;
    }
    void positions()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, character);
        QFETCH(int, offset);
        const lsp::TextDocument document(text, 1);
        QCOMPARE(document.offsetAt({line, character}), offset);
        // Mapping the offset to a position and back must be stable, so the second round trip gives
        // the same position as the first.
        const lsp::Position back = document.positionAt(offset);
        const lsp::Position again = document.positionAt(document.offsetAt(back));
        QCOMPARE(again.line, back.line);
        QCOMPARE(again.character, back.character);
    }

    void rangesReplaced()
    {
        lsp::TextDocument document(QStringLiteral("symbols\r\nend\rcode\n"), 1);
        document.replace({1, 0}, {1, 3}, QStringLiteral("END"), 2);
        document.replace({2, 4}, {3, 0}, QString(), 3);
        QCOMPARE(document.text(), QStringLiteral("symbols\r\nEND\rcode"));
        QCOMPARE(document.version(), 3);
    }
};

QTEST_GUILESS_MAIN(TestLspTextAndFrames)
#include "tst_lsp_textandframes.moc"
