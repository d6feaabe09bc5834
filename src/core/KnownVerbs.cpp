/*
 * Answers which verbs the editor knows, from two sources merged once: the verb table's rows and
 * the engine's Jedi Knight verbs. names() builds the set that contains() asks. syntaxLine prefers
 * the table's line and otherwise builds one from engine types. displayNames builds the sorted list
 * of call spellings. The set and the list are built on first use and kept for the rest of the run.
 */
#include "core/KnownVerbs.h"

#include "check/EngineVerbs.h"
#include "core/VerbTable.h"

#include <QRegularExpression>
#include <QSet>

namespace KnownVerbs {

namespace {

// The verb of a call line: the name before its "(".
QString calledVerb(const QString& syntax)
{
    // The first identifier followed by optional blanks and "(": in "flex = getthinglight(thing);"
    // it is getthinglight, not flex, since no "(" follows flex.
    static const QRegularExpression call(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*\\("));
    const QRegularExpressionMatch match = call.match(syntax);
    return match.hasMatch() ? match.captured(1) : QString();
}

const QSet<QString>& names()
{
    // Built on the first call only; the language makes this static initialisation happen once even
    // across threads.
    static const QSet<QString> all = [] {
        QSet<QString> result;
        for (const VerbTable::Row& row : VerbTable::instance().rows())
            result.insert(row.name);
        const auto& engine = coglang::EngineVerbs::builtIn().all();
        for (auto it = engine.begin(); it != engine.end(); ++it) {
            if (it.value().origin == coglang::Origin::JediKnight)
                result.insert(it.key());
        }
        return result;
    }();
    return all;
}

}

bool contains(const QString& name)
{
    return names().contains(name);
}

bool contains(const QString& name, coglang::Game game)
{
    // The expansion's verbs are looked up only when the plain set lacks the name.
    return contains(name) || coglang::isGameVerb(coglang::EngineVerbs::builtIn(), name, game);
}

QString syntaxLine(const QString& name)
{
    const VerbTable& table = VerbTable::instance();
    // The table's line wins over one built from the engine, and the first row with the name is
    // taken.
    for (const VerbTable::Row& row : table.rows()) {
        if (row.name == name)
            return row.syntax;
    }
    const coglang::VerbInfo* verb = coglang::EngineVerbs::builtIn().find(name);
    if (!verb)
        return QString();
    // Parameter types are joined by commas, and a result type is put in front, as in "flex =
    // getthinglight(thing);".
    QString line = name + QLatin1Char('(') + verb->parameterTypes.join(QStringLiteral(", ")) + QStringLiteral(");");
    if (!verb->resultType.isEmpty())
        line.prepend(verb->resultType + QStringLiteral(" = "));
    return line;
}

const QStringList& displayNames()
{
    static const QStringList all = [] {
        const coglang::EngineVerbs& engine = coglang::EngineVerbs::builtIn();
        QSet<QString> seen;
        QStringList result;
        for (const VerbTable::Row& row : VerbTable::instance().rows()) {
            const QString verb = calledVerb(row.syntax);
            // Lines whose verb the game does not have (a spelling kept in the table) are not offered.
            if (verb.isEmpty() || !engine.isJediKnightVerb(verb.toLower()) || seen.contains(verb.toLower()))
                continue;
            seen.insert(verb.toLower());
            result.append(verb);
        }
        for (auto it = engine.all().begin(); it != engine.all().end(); ++it) {
            // An engine verb is added in its own spelling only when no table row lowered to the
            // same name.
            if (it.value().origin == coglang::Origin::JediKnight && !seen.contains(it.key())) {
                seen.insert(it.key());
                result.append(it.key());
            }
        }
        std::sort(result.begin(), result.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return result;
    }();
    return all;
}

}
