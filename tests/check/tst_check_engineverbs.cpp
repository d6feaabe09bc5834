/*
 * Checks the engine verb table. Each builtInVerb row looks a name up with
 * EngineVerbs::builtIn().find and compares its parameter types, result type, origin and
 * conditional-arguments flag; isJediKnightVerb must hold exactly for rows whose origin is
 * JediKnight. The last test builds a table from tab-separated text with fromTable and checks how
 * it reads header, line ends, dashes and missing columns.
 */
#include "check/EngineVerbs.h"

#include <QTest>

using namespace coglang;

class TestEngineVerbs : public QObject {
    Q_OBJECT

private slots:
    void builtInVerb_data();
    void builtInVerb();
    void readsTableWithWindowsLineEndsAndMissingNotes();
};

void TestEngineVerbs::builtInVerb_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("origin");
    QTest::addColumn<bool>("conditional");

    // Origins are kept as plain ints in the data columns and compared as ints below, through
    // int(verb->origin).
    const int jk = int(Origin::JediKnight);
    const int mots = int(Origin::MysteriesOfTheSith);
    const int dw = int(Origin::DroidWorks);
    const int rebuild = int(Origin::EngineReimplementation);
    // An empty result string means the verb gives no value; parameter types are written
    // comma-joined, matching the join done in builtInVerb.
    QTest::newRow("plain verb") << "jumptoframe"
                                << "thing,int,sector"
                                << "" << jk << false;
    QTest::newRow("no parameters, a result") << "getsenderref"
                                             << ""
                                             << "int" << jk << false;
    QTest::newRow("expansion") << "cos"
                               << "flex"
                               << "flex" << mots << false;
    // The row name says a note about the same function comes before this entry; the origin
    // expected is still the expansion, so that note does not decide the origin.
    QTest::newRow("expansion after a same-function note") << "playvoiceglobal"
                                                          << "sound,flex,flex,int"
                                                          << "int" << mots << false;
    QTest::newRow("other game") << "addbeam"
                                << "thing,thing,int,flex"
                                << "int" << dw << false;
    QTest::newRow("other game after a same-function note") << "getthingradius"
                                                           << "thing"
                                                           << "flex" << dw << false;
    QTest::newRow("rebuild extension") << "absolute"
                                       << "flex"
                                       << "flex" << rebuild << false;
    // Although the other game binds this name differently, find is expected to return the Jedi
    // Knight binding with these parameters and result.
    QTest::newRow("jk verb the other game binds differently") << "createthingnr"
                                                              << "template,thing"
                                                              << "thing" << jk << false;
    QTest::newRow("jk verb not in the expansion") << "getcurinvweapon"
                                                  << "thing"
                                                  << "int" << jk << false;
    // Rows with a true last column expect conditionalArguments set; these are the verbs whose row
    // names speak of a conditional pop.
    QTest::newRow("conditional pop") << "aisetmovepos"
                                     << "thing,vector"
                                     << "" << jk << true;
    QTest::newRow("conditional pop, first of two vectors") << "setpovshake"
                                                           << "vector,vector,flex,flex"
                                                           << "" << jk << true;
    // "any" is kept as a parameter type of its own, not expanded or dropped.
    QTest::newRow("any-typed parameter") << "heapset"
                                         << "int,any"
                                         << "" << jk << false;
}

void TestEngineVerbs::builtInVerb()
{
    QFETCH(QString, name);
    QFETCH(QString, parameters);
    QFETCH(QString, result);
    QFETCH(int, origin);
    QFETCH(bool, conditional);

    const VerbInfo* verb = EngineVerbs::builtIn().find(name);
    QVERIFY(verb);
    // Joining with commas lets each row state its list as one string; an empty list joins to "",
    // as in the getsenderref row.
    QCOMPARE(verb->parameterTypes.join(QLatin1Char(',')), parameters);
    QCOMPARE(verb->resultType, result);
    QCOMPARE(int(verb->origin), origin);
    QCOMPARE(verb->conditionalArguments, conditional);
    // The answer of isJediKnightVerb must agree with the origin: true exactly when the row expects
    // Origin::JediKnight, false for expansion, other-game and extension verbs.
    QCOMPARE(EngineVerbs::builtIn().isJediKnightVerb(name), origin == int(Origin::JediKnight));
}

void TestEngineVerbs::readsTableWithWindowsLineEndsAndMissingNotes()
{
    // The header row, CR LF line ends and a row with no notes column are part of the input: the
    // test expects "-" read as no result, a row without notes given the JediKnight origin, and the
    // note "mots-only" giving MysteriesOfTheSith.
    const EngineVerbs verbs = EngineVerbs::fromTable(QStringLiteral("name\treturns\tparams\tnotes\r\n"
                                                                    "MyVerb\t-\tthing,flex\r\n"
                                                                    "other\tint\t\tmots-only\r\n"));
    // The table spells "MyVerb" but the lookup is in lower case, so find must match regardless of
    // letter case.
    const VerbInfo* myVerb = verbs.find(QStringLiteral("myverb"));
    QVERIFY(myVerb);
    QCOMPARE(myVerb->parameterTypes, QStringList({QStringLiteral("thing"), QStringLiteral("flex")}));
    QVERIFY(myVerb->resultType.isEmpty());
    QCOMPARE(myVerb->origin, Origin::JediKnight);
    const VerbInfo* other = verbs.find(QStringLiteral("other"));
    QVERIFY(other);
    // An empty params column must give an empty list, not a list holding one empty type.
    QVERIFY(other->parameterTypes.isEmpty());
    QCOMPARE(other->origin, Origin::MysteriesOfTheSith);
    // The header row is not taken as a verb called "name".
    QVERIFY(!verbs.find(QStringLiteral("name")));
}

QTEST_GUILESS_MAIN(TestEngineVerbs)
#include "tst_check_engineverbs.moc"
