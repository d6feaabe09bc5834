/*
 * Builds the lookup table of engine verbs from a tab-separated resource table, one verb per row,
 * keyed by lower-case name. Each row's notes decide the verb's origin and whether its argument
 * count may vary. builtIn loads the embedded table once and shares it; find and isJediKnightVerb
 * look names up in it.
 */
#include "check/EngineVerbs.h"

#include <QFile>

// Resources of a static library are registered by hand, outside any namespace.
static void registerCheckResources()
{
    Q_INIT_RESOURCE(cogcheck);
}

namespace coglang {

namespace {

Origin originFromNotes(const QString& notes)
{
    // Notes begin with the mode a verb belongs to; "droidworks binds ..." on a Jedi Knight verb only
    // describes the other game's binding, so only the "-only" and "extension" forms count.
    if (notes.contains(QLatin1String("mots-only")))
        return Origin::MysteriesOfTheSith;
    if (notes.contains(QLatin1String("droidworks-only")))
        return Origin::DroidWorks;
    if (notes.contains(QLatin1String("openjkdf2 extension")))
        return Origin::EngineReimplementation;
    // The checks run in this order, so notes holding both "mots-only" and "droidworks-only" give
    // MysteriesOfTheSith, and notes with none of the three forms count as Jedi Knight.
    return Origin::JediKnight;
}

QStringList splitList(const QString& text)
{
    QStringList items;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        items.append(item.trimmed());
    return items;
}

}

QString originDisplayName(Origin origin)
{
    switch (origin) {
    case Origin::JediKnight: return QStringLiteral("Jedi Knight");
    case Origin::MysteriesOfTheSith: return QStringLiteral("Mysteries of the Sith");
    case Origin::DroidWorks: return QStringLiteral("Droid Works");
    case Origin::EngineReimplementation: return QStringLiteral("a modern rebuild of the engine");
    }
    return {};
}

EngineVerbs EngineVerbs::fromTable(const QString& tsv)
{
    EngineVerbs verbs;
    const QStringList lines = tsv.split(QLatin1Char('\n'));
    // Starting at 1 skips the header row, which holds the column names.
    for (int i = 1; i < lines.size(); ++i) { // the first line names the columns
        QString line = lines.at(i);
        // Tables saved with CRLF endings would otherwise leave a '\r' on the last field of each
        // row.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Rows with fewer than three fields or an empty name, such as a trailing blank line, are
        // skipped.
        if (fields.size() < 3 || fields.at(0).isEmpty())
            continue;
        VerbInfo verb;
        verb.name = fields.at(0).toLower();
        // A "-" in the returns column means the verb gives nothing back.
        verb.resultType = fields.at(1) == QLatin1String("-") ? QString() : fields.at(1);
        verb.parameterTypes = splitList(fields.at(2));
        verb.notes = fields.size() > 3 ? fields.at(3) : QString();
        verb.origin = originFromNotes(verb.notes);
        verb.conditionalArguments = verb.notes.contains(QLatin1String("conditional pop"));
        // A later row with the same lower-case name replaces the earlier one.
        verbs.verbs_.insert(verb.name, verb);
    }
    return verbs;
}

const EngineVerbs& EngineVerbs::builtIn()
{
    // The static local is built on the first call only; if the resource cannot be opened the table
    // stays empty and every find returns null.
    static const EngineVerbs verbs = [] {
        registerCheckResources();
        QFile file(QStringLiteral(":/check/engine-verbs.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return EngineVerbs();
        return fromTable(QString::fromUtf8(file.readAll()));
    }();
    return verbs;
}

const VerbInfo* EngineVerbs::find(const QString& name) const
{
    const auto it = verbs_.constFind(name);
    return it == verbs_.constEnd() ? nullptr : &it.value();
}

bool EngineVerbs::isJediKnightVerb(const QString& name) const
{
    const VerbInfo* verb = find(name);
    return verb && verb->origin == Origin::JediKnight;
}

}
