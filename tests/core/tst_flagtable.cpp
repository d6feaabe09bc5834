/*
 * Checks the flag table against the documented descriptions held in the two arrays below. The
 * families that FlagTable::instance() returns must match Families in order, name and bit list, and
 * each family's described-bits mask, spelled out by FlagSum::bitNames, must give that same list.
 * Every TextRow must be found by family name and exact bit value with its text word for word. The
 * Respawn Mask texts are checked by a numbering rule instead of by rows. One private helper does
 * every text lookup the way a caller of the table would, so a missing family or bit fails as a
 * readable mismatch rather than a crash.
 */
#include "core/FlagTable.h"

#include "core/FlagSum.h"

#include <QtTest>

// The flag picker's descriptions as the game documents them: 30 families in list order, each
// with the bits that have a meaning and the exact text of each.
namespace {

// One expected family: its name, how many bits it describes, and those bits as one string in the
// exact form the test builds from the table, which is a lowercase 0x, uppercase hex digits,
// ascending order and ", " between entries.
struct FamilyRow {
    // Compared with Family::name by exact, case-sensitive string comparison.
    const char* name;
    // Checked against the table's bit count separately from the bits string, so a typo in either
    // column shows up as a disagreement between the two checks; the counts add up to the 277
    // checked after the loop.
    int count;
    // Compared as one whole string, so a missing, extra or reordered bit fails the whole family; a
    // bit of value 8192, for example, must appear here as 0x2000.
    const char* bits;
};

// Held in the order FlagTable::families() must return, because the test pairs entries by index; a
// new family goes in at its place in that order, and the 277 total changes with it.
const FamilyRow Families[] = {
    {"Actor", 22,
        "0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x800, 0x2000, 0x8000, 0x20000, 0x40000, 0x80000, "
        "0x100000, 0x200000, 0x400000, 0x800000, 0x1000000, 0x2000000"},
    {"Adjoin", 5, "0x1, 0x2, 0x10, 0x20, 0x80"},
    {"AI Mode", 11, "0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x200, 0x400, 0x800, 0x1000, 0x2000"},
    {"Animation", 3, "0x1, 0x2, 0x4"},
    {"Attach", 4, "0x1, 0x2, 0x4, 0x8"},
    {"Camera State", 1, "0x1"},
    {"Cogscript", 9, "0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x200"},
    {"Damage", 7, "0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40"},
    {"Debug Mode", 7, "0x1, 0x2, 0x40, 0x80, 0x100, 0x200, 0x400"},
    {"Explosion", 7, "0x1, 0x2, 0x4, 0x10, 0x20, 0x40, 0x100"},
    {"Face Type", 3, "0x1, 0x2, 0x4"},
    {"Goal", 2, "0x1, 0x2"},
    {"Inventory", 8, "0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100"},
    {"Item", 4, "0x1, 0x2, 0x4, 0x8"},
    {"Jedi Knight", 7, "0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40"},
    {"Keyframe", 6, "0x1, 0x2, 0x4, 0x8, 0x10, 0x20"},
    {"Map Mode", 6, "0x2, 0x4, 0x8, 0x10, 0x20, 0x40"},
    {"Mask", 12, "0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800"},
    {"MP Mode", 8, "0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x80, 0x100"},
    {"Particle", 4, "0x1, 0x4, 0x8, 0x20"},
    {"Physics", 19,
        "0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x800, 0x2000, 0x4000, 0x8000, 0x10000, 0x40000, "
        "0x100000, 0x200000, 0x400000"},
    {"Projectile", 6, "0x1, 0x2, 0x4, 0x10, 0x20, 0x40"},
    {"Respawn Mask", 32,
        "0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000, "
        "0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x200000, 0x400000, 0x800000, 0x1000000, 0x2000000, 0x4000000, "
        "0x8000000, 0x10000000, 0x20000000, 0x40000000, 0x80000000"},
    {"Sector", 9, "0x1, 0x2, 0x4, 0x8, 0x10, 0x40, 0x80, 0x1000, 0x4000"},
    {"Sound", 15, "0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x2000, 0x4000, 0x10000"},
    {"Sub Mode", 2, "0x1, 0x8"},
    {"Superflags", 3, "0x1, 0x2, 0x4"},
    {"Surface", 16,
        "0x1, 0x2, 0x4, 0x8, 0x80, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x10000, 0x20000, 0x40000, 0x80000, "
        "0x100000"},
    {"Thing", 25,
        "0x1, 0x2, 0x4, 0x8, 0x10, 0x40, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x10000, 0x20000, "
        "0x40000, 0x80000, 0x100000, 0x200000, 0x400000, 0x800000, 0x2000000, 0x8000000, 0x10000000, 0x20000000"},
    {"Weapon", 14, "0x1, 0x4, 0x8, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x80000"},
};

// One expected description: the family name, a single bit value, and the text the table must hold
// for that bit, punctuation included, since texts() compares exactly.
struct TextRow {
    const char* family;
    quint32 value;
    const char* text;
};

// Every text, except "Respawn Mask", which follows a rule (see respawnMaskTexts).
const TextRow Texts[] = {
    {"Actor", 0x1, "Creature is able to look up and down."},
    {"Actor", 0x2, "Creature's view will be centered. Equivalent of the Center hotkey."},
    {"Actor", 0x4, "Creature will have added light at its position for the fieldlight."},
    {"Actor", 0x8, "Creature is invulnerable."},
    {"Actor", 0x10, "Creature's view has been centered (via the Center hotkey)."},
    {"Actor", 0x20, "Creature will use its explode template property to create an explosion when it is killed."},
    {"Actor", 0x40, "Creature will not drown in water."},
    {"Actor", 0x80, "Creature is using Force Persuasion."},
    {"Actor", 0x100, "Creature is immune to targetable force powers."},
    {"Actor", 0x200, "Creature is a dark jedi - uses the Saberfighting, ForcePowers, and SpecialAttack AI."},
    {"Actor", 0x800, "Creature is blinded."},
    {"Actor", 0x2000, "Creature has a saber and is able to block attacks."},
    {"Actor", 0x8000, "Unknown. Used with Sariss, Jerec, and the Kell Dragon."},
    {"Actor", 0x20000, "Unknown. Used with some AI."},
    {"Actor", 0x40000, "Creature is partially immobilized. It cannot move or jump, but can still turn and fire."},
    {"Actor", 0x80000, "Creature can't attack while underwater."},
    {"Actor", 0x100000, "Creature cannot be auto-aimed at."},
    {"Actor", 0x200000, "Creature is frozen and hotkeys are disabled."},
    {"Actor", 0x400000, "JK fades the screen and restarts at the last save or the start of the level."},
    {"Actor", 0x800000, "Player's status display does not appear."},
    {"Actor", 0x1000000, "Actors fully damage other actors with friendly fire."},
    {"Actor", 0x2000000, "Unknown. Used on all higher-end AI."},
    {"Adjoin", 0x1, "JK will render through the adjoin."},
    {"Adjoin", 0x2, "Adjoin allows things to cross through it."},
    {"Adjoin", 0x10, "Adjoin does not allow players to cross through it."},
    {"Adjoin", 0x20, "Rendering through the adjoin has been disabled by SetSectorAdjoins()."},
    {"Adjoin", 0x80, "Unknown. All adjoins are given this flag on startup."},
    {"AI Mode", 0x1, "Actor is moving towards its destination."},
    {"AI Mode", 0x2, "Actor is trying to attack its target."},
    {"AI Mode", 0x4, "Actor is searching for targets or danger."},
    {"AI Mode", 0x8, "Actor is turning to face its look destination."},
    {"AI Mode", 0x10, "Actor's current move destination is valid."},
    {"AI Mode", 0x20, "Actor's current fire target is valid."},
    {"AI Mode", 0x200, "Actor is awake and active."},
    {"AI Mode", 0x400, "Actor has its target in attack range or sight."},
    {"AI Mode", 0x800, "Actor is fleeing. This flag cannot be set manually."},
    {"AI Mode", 0x1000, "Actor will not attack."},
    {"AI Mode", 0x2000, "Actor's AI is disabled."},
    {"Animation", 0x1, "Animation will loop when it reaches the last cel."},
    {"Animation", 0x2, "Animation starts on cel 2 (the third) and skips the first cel when looped."},
    {"Animation", 0x4, "Animation starts on cel 3 (the fourth) and skips the first two cels when looped."},
    {"Attach", 0x1, "Thing is attached to a surface."},
    {"Attach", 0x2, "Thing will be given the lookvector of the object it's attached to."},
    {"Attach", 0x4, "Thing will be given the same movement given to the object it's attached to."},
    {"Attach", 0x8, "Thing will be attached to a base object by its relative position."},
    {"Camera State", 0x1, "Camera will stay behind the player (and not rotate) when the player idles."},
    {"Cogscript", 0x1, "Cog debug messages will be printed."},
    {"Cogscript", 0x2, "Cog is disabled."},
    {"Cogscript", 0x4, "Cog has an active pulse."},
    {"Cogscript", 0x8, "Cog has an active timer."},
    {"Cogscript", 0x10, "Cog is paused and will receive messages, but not handle them."},
    {"Cogscript", 0x20, "Unknown. Default flag for all class cogs."},
    {"Cogscript", 0x40, "Cog will run locally on each computer. Default flag for all item and class cogs."},
    {"Cogscript", 0x80, "MotS only: Cog will not be given the default 0x40 Cog Flag."},
    {"Cogscript", 0x200, "Cog does not send syncing information to other computers"},
    {"Damage", 0x1, "Fists / Debris impact."},
    {"Damage", 0x2, "Energy."},
    {"Damage", 0x4, "Explosion."},
    {"Damage", 0x8, "Force."},
    {"Damage", 0x10, "Saber."},
    {"Damage", 0x20, "Drowning."},
    {"Damage", 0x40, "Surface collision."},
    {"Debug Mode", 0x1, "Completely disables AI."},
    {"Debug Mode", 0x2, "Pauses keyframe animations on their first frame."},
    {"Debug Mode", 0x40,
        "A string is printed when a weapon explodes stating the surface, sector, and material of the location."},
    {"Debug Mode", 0x80, "Actors are aggressive, but do not damage the player. Dark Jedi are exceptions."},
    {"Debug Mode", 0x100,
        "Objects in the level retain their positions and status when the player dies and the level restarts."},
    {"Debug Mode", 0x200, "Actors are non-aggressive and run from players."},
    {"Debug Mode", 0x400, "Slow motion gameplay."},
    {"Explosion", 0x1, "Explosion's sprite will be animated. Without this flag, the sprite stays on its first cel."},
    {"Explosion", 0x2, "Explosion has not exploded."},
    {"Explosion", 0x4, "Explosion uses damage."},
    {"Explosion", 0x10, "Explosion uses maxlight."},
    {"Explosion", 0x20, "Unclear, used with laser explosions."},
    {"Explosion", 0x40, "Explosion will not affect its parent - no damage or force is applied."},
    {"Explosion", 0x100, "Exposion uses the flashrgb template setting."},
    {"Face Type", 0x1, "Not used with surfaces."},
    {"Face Type", 0x2, "Face is translucent."},
    {"Face Type", 0x4, "Unknown, but commonly used."},
    {"Goal", 0x1, "Goal text is visible in the objectives window."},
    {"Goal", 0x2, "Goal shows as accomplished in the objectives window."},
    {"Inventory", 0x2, "Bin is used by an item."},
    {"Inventory", 0x4, "Bin is used by a weapon."},
    {"Inventory", 0x8, "Bin is used by a force power."},
    {"Inventory", 0x10, "Bin will call the damaged message for the player in its cog."},
    {"Inventory", 0x20, "Bin is available by default."},
    {"Inventory", 0x40, "Bin's value is reset for the next level in an episode."},
    {"Inventory", 0x80, "Bin will be added to a backpack."},
    {"Inventory", 0x100, "Bin can be assigned a hotkey."},
    {"Item", 0x1, "Item respawns in multiplayer levels."},
    {"Item", 0x2, "Item respawns in single player levels."},
    {"Item", 0x4, "Item is a backpack."},
    {"Item", 0x8, "Item is a CTF flag and cannot be force-pulled."},
    {"Jedi Knight", 0x1, "Jedi has a saber."},
    {"Jedi Knight", 0x2, "Jedi's saber is allowed to collide."},
    {"Jedi Knight", 0x4, "Jedi's saber is igniting."},
    {"Jedi Knight", 0x8, "Jedi's saber is shrinking."},
    {"Jedi Knight", 0x10, "Jedi has a second saber."},
    {"Jedi Knight", 0x20, "Jedi is using the persuasion effects."},
    {"Jedi Knight", 0x40, "Jedi actor is attacking with the saber again in the same keyframe."},
    {"Keyframe", 0x1, "Animation pauses on its first frame."},
    {"Keyframe", 0x2, "Animation does not loop."},
    {"Keyframe", 0x4, "Animation pauses on its last frame."},
    {"Keyframe", 0x8, "Animation will restart if already playing."},
    {"Keyframe", 0x10, "External animation will finish in the time given when stopped."},
    {"Keyframe", 0x20, "Animation will end smoothly."},
    {"Map Mode", 0x2, "Entire map is visible, but not sectors hidden from the map."},
    {"Map Mode", 0x4, "Players are visible."},
    {"Map Mode", 0x8, "Actors are visible"},
    {"Map Mode", 0x10, "Powerups are visible."},
    {"Map Mode", 0x20, "Weapons and Debris are visible."},
    {"Map Mode", 0x40, "All things are visible."},
    {"Mask", 0x1, "Free."},
    {"Mask", 0x2, "Camera."},
    {"Mask", 0x4, "Actor."},
    {"Mask", 0x8, "Weapon."},
    {"Mask", 0x10, "Debris."},
    {"Mask", 0x20, "Item."},
    {"Mask", 0x40, "Explosion."},
    {"Mask", 0x80, "Cog."},
    {"Mask", 0x100, "Ghost."},
    {"Mask", 0x200, "Corpse."},
    {"Mask", 0x400, "Player."},
    {"Mask", 0x800, "Particle."},
    {"MP Mode", 0x1, "MP game uses teams."},
    {"MP Mode", 0x2, "MP game does not allow friendly-fire damage."},
    {"MP Mode", 0x4, "MP game does not update a player's or team's overall score."},
    {"MP Mode", 0x8, "MP game uses a time limit."},
    {"MP Mode", 0x10, "MP game uses a score limit."},
    {"MP Mode", 0x20, "MP game does not allow MP models."},
    {"MP Mode", 0x80, "MP game will use a single level only."},
    {"MP Mode", 0x100, "MP game assigns players a team which they can change."},
    {"Particle", 0x1, "Particle elements travel outwards."},
    {"Particle", 0x4, "Particle elements start at a random cel."},
    {"Particle", 0x8, "Particle elements will be removed at a set rate after the timer ends."},
    {"Particle", 0x20, "Particle elements are animated and will cycle through their cels."},
    {"Physics", 0x1, "Object is affected by gravity."},
    {"Physics", 0x2, "Object accepts thrust movement."},
    {"Physics", 0x4, "Unknown. Used with players, actors, and grenades."},
    {"Physics", 0x8, "Unknown. Used with players, actors, and sequencers."},
    {"Physics", 0x10, "Object will align itself with the floor surface it's attached to."},
    {"Physics", 0x20, "Object will bounce off of surfaces when it's moving."},
    {"Physics", 0x40, "Object attaches to floor surfaces that it stands on."},
    {"Physics", 0x80, "Object attaches to all level surfaces and floor surfaces that it stands on."},
    {"Physics", 0x100, "Object is attached to a surface / not attaching to a new surface."},
    {"Physics", 0x200, "Unknown, but commonly used."},
    {"Physics", 0x800, "Unknown, but commonly given to actors. Cleared upon death."},
    {"Physics", 0x2000, "Object can fly."},
    {"Physics", 0x4000, "Object will be affected by explosion forces while attached to a surface."},
    {"Physics", 0x8000, "Object is being moved by a force."},
    {"Physics", 0x10000, "Object is crouching."},
    {"Physics", 0x40000, "Object is less affected by gravity."},
    {"Physics", 0x100000, "Object is at the surface of a water sector."},
    {"Physics", 0x200000, "Unknown. Cleared while the thing is attached to a surface."},
    {"Physics", 0x400000, "Object is not affected by thrust."},
    {"Projectile", 0x1, "Projectile's velocity will be scaled by FireProjectile()'s seventh parameter."},
    {"Projectile", 0x2, "Projectile's damage will be scaled by FireProjectile()'s seventh parameter."},
    {"Projectile", 0x4, "Apparently the same as 0x2."},
    {"Projectile", 0x10, "Unknown. Used with the strifle and repeater."},
    {"Projectile", 0x20, "Projectile will be auto-aimed."},
    {"Projectile", 0x40, "Projectile will be auto-aimed in MP - use with 0x20."},
    {"Sector", 0x1, "Sector does not use the level's gravity."},
    {"Sector", 0x2, "Sector is a water sector."},
    {"Sector", 0x4, "Sector sends messages to its cogs."},
    {"Sector", 0x8, "Sector applies thrust to things inside it."},
    {"Sector", 0x10, "Sector will not be shown on the maps."},
    {"Sector", 0x40,
        "Sector gives the 0x400000 Actor Flag (fade death) to players that fall quickly enough inside it."},
    {"Sector", 0x80, "Sector's adjoins have been disabled by SetSectorAdjoins()."},
    {"Sector", 0x1000, "Sector uses a COLLIDEBOX JKL setting."},
    {"Sector", 0x4000, "Sector will be shown on the maps."},
    {"Sound", 0x1, "Sound loops when finished."},
    {"Sound", 0x2, "Unknown. Used in later rhanlines cogs."},
    {"Sound", 0x4, "Thing or Position sound is ambient (non-directional)."},
    {"Sound", 0x8, "Unknown. Used in rail.snd."},
    {"Sound", 0x10, "Sound plays with minimal volume."},
    {"Sound", 0x20, "Sound delays before playing with minimal volume."},
    {"Sound", 0x40, "Class sound's origin does not move with its soundclass' associated thing."},
    {"Sound", 0x80, "Thing sound's origin moves with its associated thing."},
    {"Sound", 0x100, "Sound will have priority over other sounds."},
    {"Sound", 0x200, "Sound will play ASAP without regard to quality."},
    {"Sound", 0x400, "Class sound will not play if the .wav is already playing ingame."},
    {"Sound", 0x800, "Class sound will not play if its soundclass is already playing the .wav."},
    {"Sound", 0x2000, "Position, Thing, or Class sound's volume will fade quickly outside of its minimum radius."},
    {"Sound", 0x4000, "Unknown. Often used with player walk, player hurt, and AI alert class sounds."},
    {"Sound", 0x10000, "Class or Thing sounds with this flag cannot be played simultaneously."},
    {"Sub Mode", 0x1, "Level is not reset when the player dies."},
    {"Sub Mode", 0x8, "Freezes the game."},
    {"Superflags", 0x1, "Changes the ammo font to yellow for powerboost."},
    {"Superflags", 0x2, "Changes the health and shield's font to yellow for supershields."},
    {"Superflags", 0x4, "Highlights the mana display for a force surge."},
    {"Surface", 0x1, "Surface is a floor."},
    {"Surface", 0x2, "Surface will send messages to its associated cogs."},
    {"Surface", 0x4, "Surface is impassible."},
    {"Surface", 0x8, "Surface floor is not walkable by AI actors."},
    {"Surface", 0x80, "Surface will not cause impact damage."},
    {"Surface", 0x200, "Surface scrolls as horizon."},
    {"Surface", 0x400, "Surface scrolls as ceiling."},
    {"Surface", 0x800, "Surface is scrolling."},
    {"Surface", 0x1000, "Surface gives increased momentum to things attached to it."},
    {"Surface", 0x2000, "Apparently the same as 0x1000."},
    {"Surface", 0x4000, "Surface is magnetically sealed."},
    {"Surface", 0x10000, "Surface floor is metal - causes metal walksounds."},
    {"Surface", 0x20000, "Surface is a water floor."},
    {"Surface", 0x40000, "Surface is a puddle floor."},
    {"Surface", 0x80000, "Surface floor is dirt - causes dirt walksounds."},
    {"Surface", 0x100000, "Surface is a floor of deeper water."},
    {"Thing", 0x1, "Thing creates light."},
    {"Thing", 0x2, "Thing will be removed from the game."},
    {"Thing", 0x4, "Thing is magnetically sealed."},
    {"Thing", 0x8, "Thing will be rendered as level geometry."},
    {"Thing", 0x10, "Thing is invisible."},
    {"Thing", 0x40, "Thing's 3do's faces will act as floor surfaces (0x1 Surface Flag)."},
    {"Thing", 0x100, "Thing cannot be damaged or killed in MP."},
    {"Thing", 0x200, "Thing is dying or dead."},
    {"Thing", 0x400, "Thing will send messages to its associated cogs."},
    {"Thing", 0x800, "Thing does not inflict impact damage."},
    {"Thing", 0x1000, "Thing will not be created in games of 'easy' difficulty."},
    {"Thing", 0x2000, "Thing will not be created in games of 'medium' difficulty."},
    {"Thing", 0x4000, "Thing will not be created in games of 'hard' difficulty."},
    {"Thing", 0x10000, "Unknown, thing is never created."},
    {"Thing", 0x20000, "Thing has an active thing pulse."},
    {"Thing", 0x40000, "Thing has an active thing timer."},
    {"Thing", 0x80000, "Thing is disabled."},
    {"Thing", 0x100000, "Thing has been in the camera's field of view."},
    {"Thing", 0x200000, "Thing of type player will have its model's weapon mesh rendered."},
    {"Thing", 0x400000, "Thing's model's surfaces are metal - use with 0x40."},
    {"Thing", 0x800000, "Thing's model's surfaces are earth - use with 0x40."},
    {"Thing", 0x2000000, "Thing is inside a water sector."},
    {"Thing", 0x8000000, "Thing will be destroyed if it enters, or is created in, a water sector."},
    {"Thing", 0x10000000, "Thing will be destroyed if it leaves a water sector."},
    {"Thing", 0x20000000, "Thing will send a splash message to the local player's cog."},
    {"Weapon", 0x1, "Weapon will not affect its parent"},
    {"Weapon", 0x4, "Weapon will explode when it collides with a level surface."},
    {"Weapon", 0x8, "Weapon will explode when it collides with a thing."},
    {"Weapon", 0x80, "Weapon will attach itself to level surfaces."},
    {"Weapon", 0x100, "Weapon will explode after its timer elapses."},
    {"Weapon", 0x200, "Weapon will explode when damaged by an explosion."},
    {"Weapon", 0x400, "Weapon will ricochet when it collides with a magnetically sealed surface or a lightsaber."},
    {"Weapon", 0x800, "Weapon will attach itself to things."},
    {"Weapon", 0x1000, "Weapon will explode a second after it collides with a thing."},
    {"Weapon", 0x2000,
        "Weapon will be destroyed shortly after creation and its explosion will be created at its destination."},
    {"Weapon", 0x4000, "Weapon uses damage decay."},
    {"Weapon", 0x8000, "Weapon will have trailthings created after it."},
    {"Weapon", 0x10000,
        "Weapon will be destroyed shortly after creation and its explosion will be created at its destination."},
    {"Weapon", 0x80000, "Weapon will ricochet off of all level surfaces."},
};

}

