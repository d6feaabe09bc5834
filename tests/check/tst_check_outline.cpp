/*
 * Tests the outline an editor lists for a cog. Each data row runs a cog text through
 * CogOutline(text).items(text), and describe turns every item into one line, so a wrong kind,
 * type, name, line or offset shows as a differing string. The same text goes to both the
 * constructor and items(). realCog instead checks rules on a real script from TestData: each
 * item's offset lands on its name, its line matches the breaks before it, offsets strictly rise
 * and at least one handler appears.
 */
#include "check/CogOutline.h"

#include "TestData.h"

#include <QTest>

using namespace coglang;

namespace {

// An item as one line: kind, type, name, line and the text at its offset.
QString describe(const OutlineItem& item, const QString& text)
{
    // Only Symbol and MessageHandler get their own word; every other kind prints as "label".
    const char* kind = item.kind == OutlineItem::Kind::Symbol ? "symbol"
        : item.kind == OutlineItem::Kind::MessageHandler      ? "handler"
                                                              : "label";
    // The last field is the text at the item's offset, as long as its name, so a wrong offset
    // shows as a different word even when the name is right. An empty type prints "-", as for
    // labels, giving e.g. "handler - startup @8 startup".
    return QStringLiteral("%1 %2 %3 @%4 %5")
        .arg(QLatin1String(kind), item.type.isEmpty() ? QStringLiteral("-") : item.type, item.name)
        .arg(item.line)
        .arg(text.mid(item.offset, item.name.size()));
}

// The items come out in the order items() returns them, and the tests compare that order too.
QStringList outline(const QString& text)
{
    QStringList lines;
    for (const OutlineItem& item : CogOutline(text).items(text))
        lines.append(describe(item, text));
    return lines;
}

}

// What an editor's outline of a cog lists: the declared symbols, then the labels of the code,
// message handlers told apart from other labels, each with its line and the offset of its name.
class TestCogOutline : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a cog text with the exact outline lines expected for it.
    void items_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        // Symbols come first in declaration order, then labels in code order. "activated:" is a
        // handler though declared "Activated", so matching a label to a message ignores case;
        // "move" has no message and stays a plain label.
        QTest::newRow("symbols, handlers and a plain label")
            << "symbols\nthing door linkid=1\nmessage startup\nmessage Activated\nflex speed=2.0 local\nend\n"
               "code\nstartup:\n  call move;\n  return;\nactivated:\n  return;\nmove:\n  return;\nend\n"
            << QStringList{"symbol thing door @2 door", "symbol message startup @3 startup",
                   "symbol message Activated @4 Activated", "symbol flex speed @5 speed",
                   "handler - startup @8 startup", "handler - activated @11 activated", "label - move @13 move"};
        QTest::newRow("a message label not declared is a plain label")
            << "symbols\nint a\nend\ncode\npulse:\n  return;\nend\n"
            << QStringList{"symbol int a @2 a", "label - pulse @5 pulse"};
        // Types print in lower case, but names keep the case they were written in, for symbols and
        // labels alike.
        QTest::newRow("spelling as written, types in lower case")
            << "symbols\nTHING Door0\nMESSAGE StartUp\nend\ncode\nSTARTUP:\nend\n"
            << QStringList{
                   "symbol thing Door0 @2 Door0", "symbol message StartUp @3 StartUp", "handler - STARTUP @6 STARTUP"};
        QTest::newRow("CR LF and lone CR line breaks count as one line each")
            << "symbols\r\nint a\r\nmessage timer\rend\r\ncode\r\n\r\ntimer:\r\n  return;\r\nend\r\n"
            << QStringList{"symbol int a @2 a", "symbol message timer @3 timer", "handler - timer @7 timer"};
        QTest::newRow("labels in comments and strings are not labels")
            << "symbols\nmessage startup\nend\ncode\n# fake:\nstartup: // x:\n  Print(\"y:\");\nend\n"
            << QStringList{"symbol message startup @2 startup", "handler - startup @6 startup"};
        // A nameless "message", the unknown type "bogus" and the remark after "#" give nothing;
        // "int c=1" gives c alone.
        QTest::newRow("unnamed and unknown declarations left out")
            << "symbols\nmessage\nbogus b\nint c=1 # d\nend\ncode\nend\n"
            << QStringList{"symbol int c @4 c"};
        QTest::newRow("no code section") << "symbols\nint a\nend\n" << QStringList{"symbol int a @2 a"};
        // Without a symbols section nothing is listed, not even the code's label.
        QTest::newRow("no symbols section: the engine reads no code either") << "code\nstartup:\nend\n"
                                                                             << QStringList{};
        QTest::newRow("nothing after the code's end") << "symbols\nend\ncode\nend\nlate:\n" << QStringList{};
        QTest::newRow("empty text") << "" << QStringList{};
        // Text that is not a cog gives an empty outline rather than failing.
        QTest::newRow("not a cog") << "\x01\x02 random: bytes {\n" << QStringList{};
    }
    void items()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(outline(text), expected);
    }

    // A real cog: every declared symbol and every handler, in order, each item at its name.
    void realCog()
    {
        // Latin-1 keeps each byte one character, so offsets count the file's bytes.
        const QString text = QString::fromLatin1(TestData::bytes(QStringLiteral("cogs/00_ffieldswitch.cog")));
        QVERIFY(!text.isEmpty());
        const QVector<OutlineItem> items = CogOutline(text).items(text);
        QVERIFY(!items.isEmpty());
        int handlers = 0;
        for (int i = 0; i < items.size(); ++i) {
            const OutlineItem& item = items.at(i);
            QCOMPARE(text.mid(item.offset, item.name.size()), item.name);
            // Lines are 1-based: the item's line must equal one plus the LF characters before its
            // offset.
            QCOMPARE(text.left(item.offset).count(QLatin1Char('\n')) + 1, item.line);
            // Strictly rising offsets mean symbols and labels come out in text order, with no item
            // listed twice.
            if (i > 0)
                QVERIFY(item.offset > items.at(i - 1).offset);
            handlers += item.kind == OutlineItem::Kind::MessageHandler ? 1 : 0;
        }
        QVERIFY(handlers > 0);
    }
};

QTEST_GUILESS_MAIN(TestCogOutline)
#include "tst_check_outline.moc"
