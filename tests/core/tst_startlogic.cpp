/*
 * Checks start-up helpers as plain functions: joining and unquoting command-line words, turning
 * arguments into cog paths against a working folder, choosing a start window from two stored
 * preferences, and packing the text a second start hands over. Each *_data slot fills a table, and
 * each row of that table drives one run of the slot with the same name. cogPaths changes the
 * process's current folder and chooseStart saves through SettingsStore. The hand-off checks work
 * only on text and byte arrays in memory.
 */
#include "TestEnvironment.h"
#include "core/CommandLine.h"
#include "core/HandOffMessage.h"
#include "core/Preferences.h"
#include "core/SettingsStore.h"
#include "core/StartChoice.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Registers StartWindow with Qt's meta-type system so it can serve as a column type in
// chooseStart_data and be read back with QFETCH.
Q_DECLARE_METATYPE(StartWindow)

// The pieces of start-up that read outside text: the command line, the stored view style and the
// message of a second start.
class TestStartLogic : public QObject {
    Q_OBJECT
private slots:
    void join()
    {
        // An empty list gives an empty string and one word comes back as it is. Several words are
        // joined with single blanks, and their quotes are left in place.
        QCOMPARE(CommandLine::join({}), QString());
        QCOMPARE(CommandLine::join({QStringLiteral("a b.cog")}), QStringLiteral("a b.cog"));
        QCOMPARE(CommandLine::join({QStringLiteral("\"x"), QStringLiteral("y\"")}), QStringLiteral("\"x y\""));
    }