// Each slot checks one side of the table through FlagTable::instance(); nothing here alters what
// it returns, so the slots do not depend on the order in which they run.
class TestFlagTable : public QObject {
    Q_OBJECT
private slots:
    // Walks the families by index alongside Families, so order and contents must both match;
    // describedBits() is checked through FlagSum::bitNames, which must spell the mask as the same
    // string, so the mask holds exactly the listed bits and no others.
    void familiesInListOrderWithTheirBits()
    {
        const QVector<FlagTable::Family>& families = FlagTable::instance().families();
        // Compared first, so a failure returns before Families[i] could be read past its 30 rows.
        QCOMPARE(families.size(), int(std::size(Families)));
        // Running total of described bits over every family, checked against 277 once the loop
        // ends.
        int described = 0;
        for (int i = 0; i < families.size(); ++i) {
            const FlagTable::Family& family = families.at(i);
            QCOMPARE(family.name, QString::fromUtf8(Families[i].name));
            QStringList bits;
            // Visits the bits in the order the table stores them, which the joined string then has
            // to reproduce.
            for (const FlagTable::Bit& bit : family.bits)
                bits.append(QStringLiteral("0x") + QString::number(bit.value, 16).toUpper());
            // The join keeps the table's own order, so bits stored out of ascending order fail
            // here even when the set is right.
            QCOMPARE(bits.join(QStringLiteral(", ")), QString::fromUtf8(Families[i].bits));
            // Ties the count column to the table too, so the count and the bits string in Families
            // must agree with each other as well as with the table.
            QCOMPARE(family.bits.size(), Families[i].count);
            // What Decode reports as not named is the complement of these.
            QCOMPARE(FlagSum::bitNames(family.describedBits()).join(QStringLiteral(", ")),
                QString::fromUtf8(Families[i].bits));
            // Added only after every check for this family has passed; Actor adds 22 and Adjoin
            // adds 5, so after two families the total is 27.
            described += family.bits.size();
        }
        // The sum of the 30 count columns, 22 + 5 + 11 and so on up to Weapon's 14, gives 277;
        // Respawn Mask alone contributes 32.
        QCOMPARE(described, 277);
    }

