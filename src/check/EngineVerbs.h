#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace coglang {

// Which game (or engine build) a verb or a message belongs to. Scripts are checked for Jedi Knight;
// the others are named in findings so that a level author knows why a call does nothing.
enum class Origin {
    JediKnight,
    MysteriesOfTheSith,     // the expansion
    DroidWorks,             // another game on the same engine
    EngineReimplementation, // only a modern rebuild of the engine registers it
};

QString originDisplayName(Origin origin);

struct VerbInfo {
    QString name;               // lower case, as looked up
    QStringList parameterTypes; // in call order
    QString resultType;         // empty when the verb gives nothing back
    Origin origin = Origin::JediKnight;
    // The verb takes some of its arguments only under conditions, so a call with a different count
    // may still be right.
    bool conditionalArguments = false;
    QString notes;
};

// The verbs the engine registers, read from a table with the columns name, returns, params, notes.
class EngineVerbs {
public:
    static EngineVerbs fromTable(const QString& tsv);
    // The table built into the library.
    static const EngineVerbs& builtIn();

    // name must be lower case.
    const VerbInfo* find(const QString& name) const;
    bool isJediKnightVerb(const QString& name) const;
    const QHash<QString, VerbInfo>& all() const { return verbs_; }

private:
    QHash<QString, VerbInfo> verbs_;
};

}
