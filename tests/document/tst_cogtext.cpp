/*
 * Checks decodeCog and encodeCog, which convert between cog bytes and editor text. decodeCog
 * returns a CogText whose text uses only "\n", plus a style, per-line breaks and mixed().
 * encodeCog takes the text and either one LineBreak or a function from line index to break. It
 * returns an EncodedCog holding bytes, or the line and character that have no byte. The tests
 * check that decoding and then encoding reproduces the input bytes exactly.
 */
#include "TestEnvironment.h"

#include "document/CogText.h"

#include <QDir>
#include <QtTest>

// Lets LineBreak be a column type in the QTest data tables and in QFETCH.
Q_DECLARE_METATYPE(LineBreak)

// Cog bytes to editor text and back: every byte survives and the file's line breaks come back.
class TestCogText : public QObject {
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<LineBreak>("style");
        QTest::addColumn<bool>("mixed");
        // When the bytes contain no break at all, decoding reports CrLf as the style.
        QTest::newRow("empty") << QByteArray() << "" << LineBreak::CrLf << false;
        QTest::newRow("no break") << QByteArray("end") << "end" << LineBreak::CrLf << false;
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << "a\nb\n" << LineBreak::CrLf << false;
        QTest::newRow("lf") << QByteArray("a\nb") << "a\nb" << LineBreak::Lf << false;
        // A CR not followed by LF still counts as a line break, with style Cr.
        QTest::newRow("lone cr") << QByteArray("a\rb") << "a\nb" << LineBreak::Cr << false;
        // In both mixed rows, the reported style is that of the first break in the bytes.
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc") << "a\nb\nc" << LineBreak::CrLf << true;
        // "\r\r\n" reads as a lone CR followed by a CRLF, so it gives two lines, not one.
        QTest::newRow("cr cr lf") << QByteArray("a\r\r\nb") << "a\n\nb" << LineBreak::Cr << true;
        QTest::newRow("high bytes") << QByteArray("\xa9\xf6\xfe") << QStringLiteral("\u00a9\u00f6\u00fe")
                                    << LineBreak::CrLf << false;
        // The length 3 is given explicitly because the literal would otherwise end at the NUL; the
        // NUL must survive as QChar(0).
        QTest::newRow("nul") << QByteArray("a\0b", 3) << QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")
                             << LineBreak::CrLf << false;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(LineBreak, style);
        QFETCH(bool, mixed);
        const CogText decoded = decodeCog(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.style, style);
        QCOMPARE(decoded.mixed(), mixed);
    }

    void everyByteRoundTrips()
    {
        QByteArray bytes;
        // Two passes over 0 to 255 give 512 bytes, with a lone LF (10 after 9) and a lone CR (13
        // before 14) in each pass, so the per-line breaks are needed.
        for (int round = 0; round < 2; ++round) {
            for (int value = 0; value < 256; ++value)
                bytes.append(char(value));
        }
        const CogText decoded = decodeCog(bytes);
        // Each line's own recorded break is looked up by index, with the decoded style as the
        // fallback when none is recorded.
        const EncodedCog encoded = encodeCog(decoded.text, [&](int i) { return decoded.breaks.value(i, decoded.style); });
        QVERIFY(encoded.ok());
        QCOMPARE(encoded.bytes, bytes);
    }

    void realCogsRoundTrip()
    {
        const QDir cogs(TestData::path(QStringLiteral("cogs")));
        const QStringList files = cogs.entryList({QStringLiteral("*.cog")});
        // A missing or nearly empty data folder fails here instead of passing with no files
        // checked.
        QVERIFY(files.size() >= 50);
        for (const QString& file : files) {
            const QByteArray bytes = TestData::bytes(QStringLiteral("cogs/") + file);
            const CogText decoded = decodeCog(bytes);
            // Each sample must use a single break style, because it is re-encoded with only
            // decoded.style.
            QVERIFY2(!decoded.mixed(), qPrintable(file));
            QCOMPARE(encodeCog(decoded.text, decoded.style).bytes, bytes);
        }
    }

    void paragraphSeparatorsAreLineBreaks()
    {
        // U+2029 can appear in box text and must be written as a line break in the requested
        // style.
        const QString boxText = QStringLiteral("a") + QChar::ParagraphSeparator + QStringLiteral("b");
        QCOMPARE(encodeCog(boxText, LineBreak::CrLf).bytes, QByteArray("a\r\nb"));
        QCOMPARE(encodeCog(boxText, LineBreak::Lf).bytes, QByteArray("a\nb"));
        QCOMPARE(encodeCog(boxText, LineBreak::Cr).bytes, QByteArray("a\rb"));
    }

    // The bytes 0x80 to 0x9F read as Windows shows them and are written back as the same bytes.
    void windowsCharactersOfTheHighBytes()
    {
        const QByteArray bytes("\x80\x81\x85\x92\x9f", 5);
        const CogText text = decodeCog(bytes);
        QCOMPARE(text.text, QStringLiteral("\u20ac\u0081\u2026\u2019\u0178"));
        QCOMPARE(encodeCog(text.text).bytes, bytes);
    }

    void characterWithoutByteFailsWithItsLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<uint>("character");
        // line is the 1-based line of the first character that has no byte; the row with two such
        // lines reports only the earlier one. 0 with character 0 means success.
        QTest::newRow("first line") << QStringLiteral("\u2192") << 1 << 0x2192u;
        QTest::newRow("third line") << QStringLiteral("a\nb\nc\u4e2d\nd\u4e2d") << 3 << 0x4e2du;
        QTest::newRow("outside the basic plane") << QStringLiteral("ok\n\U0001F600") << 2 << 0x1f600u;
        // U+00A0 and U+20AC both have single bytes, so these rows must encode without error.
        QTest::newRow("no-break space is a byte") << QStringLiteral("\u00a0") << 0 << 0u;
        QTest::newRow("euro sign is a byte") << QStringLiteral("\u20ac") << 0 << 0u;
    }
    void characterWithoutByteFailsWithItsLine()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(uint, character);
        const EncodedCog encoded = encodeCog(text);
        QCOMPARE(encoded.badLine, line);
        QCOMPARE(uint(encoded.badCharacter), character);
        // ok() holds exactly when badLine is 0, and a failed encode must return no partial bytes.
        QCOMPARE(encoded.ok(), line == 0);
        if (!encoded.ok())
            QVERIFY(encoded.bytes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCogText)
#include "tst_cogtext.moc"