    // Turns each TextRow into one data row named after its family and value, "Actor 0x1" for
    // example, with %X printing uppercase hex digits, so a failure names the exact family and bit;
    // texts() then runs once per row.
    void texts_data()
    {
        QTest::addColumn<QString>("family");
        // The column type must match the quint32 that texts() fetches and the TextRow::value type,
        // or QFETCH does not accept the row.
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("text");
        // Only the explicit rows are fed in; Respawn Mask has none here and is covered by
        // respawnMaskTexts.
        for (const TextRow& row : Texts) {
            QTest::addRow("%s 0x%X", row.family, row.value)
                << QString::fromUtf8(row.family) << row.value << QString::fromUtf8(row.text);
        }
    }
    // Runs once per data row and compares the table's text for that family and bit with the
    // expected text exactly, so a changed word, letter case or final period fails, and texts that
    // end without a period must stay that way.
    void texts()
    {
        QFETCH(QString, family);
        QFETCH(quint32, value);
        QFETCH(QString, text);
        // A family the table does not have, or a bit the family does not describe, makes
        // describedText return a marker string, so the failure message shows which lookup went
        // wrong.
        QCOMPARE(describedText(family, value), text);
    }

    // Respawn Mask has one text per bit of a 32-bit value, numbered from 1 rather than from the
    // bit position, so the expected text is built here instead of being listed as 32 rows.
    void respawnMaskTexts()
    {
        // Covers all 32 bits, matching the 32 bits Families gives Respawn Mask.
        for (int bit = 0; bit < 32; ++bit) {
            // Shifting quint32(1) keeps bit 31 defined, where a plain int 1 << 31 would overflow;
            // bit 0 (0x1) expects spawn point 1, bit 4 (0x10) spawn point 5 and bit 31
            // (0x80000000) spawn point 32, each text without a final period.
            QCOMPARE(describedText(QStringLiteral("Respawn Mask"), quint32(1) << bit),
                QStringLiteral("Player does not use spawn point %1").arg(bit + 1));
        }
    }

