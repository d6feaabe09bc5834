#include "check/CogChecker.h"
#include "check/Fixes.h"

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace coglang;

namespace {

const QString cogFolder = QStringLiteral(MIRLET_TEST_DATA "/cogs");

// What the checker must find in each community cog, read script by script: "line:Kind:level:words
// of the message". A script not listed here must have no finding at all.
const QVector<QPair<QString, QStringList>>& expectedFindings()
{
    static const QVector<QPair<QString, QStringList>> table{
        // "player" is a local that nothing sets: the player's name is looked up for thing 0.
        // "touched:" returns only in its else branch: after hurting the toucher it runs on into "damaged:",
        // which can hurt again.
        {"00_ffieldswitch.cog", {"104:HandlerFallThrough:note:\"touched:\" runs on into \"damaged:\""}},
        {"Jed_output_switch.cog", {"38:LocalReadBeforeSet:warning:\"player\" has no default and no statement sets it"}},
        // Handlers read "player", which is neither declared nor set: ChangeInv and SetInv get 0; the
        // button sound plays at the centre of the surface whose number is the thing's.
        {"benlightning.cog",
            {"48:UnassignedName:warning:\"player\"",
                "49:ArgumentType:warning:takes a surface as argument 1, but \"switch0\" is a thing symbol"}},
        // A counter that starts from the 0 of a local without a default.
        {"disco.cog", {"37:LocalReadBeforeSet:note:\"numsec\" has no default and is read before"}},
        // "activated:" lets only the switches through and then shares the door's code with "user0:", on
        // purpose: true, and harmless.
        {"h0_sd2.cog", {"57:HandlerFallThrough:note:\"activated:\" runs on into \"user0:\""}},
        {"h0_sd5.cog", {"87:HandlerFallThrough:note:\"activated:\" runs on into \"user0:\""}},
        // DamageThing's last argument "victim" is never set.
        {"oneway.cog", {"91:UnassignedName:warning:\"victim\""}},
        // Two "//" remarks outside the code section: the engine does not load the script at all.
        {"riverthrust.cog", {"26:TextBeforeSymbols:error:\"//\"", "96:TextBetweenSections:error:\"//\""}},
        // A bare "message" line, and a sound "dialogue" that is never declared.
        {"sectortext.cog", {"29:UnnamedDeclaration:warning:\"message\"", "51:UnassignedName:warning:\"dialogue\""}},
        // "arrived:" stops the sound and runs on into "startup:" to start it again, on purpose.
        {"tjc_rot.cog", {"26:HandlerFallThrough:note:\"arrived:\" runs on into \"startup:\""}},
        // "startup:" closes the adjoins and runs on into "damaged:", which opens the door at once; and
        // SetTimer(delay) with no "delay" anywhere.
        {"tjc_shoo.cog",
            {"28:HandlerFallThrough:note:\"startup:\" runs on into \"damaged:\"",
                "36:UnassignedName:warning:\"delay\""}},
        // "flex sleep" hides the verb (no call of Sleep, so harmless); "speed" is never set.
        {"trapmyarse.cog", {"16:DeclarationHidesVerb:note:harmless here", "29:UnassignedName:warning:\"speed\""}},
        // The sound plays at "console", which this script never declares.
        {"trickbutton.cog", {"29:UnassignedName:warning:\"console\""}},
        // SetPhysicsFlags(thing, ...): "thing" is a type word, not a symbol here.
        {"zero-g.cog", {"36:UnassignedName:warning:\"thing\""}},
    };
    return table;
}

QString kindName(FindingKind kind)
{
    return QString::fromLatin1(QMetaEnum::fromType<FindingKind>().valueToKey(int(kind)));
}

}

class TestRealCogs : public QObject {
    Q_OBJECT

private slots:
    void findingsAreExactlyTheExpectedOnes_data();
    void findingsAreExactlyTheExpectedOnes();
    void tableNamesOnlyExistingCogs();
    void fixesMendOnlyTheirFindings_data();
    void fixesMendOnlyTheirFindings();
    void plantedMistakesAreMended_data();
    void plantedMistakesAreMended();
};

void TestRealCogs::findingsAreExactlyTheExpectedOnes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");

    const QStringList files = QDir(cogFolder).entryList({QStringLiteral("*.cog")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        QStringList expected;
        for (const auto& entry : expectedFindings()) {
            if (entry.first == file)
                expected = entry.second;
        }
        QTest::newRow(qPrintable(file)) << file << expected;
    }
}

