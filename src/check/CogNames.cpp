/*
 * Holds the fixed name tables of the cog language and answers lookups by scanning them in order.
 * Message names, symbol types and extensions are compared exactly, so callers must pass them
 * already lowercased; only keyword() ignores case. messageOrigin tries the three message tables
 * one after another and reports the first that holds the name, and messageNames copies one whole
 * table out in its written order.
 */
#include "check/CogNames.h"

#include <array>

namespace coglang {

namespace {

// Message names tagged Origin::JediKnight. messageOrigin searches this table first, so a name here
// is reported as Origin::JediKnight even if a later table also listed it, and messageNames returns
// these names in the order written here.
constexpr std::array jediKnightMessages{
    QLatin1String("activated"),
    QLatin1String("activate"),
    QLatin1String("removed"),
    QLatin1String("startup"),
    QLatin1String("timer"),
    QLatin1String("blocked"),
    QLatin1String("entered"),
    QLatin1String("exited"),
    QLatin1String("crossed"),
    QLatin1String("sighted"),
    QLatin1String("damaged"),
    QLatin1String("arrived"),
    QLatin1String("killed"),
    QLatin1String("pulse"),
    QLatin1String("touched"),
    QLatin1String("created"),
    QLatin1String("loading"),
    QLatin1String("selected"),
    QLatin1String("deselected"),
    QLatin1String("autoselect"),
    QLatin1String("changed"),
    QLatin1String("deactivated"),
    QLatin1String("shutdown"),
    QLatin1String("respawn"),
    QLatin1String("aievent"),
    QLatin1String("skill"),
    QLatin1String("taken"),
    QLatin1String("user0"),
    QLatin1String("user1"),
    QLatin1String("user2"),
    QLatin1String("user3"),
    QLatin1String("user4"),
    QLatin1String("user5"),
    QLatin1String("user6"),
    QLatin1String("user7"),
    QLatin1String("newplayer"),
    QLatin1String("fire"),
    QLatin1String("join"),
    QLatin1String("leave"),
    QLatin1String("splash"),
    QLatin1String("trigger"),
};
// Message names tagged Origin::MysteriesOfTheSith, consulted only after the first table misses.
constexpr std::array expansionMessages{
    QLatin1String("preblock"),
    QLatin1String("escaped"),
    QLatin1String("attachkilled"),
    QLatin1String("playeraction"),
    QLatin1String("enterbubble"),
    QLatin1String("exitbubble"),
};
// Message names tagged Origin::DroidWorks, the last table messageOrigin consults.
constexpr std::array droidWorksMessages{
    QLatin1String("laserhit"),
    QLatin1String("cut"),
    QLatin1String("injected"),
    QLatin1String("powerplug"),
    QLatin1String("welded"),
    QLatin1String("tugged"),
    QLatin1String("converse"),
    QLatin1String("used"),
};

// Linear scan with an exact, case-sensitive comparison: "Startup" does not match "startup", and an
// empty table yields false. As a template it takes any range of QLatin1String, so each table can
// keep its own std::array size.
template <typename Names>
bool contains(const Names& names, QStringView name)
{
    for (QLatin1String candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

}

// The first table holding the name decides the origin; a name found in none gives nullopt.
std::optional<Origin> messageOrigin(QStringView name)
{
    if (contains(jediKnightMessages, name))
        return Origin::JediKnight;
    if (contains(expansionMessages, name))
        return Origin::MysteriesOfTheSith;
    if (contains(droidWorksMessages, name))
        return Origin::DroidWorks;
    return std::nullopt;
}

// Origin::EngineReimplementation has no table here, so it yields an empty list.
QStringList messageNames(Origin origin)
{
    QStringList names;
    const auto add = [&names](const auto& table) {
        for (QLatin1String name : table)
            names.append(name);
    };
    switch (origin) {
    case Origin::JediKnight: add(jediKnightMessages); break;
    case Origin::MysteriesOfTheSith: add(expansionMessages); break;
    case Origin::DroidWorks: add(droidWorksMessages); break;
    case Origin::EngineReimplementation: break;
    }
    return names;
}

bool isJediKnightMessage(QStringView name)
{
    return contains(jediKnightMessages, name);
}

// Accepts "global" followed by the canonical decimal form of 0 to 15. The round trip through
// QString::number rejects spellings that toInt accepts: "global05" parses to 5, but "5" differs
// from "05", so it fails; "global16" fails the range; a bare "global" leaves no digits and fails
// to parse. The prefix match is case-sensitive.
bool isGlobalVariable(QStringView name)
{
    if (!name.startsWith(QLatin1String("global")))
        return false;
    const QStringView digits = name.mid(6);
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok && number >= 0 && number <= 15 && digits == QString::number(number);
}

// Exact lookups across four disjoint lists; "message" is the only Message type, and any other
// word, an uppercase spelling included, gives nullopt.
std::optional<SymbolTypeClass> symbolTypeClass(QStringView type)
{
    static constexpr std::array values{
        QLatin1String("flex"), QLatin1String("float"), QLatin1String("int"), QLatin1String("vector")};
    static constexpr std::array linkables{QLatin1String("thing"), QLatin1String("sector"), QLatin1String("surface")};
    static constexpr std::array resources{QLatin1String("cog"), QLatin1String("template"), QLatin1String("sound"),
        QLatin1String("material"), QLatin1String("model"), QLatin1String("keyframe"), QLatin1String("ai")};
    if (contains(values, type))
        return SymbolTypeClass::Value;
    if (type == QLatin1String("message"))
        return SymbolTypeClass::Message;
    if (contains(linkables, type))
        return SymbolTypeClass::Linkable;
    if (contains(resources, type))
        return SymbolTypeClass::Resource;
    return std::nullopt;
}

bool isSymbolExtension(QStringView word)
{
    static constexpr std::array extensions{QLatin1String("local"), QLatin1String("linkid"), QLatin1String("nolink"),
        QLatin1String("mask"), QLatin1String("desc")};
    return contains(extensions, word);
}

// The symbol extensions without local and desc.
bool isLinkExtension(QStringView word)
{
    static constexpr std::array extensions{QLatin1String("linkid"), QLatin1String("nolink"), QLatin1String("mask")};
    return contains(extensions, word);
}

// The one lookup here that ignores case, so "END" or "While" still yield their keywords.
std::optional<Keyword> keyword(QStringView name)
{
    struct Entry {
        QLatin1String text;
        Keyword keyword;
    };
    static constexpr std::array keywords{
        Entry{QLatin1String("if"), Keyword::If},
        Entry{QLatin1String("else"), Keyword::Else},
        Entry{QLatin1String("while"), Keyword::While},
        Entry{QLatin1String("do"), Keyword::Do},
        Entry{QLatin1String("for"), Keyword::For},
        Entry{QLatin1String("call"), Keyword::Call},
        Entry{QLatin1String("goto"), Keyword::Goto},
        Entry{QLatin1String("return"), Keyword::Return},
        Entry{QLatin1String("stop"), Keyword::Stop},
        Entry{QLatin1String("end"), Keyword::End},
        Entry{QLatin1String("break"), Keyword::Break},
        Entry{QLatin1String("continue"), Keyword::Continue},
    };
    for (const Entry& entry : keywords) {
        if (name.compare(entry.text, Qt::CaseInsensitive) == 0)
            return entry.keyword;
    }
    return std::nullopt;
}

}