    // family() looks names up exactly: letter case matters, and a string that is not one of the 30
    // family names returns null.
    void familyNamesAreExact()
    {
        // A non-null pointer means the family was found; the two checks below require null.
        QVERIFY(FlagTable::instance().family(QStringLiteral("Thing")));
        QVERIFY(!FlagTable::instance().family(QStringLiteral("thing")));
        QVERIFY(!FlagTable::instance().family(QStringLiteral("Select Flags...")));
    }

private:
    // Looks a text up the way a caller of the table would: find the family by exact name, then
    // scan its bits for the first one equal to value. The value must be a single described bit, so
    // a combined mask such as 0x3 matches no entry.
    static QString describedText(const QString& familyName, quint32 value)
    {
        const FlagTable::Family* family = FlagTable::instance().family(familyName);
        // A marker rather than an empty string, so a failed lookup fails against any expected
        // text.
        if (!family)
            return QStringLiteral("<no family>");
        for (const FlagTable::Bit& bit : family->bits) {
            if (bit.value == value)
                return bit.text;
        }
        // Reached when the family exists but has no bit equal to value, for example Inventory with
        // 0x1, which Families leaves out of that family.
        return QStringLiteral("<no text>");
    }
};

// Runs the slots with a QCoreApplication and no GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFlagTable)
#include "tst_flagtable.moc"
