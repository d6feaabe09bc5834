/*
 * Checks the three ways cog bytes are read and the one way text is written back. boxTextOf gives
 * the UTF-8 a text box holds and the usual break, decodeCog gives the checker's QString and
 * whether breaks are mixed, and fileBytesOf turns box UTF-8 back into file bytes or reports the
 * first line holding a character with no byte. The tests also cover the break count behind
 * usualLineBreak, withLineBreaks writing '\n' as a chosen break, and keepLineBreaksApart for
 * breaks inserted beside existing ones.
 */
#include "TestEnvironment.h"

#include "core/CogText.h"

#include <QDir>
#include <QtTest>

// Lets LineBreak be a column type of the QTest data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(LineBreak)

// Cog bytes to the text box's text and back: every byte survives, the file's line breaks stay as
// they are, and the checker reads the same bytes with one '\n' for each line break.
class TestCogText : public QObject {
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The break boxTextOf reports as newLines; mixed is what decodeCog's mixed() reports.
        QTest::addColumn<LineBreak>("usual");
        QTest::addColumn<bool>("mixed");
        // With no break at all, as here and in the rows without breaks below, the usual break is
        // CrLf.
        QTest::newRow("empty") << QByteArray() << "" << LineBreak::CrLf << false;
        QTest::newRow("no break") << QByteArray("end") << "end" << LineBreak::CrLf << false;
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << "a\nb\n" << LineBreak::CrLf << false;
        QTest::newRow("lf") << QByteArray("a\nb") << "a\nb" << LineBreak::Lf << false;
        // A CR not followed by LF counts as a Cr break and still reads as one '\n'.
        QTest::newRow("lone cr") << QByteArray("a\rb") << "a\nb" << LineBreak::Cr << false;
        // One CR LF and one LF tie at one each, and a tie goes to CrLf.
        QTest::newRow("mixed, one of each") << QByteArray("a\r\nb\nc") << "a\nb\nc" << LineBreak::CrLf << true;
        // One CR LF against two LFs: Lf has the most and wins.
        QTest::newRow("mixed, mostly lf") << QByteArray("a\r\nb\nc\nd") << "a\nb\nc\nd" << LineBreak::Lf << true;
        // The first CR is lone because a CR follows it, and the second pairs with the LF, so one
        // Cr ties one CrLf: CrLf, two newlines, mixed.
        QTest::newRow("cr cr lf") << QByteArray("a\r\r\nb") << "a\n\nb" << LineBreak::CrLf << true;
        // Each of these bytes reads as the code point of the same value.
        QTest::newRow("high bytes") << QByteArray("\xa9\xf6\xfe") << QStringLiteral("\u00a9\u00f6\u00fe")
                                    << LineBreak::CrLf << false;
        // The length is given because the literal would otherwise end at the NUL; the NUL survives
        // as QChar(0).
        QTest::newRow("nul") << QByteArray("a\0b", 3) << QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")
                             << LineBreak::CrLf << false;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(LineBreak, usual);
        QFETCH(bool, mixed);
        const BoxText box = boxTextOf(bytes);
        QCOMPARE(box.newLines, usual);
        // box.utf8 keeps the file's own breaks, so withNewlines is what brings it to the one-'\n'
        // text.
        QCOMPARE(withNewlines(box.utf8), text);
        const CogText checked = decodeCog(bytes);
        QCOMPARE(checked.text, text);
        QCOMPARE(checked.mixed(), mixed);
        // fileBytesOf gets only the box's UTF-8 and no break kind, so getting the exact bytes back
        // shows the box text kept every CR and LF.
        const EncodedCog back = fileBytesOf(box.utf8);
        QVERIFY(back.ok());
        QCOMPARE(back.bytes, bytes);
    }

    // The usual break comes from exact counts. Random mixes of CR, LF and other bytes, some long
    // enough to cross many eight-byte words and the counters' folds, are topped up to a tie or to
    // one break past it, where a single break miscounted changes the answer.
    void usualLineBreakCountsEveryBreak()
    {
        // A fixed seed gives the same rounds on every run, so a failure repeats.
        QRandomGenerator random(2026);
        for (int round = 0; round < 300; ++round) {
            // Every third round takes a length within nine bytes of 2040, 4080 or 6120; the others
            // take any length below 5000.
            const int length =
                round % 3 == 0 ? 2040 * random.bounded(1, 4) + random.bounded(-9, 10) : random.bounded(5000);
            QByteArray bytes(length, 'a');
            // Some of them only LF or only CR LF, so that the counters of a byte lane fill up.
            if (round % 5 == 3) {
                bytes.fill('\n');
            } else if (round % 5 == 4) {
                // Half the length in pairs, so an odd length ends one byte short.
                bytes = QByteArray("\r\n").repeated(length / 2);
            } else {
                // bounded(3) yields 0 to 2, so each byte is CR, LF or 'a' with equal chance and
                // the literal's closing NUL is never picked.
                for (char& byte : bytes)
                    byte = "\r\na"[random.bounded(3)];
            }
            // Reference count by the rules the decode rows show: CR then LF is one CrLf and skips
            // the LF, LF alone is Lf, any other CR is Cr.
            qsizetype crLf = 0, lf = 0, cr = 0;
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                if (bytes[i] == '\n')
                    ++lf;
                else if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                    ++crLf, ++i;
                else if (bytes[i] == '\r')
                    ++cr;
            }
            const qsizetype most = std::max({crLf, lf, cr});
            auto toppedUp = [&](qsizetype wantCrLf, qsizetype wantLf, qsizetype wantCr) {
                // The leading "a" keeps a trailing CR of the random bytes from pairing with an
                // added LF, and each added break ends in 'a' so added breaks never join. Example:
                // counts 3, 5, 2 with most 5 add two "\r\na" and three "\ra", tying all at 5.
                return bytes + "a" + QByteArray("\r\na").repeated(wantCrLf - crLf)
                    + QByteArray("\na").repeated(wantLf - lf) + QByteArray("\ra").repeated(wantCr - cr);
            };
            // All three tied, so CrLf.
            QCOMPARE(usualLineBreak(toppedUp(most, most, most)), LineBreak::CrLf);
            // One more break of a single kind than the tie must decide for that kind.
            QCOMPARE(usualLineBreak(toppedUp(most, most + 1, most)), LineBreak::Lf);
            QCOMPARE(usualLineBreak(toppedUp(most, most, most + 1)), LineBreak::Cr);
            QCOMPARE(usualLineBreak(toppedUp(most + 1, most, most)), LineBreak::CrLf);
        }
    }

    void everyByteRoundTrips()
    {
        QByteArray bytes;
        for (int round = 0; round < 2; ++round) {
            // Every byte value in order, twice, so 0xFF is also followed by 0x00.
            for (int value = 0; value < 256; ++value)
                bytes.append(char(value));
        }
        const BoxText box = boxTextOf(bytes);
        // Decoding and re-encoding gives the same bytes only if the box text is valid UTF-8.
        QVERIFY(QString::fromUtf8(box.utf8).toUtf8() == box.utf8);
        const EncodedCog encoded = fileBytesOf(box.utf8);
        QVERIFY(encoded.ok());
        QCOMPARE(encoded.bytes, bytes);
    }

    void realCogsRoundTrip()
    {
        const QDir cogs(TestData::path(QStringLiteral("cogs")));
        const QStringList files = cogs.entryList({QStringLiteral("*.cog")});
        // A missing or empty folder fails here instead of passing with no file checked.
        QVERIFY(files.size() >= 50);
        for (const QString& file : files) {
            const QByteArray bytes = TestData::bytes(QStringLiteral("cogs/") + file);
            QCOMPARE(fileBytesOf(boxTextOf(bytes).utf8).bytes, bytes);
        }
    }

    void newLinesTakeTheGivenBreak()
    {
        const QString text = QStringLiteral("a\nb\n\u00e9");
        // Each '\n' becomes the given break, and é is written as its two UTF-8 bytes.
        QCOMPARE(withLineBreaks(text, LineBreak::CrLf), QByteArray("a\r\nb\r\n\xc3\xa9"));
        QCOMPARE(withLineBreaks(text, LineBreak::Lf), QByteArray("a\nb\n\xc3\xa9"));
        QCOMPARE(withLineBreaks(text, LineBreak::Cr), QByteArray("a\rb\r\xc3\xa9"));
    }

    void lineBreaksInsertedNextToOthersStayApart_data()
    {
        QTest::addColumn<char>("before");
        QTest::addColumn<QByteArray>("inserted");
        QTest::addColumn<char>("after");
        QTest::addColumn<QByteArray>("kept");
        // An LF right after a lone CR would join it into one CR LF, so it is kept as a CR instead.
        QTest::newRow("lf after a lone cr") << '\r' << QByteArray("\nx") << 'b' << QByteArray("\rx");
        // A CR right before an LF would join it, so it is kept as an LF.
        QTest::newRow("cr before an lf") << 'a' << QByteArray("x\r") << '\n' << QByteArray("x\n");
        QTest::newRow("crlf after a lone cr") << '\r' << QByteArray("\r\n") << 'b' << QByteArray("\r\n");
        QTest::newRow("lf after an lf") << '\n' << QByteArray("\n") << 'b' << QByteArray("\n");
        // Put between the CR and LF of one CR LF, an LF is kept as given.
        QTest::newRow("inside a crlf") << '\r' << QByteArray("\n") << '\n' << QByteArray("\n");
        QTest::newRow("nothing") << '\r' << QByteArray() << '\n' << QByteArray();
    }
    void lineBreaksInsertedNextToOthersStayApart()
    {
        QFETCH(char, before);
        QFETCH(QByteArray, inserted);
        QFETCH(char, after);
        QFETCH(QByteArray, kept);
        QCOMPARE(keepLineBreaksApart(before, inserted, after), kept);
    }

    // The bytes 0x80 to 0x9F read as Windows shows them and are written back as the same bytes.
    void windowsCharactersOfTheHighBytes()
    {
        const QByteArray bytes("\x80\x81\x85\x92\x9f", 5);
        // 0x81 reads as U+0081, its own code point, and still goes back to the same byte.
        QCOMPARE(QString::fromUtf8(boxTextOf(bytes).utf8), QStringLiteral("\u20ac\u0081\u2026\u2019\u0178"));
        QCOMPARE(decodeCog(bytes).text, QStringLiteral("\u20ac\u0081\u2026\u2019\u0178"));
        QCOMPARE(fileBytesOf(QStringLiteral("\u20ac\u0081\u2026\u2019\u0178").toUtf8()).bytes, bytes);
    }

    void characterWithoutByteFailsWithItsLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<uint>("character");
        QTest::newRow("first line") << QStringLiteral("\u2192") << 1 << 0x2192u;
        QTest::newRow("third line, lf") << QStringLiteral("a\nb\nc\u4e2d\nd\u4e2d") << 3 << 0x4e2du;
        // A CR LF and a lone CR each end a line in this count.
        QTest::newRow("third line, crlf and cr") << QStringLiteral("a\r\nb\rc\u4e2d") << 3 << 0x4e2du;
        // The character is reported whole, not as half of its surrogate pair.
        QTest::newRow("outside the basic plane") << QStringLiteral("ok\n\U0001F600") << 2 << 0x1f600u;
        // These characters have a byte, so encoding succeeds.
        QTest::newRow("no-break space is a byte") << QStringLiteral("\u00a0") << 0 << 0u;
        QTest::newRow("euro sign is a byte") << QStringLiteral("\u20ac") << 0 << 0u;
    }
    void characterWithoutByteFailsWithItsLine()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(uint, character);
        const EncodedCog encoded = fileBytesOf(text.toUtf8());
        QCOMPARE(encoded.badLine, line);
        QCOMPARE(uint(encoded.badCharacter), character);
        // On failure no partial bytes are returned.
        QCOMPARE(encoded.ok(), line == 0);
        if (!encoded.ok())
            QVERIFY(encoded.bytes.isEmpty());
    }

    // Text cut short inside a character (never made by the box, but its memory is read as it is).
    void brokenUtf8FailsInsteadOfGuessing()
    {
        const EncodedCog encoded = fileBytesOf(QByteArray("ab\n\xe2\x82"));
        QCOMPARE(encoded.badLine, 2);
        QVERIFY(encoded.bytes.isEmpty());
    }
};

// Runs the tests under a QCoreApplication with no GUI; the moc include is needed because the
// Q_OBJECT class sits in this .cpp.
QTEST_GUILESS_MAIN(TestCogText)
#include "tst_cogtext.moc"