    void unquoted_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Only a leading quote triggers stripping. The first and last characters are then dropped
        // whether or not the last is a quote, so "\"/cogs/door.cog" ends in ".co" and a lone quote
        // becomes empty.
        QTest::newRow("plain") << "C:/cogs/door.cog"
                               << "C:/cogs/door.cog";
        QTest::newRow("quoted") << "\"/cogs/my door.cog\""
                                << "/cogs/my door.cog";
        QTest::newRow("opening quote only loses last char too") << "\"/cogs/door.cog"
                                                                << "/cogs/door.co";
        QTest::newRow("quote alone") << "\""
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("quote inside kept") << "/a\"b.cog"
                                           << "/a\"b.cog";
    }
    void unquoted()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(CommandLine::unquoted(path), expected);
    }

    // Which cogs a command line names, seen from the folder the program was started in.
    void cogPaths_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        const QString here = QDir::currentPath();
        // Relative names become absolute and absolute ones stay. Quotes survive around the result.
        // A toolkit option or two separate words can form one name, while two .cog names give two
        // paths even when one of the files is missing.
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("relative") << QStringList{"rel.cog"} << QStringList{here + "/rel.cog"};
        QTest::newRow("relative, quoted")
            << QStringList{"\"sub/rel.cog\""} << QStringList{"\"" + here + "/sub/rel.cog\""};
        QTest::newRow("absolute") << QStringList{"/levels/a.cog"} << QStringList{"/levels/a.cog"};
        QTest::newRow("an option of the toolkit is a name")
            << QStringList{"-platform", "x"} << QStringList{here + "/-platform x"};
        QTest::newRow("words of one name") << QStringList{"two", "words.cog"} << QStringList{here + "/two words.cog"};
        QTest::newRow("two files") << QStringList{"a.cog", "b.cog"} << QStringList{here + "/a.cog", here + "/b.cog"};
        QTest::newRow("one file, one missing")
            << QStringList{"a.cog", "gone.cog"} << QStringList{here + "/a.cog", here + "/gone.cog"};
    }
    void cogPaths()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        const QString old = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // Creates empty files so these names exist on disk while cogPaths runs; gone.cog is left
        // absent. Each QFile closes when it leaves the loop body.
        for (const char* name : {"a.cog", "b.cog", "two words.cog"}) {
            QFile file(QString::fromLatin1(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList made;
        // Swaps the folder that was current when the table was filled for the temporary one, so
        // "rel.cog" is expected as the temporary folder plus "/rel.cog", matching the base passed
        // to cogPaths.
        for (QString path : expected)
            made.append(path.replace(old, folder.path()));
        QCOMPARE(CommandLine::cogPaths(arguments, QDir::currentPath()), made);
        // Puts the working folder back so later rows and slots start from the original folder.
        QDir::setCurrent(old);
    }

    void chooseStart_data()
    {
        QTest::addColumn<QString>("viewStyle");
        QTest::addColumn<QString>("multi");
        QTest::addColumn<StartWindow>("expected");
        // With MDI, only the exact Multi word "1" allows a hand-off; "0" and "True" both give
        // Frame. With no view style the result is Frame, Classic ignores Multi, and a view style
        // in other case or an unknown word gives Nothing.
        QTest::newRow("absent: frame, never a hand-off") << ""
                                                         << "1" << StartWindow::Frame;
        QTest::newRow("MDI single") << "MDI"
                                    << "1" << StartWindow::FrameOrHandOff;
        QTest::newRow("MDI many") << "MDI"
                                  << "0" << StartWindow::Frame;
        QTest::newRow("MDI multi other word") << "MDI"
                                              << "True" << StartWindow::Frame;
        QTest::newRow("Classic ignores Multi") << "Classic"
                                               << "1" << StartWindow::Classic;
        QTest::newRow("lower case is unknown") << "mdi"
                                               << "" << StartWindow::Nothing;
        QTest::newRow("other word") << "Tabs"
                                    << "" << StartWindow::Nothing;
    }
    void chooseStart()
    {
        QFETCH(QString, viewStyle);
        QFETCH(QString, multi);
        QFETCH(StartWindow, expected);
        TestEnvironment environment;
        SettingsStore store;
        for (const auto& [key, word] : {std::pair{Pref::ViewStyle.key, viewStyle}, std::pair{Pref::Multi.key, multi}}) {
            // An empty column leaves the key unsaved, so the "absent" row tests a missing key, not
            // one stored empty.
            if (!word.isEmpty())
                QVERIFY(store.SaveMiscNow(key, word));
        }
        const Preferences stored(store);
        // Reading the values back through Preferences covers the stored-text path, not only
        // chooseStart given literal strings.
        QCOMPARE(::chooseStart(stored.get(Pref::ViewStyle), stored.get(Pref::Multi)), expected);
    }

    void handOffRoundTrip_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::newRow("empty") << "";
        QTest::newRow("path with blanks and quotes") << "\"/home/me/my cogs/door.cog\"";
        QTest::newRow("keystroke control characters") << "+^%~(){}.cog";
        QTest::newRow("non-latin") << QStringLiteral("/tmp/\u00e9\u4e2d.cog");
    }
    void handOffRoundTrip()
    {
        QFETCH(QString, commandLine);
        const auto decoded = HandOffMessage::decode(HandOffMessage::encode(commandLine));
        QVERIFY(decoded.has_value());
        QCOMPARE(*decoded, commandLine);
    }

    void handOffArrivingInPieces()
    {
        const QByteArray message = HandOffMessage::encode(QStringLiteral("/tmp/a.cog"));
        HandOffMessage::Reader reader;
        // Feeds the message one byte at a time. Every byte before the last must leave the reader
        // asking for more, so a split header or split text is never reported complete early.
        for (int i = 0; i < message.size() - 1; ++i)
            QCOMPARE(reader.feed(message.mid(i, 1)), HandOffMessage::Reader::State::NeedMore);
        QCOMPARE(reader.feed(message.right(1)), HandOffMessage::Reader::State::Complete);
        QCOMPARE(reader.text(), QStringLiteral("/tmp/a.cog"));
    }

    void handOffMalformed_data()
    {
        QTest::addColumn<QByteArray>("message");
        // MaxTextBytes + 1 copies of 'a' take one UTF-8 byte each, so the text is one byte over
        // the limit. encode still builds the message, and decode must refuse it.
        QByteArray tooLong = HandOffMessage::encode(QString(HandOffMessage::MaxTextBytes + 1, QLatin1Char('a')));
        QByteArray notUtf8 = HandOffMessage::encode(QStringLiteral("ab"));
        // Overwrites bytes 8 and 9, which the test takes to hold the encoded "ab" after the
        // header, with a pair that is not valid UTF-8. The header is left as it was.
        notUtf8[8] = char(0xC3);
        notUtf8[9] = char(0x28);
        QByteArray withNul = HandOffMessage::encode(QStringLiteral("ab"));
        // Puts a zero byte in place of the second text byte. The length still agrees with the
        // text, but decode must reject it.
        withNul[9] = '\0';
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("wrong tag") << QByteArray("XXXX\0\0\0\0", 8);
        QTest::newRow("binary") << QByteArray::fromHex("00ff13377f80");
        QTest::newRow("too long") << tooLong;
        // Keeps only the first nine bytes of the message for "abc", so the header promises more
        // text than follows; decode must give no value.
        QTest::newRow("header only, length claims more") << HandOffMessage::encode(QStringLiteral("abc")).left(9);
        QTest::newRow("not UTF-8") << notUtf8;
        QTest::newRow("NUL inside") << withNul;
    }
    void handOffMalformed()
    {
        QFETCH(QByteArray, message);
        QVERIFY(!HandOffMessage::decode(message).has_value());
    }
};

QTEST_GUILESS_MAIN(TestStartLogic)
#include "tst_startlogic.moc"
