/*
 * Maps a lower-case verb name to the zero-based index of its flags argument and the FlagTable
 * family those flags belong to. The table is fixed at compile time; flagArgument compares the
 * verb's bytes with each row in turn and returns the first match, or nothing for a verb not
 * listed. Verbs whose flags belong to no single family are not listed, so a caller gets nothing
 * for them rather than the wrong family's descriptions.
 */
#include "core/FlagVerbs.h"

#include <array>

namespace FlagVerbs {

namespace {

// One verb: its lower-case name, the zero-based index of its flags argument, and the family name.
struct Row {
    const char* verb;
    int argument;
    // Must equal a FlagTable family name exactly, since FlagTable::family compares names exactly
    // and returns nullptr otherwise.
    const char* family;
};

// SetTypeFlags and ClearTypeFlags are left out: their flags are those of whatever type the thing
// is (actor, weapon, item, explosion, particle), which a number alone does not tell. So are
// BitSet, BitClear and BitTest, which work on flags of any family.
constexpr std::array rows{
    Row{"aiclearmode", 1, "AI Mode"},
    Row{"aisetmode", 1, "AI Mode"},
    Row{"attachthingtothingex", 2, "Attach"},
    Row{"clearactorflags", 1, "Actor"},
    Row{"clearadjoinflags", 1, "Adjoin"},
    Row{"clearcogflags", 1, "Cogscript"},
    Row{"cleardebugmodeflags", 0, "Debug Mode"},
    Row{"clearexplosionflags", 1, "Explosion"},
    Row{"clearfacetype", 1, "Face Type"},
    Row{"cleargoalflags", 2, "Goal"},
    Row{"clearitemflags", 1, "Item"},
    Row{"clearmapmodeflags", 0, "Map Mode"},
    Row{"clearmultimodeflags", 0, "MP Mode"},
    Row{"clearparticleflags", 1, "Particle"},
    Row{"clearphysicsflags", 1, "Physics"},
    Row{"clearsectorflags", 1, "Sector"},
    Row{"clearsubmodeflags", 0, "Sub Mode"},
    Row{"clearsurfaceflags", 1, "Surface"},
    Row{"clearthingattachflags", 1, "Attach"},
    Row{"clearthingflags", 1, "Thing"},
    Row{"clearweaponflags", 1, "Weapon"},
    Row{"damagething", 2, "Damage"},
    Row{"fireprojectile", 7, "Projectile"},
    Row{"firstthinginview", 3, "Mask"},
    Row{"jkclearflags", 1, "Jedi Knight"},
    Row{"jkclearsuperflags", 0, "Superflags"},
    Row{"jkplaypovkey", 3, "Keyframe"},
    Row{"jksetflags", 1, "Jedi Knight"},
    Row{"jksetsuperflags", 0, "Superflags"},
    Row{"materialanim", 2, "Animation"},
    Row{"playkey", 3, "Keyframe"},
    Row{"playsoundglobal", 3, "Sound"},
    Row{"playsoundlocal", 3, "Sound"},
    Row{"playsoundpos", 5, "Sound"},
    Row{"playsoundthing", 5, "Sound"},
    Row{"setactorflags", 1, "Actor"},
    Row{"setadjoinflags", 1, "Adjoin"},
    Row{"setcamerastateflags", 0, "Camera State"},
    Row{"setcogflags", 1, "Cogscript"},
    Row{"setdebugmodeflags", 0, "Debug Mode"},
    Row{"setexplosionflags", 1, "Explosion"},
    Row{"setfacetype", 1, "Face Type"},
    Row{"setgoalflags", 2, "Goal"},
    Row{"setinvflags", 2, "Inventory"},
    Row{"setitemflags", 1, "Item"},
    Row{"setmapmodeflags", 0, "Map Mode"},
    Row{"setmultimodeflags", 0, "MP Mode"},
    Row{"setparticleflags", 1, "Particle"},
    Row{"setphysicsflags", 1, "Physics"},
    Row{"setrespawnmask", 1, "Respawn Mask"},
    Row{"setsectorflags", 1, "Sector"},
    Row{"setsubmodeflags", 0, "Sub Mode"},
    Row{"setsurfaceflags", 1, "Surface"},
    Row{"setthingattachflags", 1, "Attach"},
    Row{"setthingflags", 1, "Thing"},
    Row{"setweaponflags", 1, "Weapon"},
    Row{"surfaceanim", 2, "Animation"},
};

}

std::optional<FlagArgument> flagArgument(const QString& verb)
{
    // The comparison below is byte for byte and so case-sensitive: "SetThingFlags" matches
    // nothing, and the caller must lower the verb first. A character outside Latin-1 becomes a
    // byte that no verb in the table holds.
    const QByteArray name = verb.toLatin1();
    // For example, "setthingflags" matches the row giving argument 1, the second argument, of
    // family "Thing".
    for (const Row& row : rows) {
        if (name == row.verb)
            return FlagArgument{row.argument, QLatin1String(row.family)};
    }
    return std::nullopt;
}

}