void TestRealCogs::findingsAreExactlyTheExpectedOnes()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);

    QFile cog(cogFolder + QLatin1Char('/') + file);
    QVERIFY(cog.open(QIODevice::ReadOnly));
    // The cogs are 8-bit text; Latin-1 keeps every byte as one character.
    const QVector<Finding> findings = checkCog(QString::fromLatin1(cog.readAll()));

    QStringList actual;
    for (const Finding& finding : findings)
        actual.append(
            QStringLiteral("%1:%2:%3").arg(finding.line).arg(kindName(finding.kind), severityWord(finding.severity)));
    QStringList expectedPlaces;
    for (const QString& entry : expected)
        expectedPlaces.append(entry.section(QLatin1Char(':'), 0, 2));
    if (actual != expectedPlaces) {
        for (const Finding& finding : findings)
            qWarning("%d:%d %s", finding.line, finding.column, qPrintable(finding.message));
    }
    QCOMPARE(actual, expectedPlaces);
    for (int i = 0; i < findings.size(); ++i) {
        const QString words = expected.at(i).section(QLatin1Char(':'), 3);
        QVERIFY2(findings.at(i).message.contains(words), qPrintable(findings.at(i).message));
    }
}

void TestRealCogs::fixesMendOnlyTheirFindings_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = QDir(cogFolder).entryList({QStringLiteral("*.cog")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << file;
}

// Every fix of a cog made at once: checked again, the cog has the findings it had less those whose
// fixes were made (compared by kind, level and message, as the places move), and no other.
void TestRealCogs::fixesMendOnlyTheirFindings()
{
    QFETCH(QString, file);
    QFile cog(cogFolder + QLatin1Char('/') + file);
    QVERIFY(cog.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(cog.readAll());
    const QVector<Finding> findings = checkCog(text);
    const FixedText fixed = applyFixes(text, findings);

    const auto described = [](const Finding& finding) {
        return QStringLiteral("%1:%2:%3").arg(kindName(finding.kind), severityWord(finding.severity), finding.message);
    };
    QStringList expected;
    for (int i = 0; i < findings.size(); ++i) {
        if (!fixed.applied.contains(i))
            expected.append(described(findings.at(i)));
    }
    QStringList actual;
    for (const Finding& finding : checkCog(fixed.text))
        actual.append(described(finding));
    expected.sort();
    actual.sort();
    QCOMPARE(actual, expected);
}

void TestRealCogs::plantedMistakesAreMended_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("planted");

    // In declarations the checker finds nothing wrong with: blanks around a default's "=", and a
    // misspelt "local".
    static const QRegularExpression defaultValue(
        QStringLiteral("^[ \t]*(flex|int|float|thing|sector|surface|sound|template|keyframe|material|model)[ \t]+"
                       "\\w+(=)[^\\s#=]+"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression localWord(
        QStringLiteral("^[ \t]*(flex|int|float|thing|vector)[ \t]+\\w+[^\\n#]*[ \t](local)\\b"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const QStringList files = QDir(cogFolder).entryList({QStringLiteral("*.cog")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QFile cog(cogFolder + QLatin1Char('/') + file);
        QVERIFY(cog.open(QIODevice::ReadOnly));
        const QString original = QString::fromLatin1(cog.readAll());
        QSet<int> linesWithFindings;
        for (const Finding& finding : checkCog(original))
            linesWithFindings.insert(finding.line);
        // Words after a description or a "//" are the author's, not extensions.
        const auto clean = [&](const QRegularExpressionMatch& match) {
            const QString line = match.captured(0).toLower();
            return !line.contains(QLatin1String("desc")) && !line.contains(QLatin1String("//"))
                && !linesWithFindings.contains(int(original.left(match.capturedStart(2)).count(QLatin1Char('\n'))) + 1);
        };
        QString planted = original;
        // The later place first, so that the earlier one's offsets hold.
        QVector<QPair<int, QPair<int, QString>>> changes; // offset -> (length, replacement)
        for (auto it = defaultValue.globalMatch(original); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (clean(match)) {
                changes.append({int(match.capturedStart(2)), {1, QStringLiteral(" = ")}});
                break;
            }
        }
        for (auto it = localWord.globalMatch(original); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (clean(match)) {
                changes.append({int(match.capturedStart(2)), {5, QStringLiteral("lcoal")}});
                break;
            }
        }
        if (changes.isEmpty())
            continue;
        std::sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& change : changes)
            planted.replace(change.first, change.second.first, change.second.second);
        QTest::newRow(qPrintable(file)) << original << planted;
    }
}

// Mistakes planted into real cogs, with their own layout, remarks and line breaks, are found and
// their fixes give back the cog as it was (with its own fixes made too).
void TestRealCogs::plantedMistakesAreMended()
{
    QFETCH(QString, original);
    QFETCH(QString, planted);
    QVERIFY(planted != original);
    const QString mended = applyFixes(planted, checkCog(planted)).text;
    QCOMPARE(mended, applyFixes(original, checkCog(original)).text);
}

void TestRealCogs::tableNamesOnlyExistingCogs()
{
    // A renamed or removed cog would otherwise silently drop its expectations.
    for (const auto& entry : expectedFindings())
        QVERIFY2(QFile::exists(cogFolder + QLatin1Char('/') + entry.first), qPrintable(entry.first));
}

QTEST_GUILESS_MAIN(TestRealCogs)
#include "tst_check_realcogs.moc"
