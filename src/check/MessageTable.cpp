/*
 * Holds the checker's descriptions of the script messages, with one entry per name of the engine.
 * Each entry gives the name, when the message is sent, and what its sender and its source are.
 * messageInfo finds an entry by its lowercase name.
 */
#include "check/MessageTable.h"

#include <QByteArray>

#include <array>

namespace coglang {

namespace {

// Texts shared by the sender column (None, UnknownSender) and the source column (NoSource,
// UnknownSource). The two unknown texts read alike but are kept apart by column.
constexpr const char* None = "nothing (no sender).";
constexpr const char* NoSource = "nothing (no source).";
constexpr const char* UnknownSender = "not known for certain.";
constexpr const char* UnknownSource = "not known for certain.";
// The description of each message that only Droid Works sends; these eight entries close the
// table.
constexpr const char* DroidWorksOnly =
    "Droid Works only: neither Jedi Knight nor the expansion sends it; what sends it there is not known here.";

// The user messages have one meaning; only their names differ.
constexpr const char* UserSent =
    "Only a cog sends it, with SendMessage(cog, message) or SendMessageEx(cog, message, param0, param1, param2, "
    "param3); the engine never does. With SendMessageEx, GetParam(0) to GetParam(3) give the values and "
    "ReturnEx() a value back to the sender.";
// The sender and source texts of the user entries.
constexpr const char* UserSender = "the cog that sent it.";
constexpr const char* UserSource = "as far as is known, the source of the message the sending cog was handling.";

// The size must equal the number of entries, 55 here, counted as follows. There are 27 entries
// from activated to taken, 8 user messages, and 6 from newplayer to trigger. Then come 6
// expansion-only entries and 8 Droid Works ones. More entries than the size fail to compile.
// "activate" has its own row that repeats the texts of activated.
constexpr std::array<MessageInfo, 55> messages{{
    {"activated",
        "A player presses the activate key at a linked thing or surface. The cog of an item, weapon or force power "
        "gets it when the player uses it (for a weapon: fires).",
        "the thing or surface activated; in a weapon's cog, the fire mode (0 primary, 1 secondary).",
        "the thing that activated it, usually the player."},
    {"activate", "Another name of activated: the same message, the same handler.",
        "the thing or surface activated; in a weapon's cog, the fire mode (0 primary, 1 secondary).",
        "the thing that activated it, usually the player."},
    {"removed", "A linked thing is removed from the world: destroyed, or its lifetime is over.", "the thing removed.",
        NoSource},
    {"startup", "Once to every cog when the level starts.", None, NoSource},
    {"timer",
        "A timer set with SetTimer, SetTimerEx or SetThingTimer runs out. With SetTimerEx, GetSenderID() gives the "
        "timer's id and GetParam(0) and GetParam(1) its two values.",
        "the cog itself; for SetThingTimer, the thing.", NoSource},
    {"blocked", "A linked thing moving along its frames (a door, a lift) is blocked by another thing.",
        "the thing that is blocked.", "the thing in its way."},
    {"entered", "A thing enters a linked sector, or (as far as is known) comes to stand on a linked surface.",
        "the sector (or surface) entered.", "the thing that entered."},
    {"exited", "A thing leaves a linked sector, or (as far as is known) steps off a linked surface.",
        "the sector (or surface) left.", "the thing that left."},
    {"crossed", "A thing passes through a linked adjoin surface.", "the surface crossed.", "the thing that crossed."},
    {"sighted", "A linked thing is seen by a player for the first time.", "the thing seen.", UnknownSource},
    {"damaged",
        "A linked thing is damaged. GetParam(0) gives the damage and GetParam(1) its type (the Damage flags); "
        "ReturnEx() sets the damage the thing takes instead.",
        "the thing damaged.", "the thing that caused the damage."},
    {"arrived", "A linked thing moving along its frames (MoveToFrame, ...) reaches the frame it was sent to.",
        "the thing that arrived.", NoSource},
    {"killed", "A linked thing is killed.", "the thing killed.",
        "as far as is known, the thing that did the last damage."},
    {"pulse", "Again and again, at the interval set with SetPulse or SetThingPulse, until it is set to 0.",
        "the cog itself; for SetThingPulse, the thing.", NoSource},
    {"touched", "A thing touches a linked thing or surface.", "the thing or surface touched.",
        "the thing that touched it."},
    {"created", "A thing is created from a template whose class cog this is.", "the new thing.", UnknownSource},
    {"loading", "As far as is known, while a level is being loaded (from a saved game as well); rarely used.",
        UnknownSender, UnknownSource},
    {"selected", "The player selects the weapon, force power or item this cog belongs to.",
        "as far as is known, the bin or weapon mode.", "the player."},
    {"deselected", "The player puts away the weapon, force power or item this cog belongs to.",
        "as far as is known, the bin or weapon mode.", "the player."},
    {"autoselect",
        "The engine asks a weapon's cog how much the weapon wants to be selected (on picking up a weapon or ammo, "
        "or running out); the handler answers with ReturnEx(priority), -1 for never.",
        UnknownSender, "the player."},
    {"changed", "As far as is known, an item's cog gets it when the amount in its inventory bin changes.",
        "as far as is known, the bin.", "as far as is known, the player."},
    {"deactivated",
        "A player releases the activate or fire key after using a linked thing, item, weapon or force power.",
        "as for activated: the thing, or in a weapon's cog the fire mode.", "the player."},
    {"shutdown", "When the level ends or the game is left.", None, NoSource},
    {"respawn", "As far as is known, a player comes back to life after dying.", "as far as is known, the player.",
        UnknownSource},
    {"aievent", "As far as is known, the AI of a linked actor reports an event; GetParam(0) gives which.", "the actor.",
        UnknownSource},
    {"skill",
        "A force power is used on a linked thing; the handler answers with ReturnEx() how the thing takes it. "
        "GetParam(0) gives the power's bin, as far as is known.",
        "the thing the power is used on.", "the player who used the power."},
    {"taken", "A player picks up a linked item.", "the item.", "the player who took it."},
    {"user0", UserSent, UserSender, UserSource},
    {"user1", UserSent, UserSender, UserSource},
    {"user2", UserSent, UserSender, UserSource},
    {"user3", UserSent, UserSender, UserSource},
    {"user4", UserSent, UserSender, UserSource},
    {"user5", UserSent, UserSender, UserSource},
    {"user6", UserSent, UserSender, UserSource},
    {"user7", UserSent, UserSender, UserSource},
    {"newplayer", "As far as is known, when a player enters the game (mostly in multiplayer).",
        "as far as is known, the player.", UnknownSource},
    {"fire", "Not well known: as far as is known, when a thing fires a projectile.", UnknownSender, UnknownSource},
    {"join", "A player joins a multiplayer game.", "as far as is known, the player.", UnknownSource},
    {"leave", "A player leaves a multiplayer game.", "as far as is known, the player.", UnknownSource},
    {"splash", "As far as is known, a linked thing goes into or out of water; GetParam(0) tells which.", "the thing.",
        UnknownSource},
    {"trigger",
        "SendTrigger(source, id, param0, param1, param2, param3) was called by any cog: every cog that declares "
        "trigger gets it. GetSenderID() gives the id and GetParam(0) to GetParam(3) the values.",
        UnknownSender, "the source given to SendTrigger."},
    {"preblock", "Expansion only: as far as is known, a linked thing is about to be hit and may block it.",
        UnknownSender, UnknownSource},
    {"escaped", "Expansion only: what sends it is not known for certain.", UnknownSender, UnknownSource},
    {"attachkilled", "Expansion only: as far as is known, a thing attached to a linked thing is killed.", UnknownSender,
        UnknownSource},
    {"playeraction",
        "Expansion only: as far as is known, the player starts an action (jumping, crouching, ...); GetParam(0) "
        "gives which, and ReturnEx() can refuse it.",
        "as far as is known, the player.", UnknownSource},
    {"enterbubble", "Expansion only: as far as is known, a thing enters a bubble made with CreateBubble.",
        UnknownSender, UnknownSource},
    {"exitbubble", "Expansion only: as far as is known, a thing leaves a bubble made with CreateBubble.", UnknownSender,
        UnknownSource},
    {"laserhit", DroidWorksOnly, UnknownSender, UnknownSource},
    {"cut", DroidWorksOnly, UnknownSender, UnknownSource},
    {"injected", DroidWorksOnly, UnknownSender, UnknownSource},
    {"powerplug", DroidWorksOnly, UnknownSender, UnknownSource},
    {"welded", DroidWorksOnly, UnknownSender, UnknownSource},
    {"tugged", DroidWorksOnly, UnknownSender, UnknownSource},
    {"converse", DroidWorksOnly, UnknownSender, UnknownSource},
    {"used", DroidWorksOnly, UnknownSender, UnknownSource},
}};

}

const MessageInfo* messageInfo(const QString& lowerName)
{
    // The name is turned into Latin-1 bytes to compare with the entries' C strings. A character
    // outside Latin-1 turns into a byte that no entry holds, so such a name finds nothing.
    const QByteArray name = lowerName.toLatin1();
    // A linear search over the 55 entries in table order; the names are distinct, so at most one
    // can match.
    for (const MessageInfo& info : messages) {
        // The bytes are compared exactly, so callers must pass the name already lowered:
        // "Activated" finds nothing.
        if (name == info.name)
            return &info;
    }
    // nullptr for any name the table lacks, such as an empty one or one with capitals.
    return nullptr;
}

}
