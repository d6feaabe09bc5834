/*
 * Checks the search behind Find / Replace. Matching ignores case, takes the needle as plain text
 * with no regular-expression meaning, and can require whole words. The tests cover forward and
 * backward searches from a position, wrapping searches that report whether they went round the
 * text, a lowering that keeps every position, and replace-all with a count and a final caret. Most
 * tests are data-driven: each _data table feeds named rows to the test of the same name through
 * QFETCH. findWrapping also checks that find and findBackward agree with it whenever no wrap was
 * needed. Two tests use positions and counts above 32,767 to cover values beyond the signed 16-bit
 * range.
 */
#include "core/Search.h"

#include <QtTest>

// Both enums must be registered as metatypes so that QTest can hold them in data columns and
// QFETCH can read them.
Q_DECLARE_METATYPE(Search::Direction)
Q_DECLARE_METATYPE(Search::Match)

// The search of Find / Replace: literal, case-insensitive, from a position to the end of any text,
// Find Next and Find Previous going on at the other end, whole words.
class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found");
        const QString cog = QStringLiteral("Sleep(1); sleep(2);");
        QTest::newRow("upper-case search finds the first") << cog << "SLEEP" << 0 << 0;
        QTest::newRow("a match at the caret is found again") << cog << "sleep" << 0 << 0;
        // From 1, the match at 0 has already begun, so the next one, at 10, is returned. From 11,
        // nothing lies ahead and find gives -1 instead of going round.
        QTest::newRow("after the first, the second") << cog << "SLEEP" << 1 << 10;
        QTest::newRow("from the second itself") << cog << "SLEEP" << 10 << 10;
        QTest::newRow("never wraps to the start") << cog << "SLEEP" << 11 << -1;
        QTest::newRow("not in the text") << cog << "xyz" << 0 << -1;
        QTest::newRow("from the end") << cog << "SLEEP" << int(cog.size()) << -1;
        QTest::newRow("from past the end") << cog << "SLEEP" << 1000 << -1;
        // An empty needle finds nothing rather than matching at every position.
        QTest::newRow("empty search text") << cog << "" << 0 << -1;
        QTest::newRow("empty text") << ""
                                    << "a" << 0 << -1;
        QTest::newRow("longer than the text") << "ab"
                                              << "abc" << 0 << -1;
        QTest::newRow("dot is a dot") << "abc.d"
                                      << "." << 0 << 3;
        // Characters that regular expressions treat as special are compared as themselves, so ".*"
        // matches only those same two characters.
        QTest::newRow("dot star matches no other text") << "abc"
                                                        << ".*" << 0 << -1;
        QTest::newRow("dot star literally") << "x = a.*b"
                                            << ".*" << 0 << 5;
        QTest::newRow("bracket and parenthesis") << "if ((a[1])"
                                                 << "(a[" << 0 << 4;
        QTest::newRow("backslash") << "path\\to\\cog"
                                   << "\\to\\" << 0 << 4;
        QTest::newRow("dollar and caret") << "a^b$"
                                          << "^b$" << 0 << 1;
        QTest::newRow("question mark and plus") << "a+b?"
                                                << "+b?" << 0 << 1;
        // A line break is an ordinary character, so a needle can span lines: "E\nT" matches from
        // the 'e' of "one" at 2.
        QTest::newRow("line break in the search text") << "one\ntwo"
                                                       << "E\nT" << 0 << 2;
        // Case folding also covers letters beyond ASCII, on both the text side and the needle
        // side.
        QTest::newRow("Latin-1 letters ignore case")
            << QStringLiteral("Gr\u00d6\u00dfe") << QStringLiteral("gr\u00f6\u00df") << 0 << 0;
        QTest::newRow("byte 0xff") << QStringLiteral("a\u00ffb") << QStringLiteral("\u00ffB") << 0 << 1;
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(int, found);
        QCOMPARE(Search::find(text, needle, from), qsizetype(found));
    }

    // Find Next searches from the end of the selection, Find Previous from its start; each goes
    // on at the other end of the text and says so.
    void findWrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<Search::Match>("match");
        QTest::addColumn<int>("from");
        QTest::addColumn<Search::Direction>("direction");
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("wrapped");
        const auto forward = Search::Direction::Forward;
        const auto backward = Search::Direction::Backward;
        const auto anywhere = Search::Match::Anywhere;
        const auto whole = Search::Match::WholeWord;
        const QString cog = QStringLiteral("Sleep(1); sleep(2);"); // matches at 0 and 10, 19 long
        QTest::newRow("next from the start") << cog << "SLEEP" << anywhere << 0 << forward << 0 << false;
        QTest::newRow("next after the first") << cog << "sleep" << anywhere << 5 << forward << 10 << false;
        // From 2, the first match has started but not ended, so a forward search passes it and
        // takes the one at 10.
        QTest::newRow("next from the caret inside the first")
            << cog << "sleep" << anywhere << 2 << forward << 10 << false;
        // No match starts at or after 11, so the search goes round to the first match, 0, and
        // reports the wrap.
        QTest::newRow("next past the last wraps to the first")
            << cog << "sleep" << anywhere << 11 << forward << 0 << true;
        QTest::newRow("next from the very end wraps") << cog << "sleep" << anywhere << 19 << forward << 0 << true;
        QTest::newRow("next from past the end wraps") << cog << "sleep" << anywhere << 500 << forward << 0 << true;
        QTest::newRow("previous from the end") << cog << "sleep" << anywhere << 19 << backward << 10 << false;
        // A backward search takes the last match that ends at or before from. The second match
        // spans 10 to 15, so from 15 it is still found.
        QTest::newRow("previous from the end of the second")
            << cog << "sleep" << anywhere << 15 << backward << 10 << false;
        // From 14, the second match would end after the start point, so the result is the first
        // match, which ends at 5.
        QTest::newRow("previous from the caret inside the second")
            << cog << "sleep" << anywhere << 14 << backward << 0 << false;
        QTest::newRow("previous from the end of the first")
            << cog << "sleep" << anywhere << 5 << backward << 0 << false;
        // From 4, no match ends in time, so the search goes round to the last match, at 10.
        QTest::newRow("previous inside the first wraps to the last")
            << cog << "sleep" << anywhere << 4 << backward << 10 << true;
        QTest::newRow("previous from the start wraps") << cog << "sleep" << anywhere << 0 << backward << 10 << true;
        // When nothing matches anywhere, the result is -1 and wrapped stays false in either
        // direction.
        QTest::newRow("not found anywhere") << cog << "xyz" << anywhere << 7 << forward << -1 << false;
        QTest::newRow("not found backwards") << cog << "xyz" << anywhere << 7 << backward << -1 << false;
        QTest::newRow("empty search text") << cog << "" << anywhere << 7 << forward << -1 << false;
        QTest::newRow("empty text") << ""
                                    << "a" << anywhere << 0 << backward << -1 << false;
        // From 9, the only match lies behind the start, so a forward search wraps back to 4.
        QTest::newRow("the only match, from after it") << "x = sleep;"
                                                       << "sleep" << anywhere << 9 << forward << 4 << true;
        // From 4, the only match spans 4 to 9 and ends after the start, so a backward search wraps
        // and lands on that same match.
        QTest::newRow("the only match, selected, backwards") << "x = sleep;"
                                                             << "sleep" << anywhere << 4 << backward << 4 << true;

        // Matches at the very start and at the very end.
        const QString edges = QStringLiteral("abc xx abc");
        QTest::newRow("edges: next reaches the very end") << edges << "abc" << anywhere << 1 << forward << 7 << false;
        QTest::newRow("edges: next wraps to the very start") << edges << "abc" << anywhere << 8 << forward << 0 << true;
        QTest::newRow("edges: previous from the very end")
            << edges << "abc" << anywhere << 10 << backward << 7 << false;
        QTest::newRow("edges: previous reaches the very start")
            << edges << "abc" << anywhere << 3 << backward << 0 << false;
        QTest::newRow("edges: previous wraps to the very end")
            << edges << "abc" << anywhere << 2 << backward << 7 << true;

        // Overlapping occurrences are each found.
        QTest::newRow("overlapping: next") << "aaaa"
                                           << "aa" << anywhere << 1 << forward << 1 << false;
        // Every position is tried: forward from 1 finds the match at 1 even though the one at 0
        // overlaps it. Backward from 4, the last match ending by 4 starts at 2, and from 3 it
        // starts at 1.
        QTest::newRow("overlapping: previous from the end") << "aaaa"
                                                            << "aa" << anywhere << 4 << backward << 2 << false;
        QTest::newRow("overlapping: previous from inside") << "aaaa"
                                                           << "aa" << anywhere << 3 << backward << 1 << false;

        // Whole words: letters, digits and underscores make up a cog's names.
        const QString names = QStringLiteral("thing_1 thing thing2 Thing"); // whole "thing" at 8 and 21
        QTest::newRow("part of a name anywhere") << names << "thing" << anywhere << 0 << forward << 0 << false;
        // The first "thing" runs into "_1" and "thing2" runs into "2", so both fail the word test
        // and 8 is the first whole match.
        QTest::newRow("underscore and digit are word characters")
            << names << "thing" << whole << 0 << forward << 8 << false;
        // Case is still ignored with whole words. From 9, the next whole match is "Thing" at 21,
        // which ends exactly at the text's end, 26.
        QTest::newRow("whole word at the very end") << names << "THING" << whole << 9 << forward << 21 << false;
        QTest::newRow("whole word wraps") << names << "thing" << whole << 22 << forward << 8 << true;
        QTest::newRow("whole word previous") << names << "thing" << whole << 21 << backward << 8 << false;
        // From 8, the whole match at 8 ends at 13, after the start point, so the search wraps to
        // 21.
        QTest::newRow("whole word previous wraps") << names << "thing" << whole << 8 << backward << 21 << true;
        QTest::newRow("whole word at the very start") << "door door_"
                                                      << "door" << whole << 0 << forward << 0 << false;
        QTest::newRow("leading underscore") << "_door door_ door"
                                            << "door" << whole << 0 << forward << 12 << false;
        // From 4, the 1s at 5 and 6 touch each other, so neither is whole. The search wraps to the
        // lone 1 at 3.
        QTest::newRow("digits are words of their own") << "x1 1 11"
                                                       << "1" << whole << 4 << forward << 3 << true;
        // The candidate at 0 fails because an 'a' follows it, and the one at 1 fails because an
        // 'a' comes before it. The search still tries each next position and reaches 3.
        QTest::newRow("a rejected match does not hide an overlapping one")
            << "aa a"
            << "a" << whole << 0 << forward << 3 << false;
        // A boundary is checked only where the needle's own first or last character is a word
        // character, so '(' and ')' may touch 'x' and 'y'.
        QTest::newRow("edges that are no word characters need no boundary")
            << "x(1)y"
            << "(1)" << whole << 0 << forward << 1 << false;
        // The needle ends in '1' and 'b' follows it, so the only candidate fails. The 'a' before
        // '(' plays no part.
        QTest::newRow("a word character at the edge does") << "a(1b"
                                                           << "(1" << whole << 0 << forward << -1 << false;
        // The 'é' after the first "caf" counts as a word character, so only the "caf" at 5 is
        // whole.
        QTest::newRow("Latin-1 letters are word characters")
            << QStringLiteral("café caf") << "CAF" << whole << 0 << forward << 5 << false;
        // Every "sleep" here is part of a longer word, so nothing is found and no wrap is
        // reported.
        QTest::newRow("nothing whole") << "sleeps asleep"
                                       << "sleep" << whole << 0 << backward << -1 << false;
    }
    void findWrapping()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(Search::Match, match);
        QFETCH(int, from);
        QFETCH(Search::Direction, direction);
        QFETCH(int, found);
        QFETCH(bool, wrapped);
        const Search::Found result = Search::findWrapping(text, {needle, match}, from, direction);
        QCOMPARE(result.start, qsizetype(found));
        QCOMPARE(result.wrapped, wrapped);
        // Without the wrap, a search towards the end finds what lies that way, or nothing.
        const qsizetype plain = direction == Search::Direction::Forward
            ? Search::find(text, needle, from, match)
            : Search::findBackward(text, needle, from, match);
        // With no wrap, the plain search must return the same start. With a wrap, it must find
        // nothing in the stated direction.
        QCOMPARE(plain, wrapped ? qsizetype(-1) : qsizetype(found));
    }

    void findBeyond16BitPositions()
    {
        const QString text =
            QString(40000, QLatin1Char('a')) + QStringLiteral("SetPulse(0.5);") + QString(40000, QLatin1Char('b'));
        // The match starts at 40000, above 32,767, and the needle's case differs from the
        // "SetPulse" in the text.
        QCOMPARE(Search::find(text, QStringLiteral("setpulse"), 0), qsizetype(40000));
        QCOMPARE(Search::find(text, QStringLiteral("setpulse"), 39999), qsizetype(40000));
        QCOMPARE(Search::find(text, QStringLiteral("setpulse"), 40001), qsizetype(-1));
    }

    // lowered must keep the text's length unit for unit, so that a position found in the lowered
    // copy indexes the original text.
    void loweredKeepsPositions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lower");
        QTest::newRow("ASCII") << "AbC 12"
                               << "abc 12";
        QTest::newRow("Latin-1") << QStringLiteral("\u00c0\u00de\u00d7") << QStringLiteral("\u00e0\u00fe\u00d7");
        // Capital I with dot above lower-cases to two characters: it is kept as it is.
        QTest::newRow("special case keeps its place") << QStringLiteral("\u0130X") << QStringLiteral("\u0130x");
        // A character outside the basic plane is a surrogate pair. It is lowered as a pair and
        // still takes two units.
        QTest::newRow("outside the basic plane") << QStringLiteral("\U00010400") << QStringLiteral("\U00010428");
        // A lone surrogate has no case mapping and is left unchanged.
        QTest::newRow("lone surrogate") << QStringLiteral("A") + QChar(0xd800) << QStringLiteral("a") + QChar(0xd800);
    }
    void loweredKeepsPositions()
    {
        QFETCH(QString, text);
        QFETCH(QString, lower);
        const QString result = Search::lowered(text);
        QCOMPARE(result.size(), text.size());
        QCOMPARE(result, lower);
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("caret");
        const QString cog = QStringLiteral("Sleep(1); sleep(2);");
        // The caret ends after the last replacement: the second "Wait" spans 9 to 13, so the caret
        // is 13.
        QTest::newRow("every occurrence") << cog << "SLEEP"
                                          << "Wait" << 0 << "Wait(1); Wait(2);" << 2 << 13;
        // Occurrences before from stay as they are. Only the one at 10 is replaced, and the caret
        // lands after it at 10 + 4 = 14.
        QTest::newRow("from the caret only later ones") << cog << "SLEEP"
                                                        << "Wait" << 10 << "Sleep(1); Wait(2);" << 1 << 14;
        // Searching goes on after each inserted replacement, so a "sleep" inside "sleepy" is not
        // found again and the count stays 2.
        QTest::newRow("replacement holds the search text") << cog << "sleep"
                                                           << "sleepy" << 0 << "sleepy(1); sleepy(2);" << 2 << 17;
        QTest::newRow("replacement is the search text in other case")
            << cog << "sleep"
            << "SLEEP" << 0 << "SLEEP(1); SLEEP(2);" << 2 << 15;
        // Matches are taken left to right without overlap: 0–2 and 2–4 each become "b", the last
        // 'a' stays, and the caret after the second "b" is 2.
        QTest::newRow("occurrences never overlap") << "aaaaa"
                                                   << "aa"
                                                   << "b" << 0 << "bba" << 2 << 2;
        // When nothing is replaced, the text comes back unchanged and the caret is -1.
        QTest::newRow("nothing to replace") << cog << "xyz"
                                            << "Wait" << 0 << cog << 0 << -1;
        QTest::newRow("empty search text") << cog << ""
                                           << "Wait" << 0 << cog << 0 << -1;
        QTest::newRow("empty text") << ""
                                    << "a"
                                    << "b" << 0 << "" << 0 << -1;
        // A backslash in the replacement is inserted as is, not read as a group reference. The
        // caret, 6, follows the second two-character replacement.
        QTest::newRow("regex characters are plain") << "a.b.c"
                                                    << "."
                                                    << "\\1" << 0 << "a\\1b\\1c" << 2 << 6;
        // The needle spans both line breaks, so they are replaced too and x and y end up joined by
        // one space.
        QTest::newRow("a whole line") << "x\nsleep\ny"
                                      << "\nSLEEP\n"
                                      << " " << 0 << "x y" << 1 << 2;
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QString, replacement);
        QFETCH(int, from);
        QFETCH(QString, result);
        QFETCH(int, count);
        QFETCH(int, caret);
        const Search::ReplacedAll replaced = Search::replaceAll(text, needle, replacement, from);
        QCOMPARE(replaced.text, result);
        QCOMPARE(replaced.count, qsizetype(count));
        QCOMPARE(replaced.caret, qsizetype(caret));
    }

    void replaceAllWholeWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        // Whole-word replacement skips "doors", "door_1" and "Door2" and matches "DOOR" regardless
        // of case. The inserted text keeps the replacement's own case.
        QTest::newRow("names that hold the word stay") << "door doors door_1 Door2 DOOR"
                                                       << "gate doors door_1 Door2 gate" << 2;
        QTest::newRow("around punctuation") << "SetPulse(door);door=1;"
                                            << "SetPulse(gate);gate=1;" << 2;
        QTest::newRow("none") << "doors"
                              << "doors" << 0;
    }
    void replaceAllWholeWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(int, count);
        const Search::ReplacedAll replaced =
            Search::replaceAll(text, QStringLiteral("door"), QStringLiteral("gate"), 0, Search::Match::WholeWord);
        QCOMPARE(replaced.text, result);
        QCOMPARE(replaced.count, qsizetype(count));
    }
    void replaceAllBeyond16BitCounts()
    {
        // 40,000 occurrences, the last far beyond position 32,767.
        QString text;
        for (int i = 0; i < 40000; ++i)
            text += QStringLiteral("Sleep(1);\n");
        const Search::ReplacedAll replaced =
            Search::replaceAll(text, QStringLiteral("sleep"), QStringLiteral("Wait"), 0);
        QCOMPARE(replaced.count, qsizetype(40000));
        // Each "Sleep" (5 characters) becomes "Wait" (4), so every line loses one character: 40000
        // in all.
        QCOMPARE(replaced.text.size(), text.size() - 40000);
        QVERIFY(!replaced.text.contains(QStringLiteral("Sleep")));
        // The caret follows the last "Wait", with only that line's "(1);\n", 5 characters, after
        // it.
        QCOMPARE(replaced.caret, replaced.text.size() - qsizetype(QStringLiteral("(1);\n").size()));
        QCOMPARE(Search::occurrences(text, QStringLiteral("SLEEP"), 0).size(), qsizetype(40000));
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
