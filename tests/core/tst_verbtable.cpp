/*
 * Checks the built-in VerbTable against two references. The first is the published verb lists,
 * held here as category runs of names plus rows whose syntax line is given word for word. The
 * second is the engine's own verb list, read from engine-verbs.tsv. Rows are numbered across the
 * whole table, category after category, so a category's first row is the sum of the counts before
 * it. readCall splits a syntax line into result, verb and parameter count, and nameRule and
 * agreesWithTheEngine compare those parts to the row name and the engine entry.
 */
#include "TestEnvironment.h"

#include "core/VerbTable.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The built-in verb table against the published verb lists and against the verbs the game
// engine registers.
namespace {

// One published category: its name, the number of rows it spans, and its names. Splitting those
// names on single blanks must give exactly count names.
struct CategoryRun {
    const char* name;
    int count;
    const char* names; // blank-separated, in row order
};

// The categories and their verbs as published, in row order.
const CategoryRun PublishedRuns[] = {
    {"AI", 15,
        "aiclearmode aiflee aigetmode aigetmovepos aijump aisetclass aisetfiretarget aisetlookpos aisetmodeflags "
        "aisetmovepos aisetmovespeed aisetmovething getactorweapon isaitargetinsight setactorweapon"},
    {"Anim / Cel", 16,
        "getmaterialcel getsurfaceanim getsurfacecel getwallcel materialanim setmaterialcel setsurfacecel setwallcel "
        "slideceilingsky slidehorizonsky slidesurface slidewall stopanim stopsurfaceanim surfaceanim surfacelightanim"},
    {"Camera", 9,
        "cyclecamera getcamerastateflags getcurrentcamera getprimaryfocus getsecondaryfocus setcamerafocus "
        "setcamerastateflags setcurrentcamera setpovshake"},
    {"Color", 5, "adddynamicadd adddynamictint freecoloreffect modifycoloreffect newcoloreffect"},
    {"Creature", 16,
        "getheadlightintensity getthinghealth gethealth haslos healthing isthingcrouching iscrouching jkclearflags "
        "jkgetflags jksetflags jksetinvis jksetinvulnerable setactorextraspeed setheadlightintensity setthinghealth "
        "sethealth"},
    {"Frame", 12,
        "aisetlookframe aisetmoveframe getcurframe getgoalframe jumptoframe movetoframe pathmovepause pathmoveresume "
        "rotate rotatepivot skiptoframe waitforstop"},
    {"Inventory", 12,
        "changeinv getinv getinvcog getinvmax getinvmin isinvactivated isinvavailable setbinwait setinv "
        "setinvactivated setinvavailable setinvflags"},
    {"Keyframe", 7, "getkeylen getmajormode jkplaypovkey jkstoppovkey playkey playmode stopkey"},
    {"Level", 15,
        "autosavegame getceilingskyoffset getflexgametime getgametime getgravity gethorizonskyoffset getleveltime "
        "getsectorcount getsurfacecount getthingcount getthingtemplatecount jkendlevel setceilingskyoffset setgravity "
        "sethorizonskyoffset"},
    {"Message", 18,
        "getparam getsenderid getsenderref getsendertype getsourceref getsourcetype killtimerex returnex sendmessage "
        "sendmessageex sendtrigger setparam setpulse setthingpulse setthingtimer settimer settimerex sleep"},
    {"Misc Verbs", 15,
        "amputatejoint disableirmode enableirmode getsithmode jkdisablesaber jkenablesaber jkendtarget "
        "jksetpersuasioninfo jksetsaberinfo jksettarget jksettargetcolors parsearg skilltarget takeitem thingviewdot"},
    {"Multiplayer", 26,
        "clearmultimodeflags createbackpack getabsolutemaxplayers getmaxplayers getmultimodeflags getnumplayers "
        "getnumplayersinteam getplayerteam getrespawnmask gettimelimit ismulti isserver nthbackpackbin "
        "nthbackpackvalue numbackpackitems pickupbackpack setmultimodeflags setplayerteam setrespawnmask settimerlimit "
        "syncscores syncsector syncsurface syncthingattachment syncthingpos syncthingstate"},
    {"Options", 8,
        "getautopickup getautoreload getautoswitch getdifficulty jkgetsabercam setautopickup setautoreload "
        "setautoswitch"},
    {"Particle", 6,
        "getparticlegrowthspeed getparticlesize getparticletimeoutrate setparticlegrowthspeed setparticlesize "
        "setparticletimeoutrate"},
    {"Player", 12,
        "cleargoalflags getgoalflags getlocalplayerthing getplayernum getplayerthing jkclearsuperflags jkgetchoice "
        "jkgetlocalplayer jkgetsuperflags jksetforcespeed jksetsuperflags setgoalflags"},
    {"Print", 16,
        "jkprintunistring jkstringclear jkstringconcatasciistring jkstringconcatflex jkstringconcatformattedflex "
        "jkstringconcatformattedint jkstringconcatint jkstringconcatplayername jkstringconcatspace "
        "jkstringconcatunistring jkstringconcatvector jkstringoutput printflex printint printvector print"},
    {"Score", 13,
        "addscoretoteammembers getplayerkilled getplayerkills getplayerscore getplayersuicides getscorelimit "
        "getteamscore setplayerkilled setplayerkills setplayerscore setplayersuicides setscorelimit setteamscore"},
    {"Sector", 31,
        "clearsectorflags firstthinginsector getsectorcolormap getcolormap getnumsectorsurfaces getnumsectorvertices "
        "getsectorcenter getsectorflags getsectorlight getsectorplayercount sectorplayercount getsectorsurfaceref "
        "getsectorthingcount getsectorthrust getsectortint getsectorvertexpos nextthinginsector prevthinginsector "
        "setsectoradjoins sectoradjoins setsectorlight sectorlight setsectorthrust sectorthrust setsectorcolormap "
        "setcolormap setsectoradjoins setsectorflags setsectorlight setsectorthrust setsectortint"},
    {"Sound", 12,
        "changesoundpitch changesoundvol getsoundlen playsong playsoundclass playsoundglobal playsoundlocal "
        "playsoundpos playsoundthing sectorsound setmusicvol stopsound"},
    {"Special Flags", 9,
        "cleardebugmodeflags clearmapmodeflags clearsubmodeflags getdebugmodeflags getmapmodeflags getsubmodeflags "
        "setdebugmodeflags setmapmodeflags setsubmodeflags"},
    {"Surface", 27,
        "clearadjoinflags clearfacetype clearsurfaceflags getadjoinflags getgeomodeflags getfacelightmode "
        "getfacetexmode getfacetype getnumsurfacevertices getsurfaceadjoin getsurfacecenter getsurfaceflags "
        "getsurfacelight getsurfacemat getsurfacenormal getsurfacesector getsurfaccevertexpos setadjoinflags "
        "setfacegeomode setfacelightmode setfacetexmode setfacetype setsurfaceflags setsurfacelight setsurfaccemat "
        "surfacecenter surfacelight"},
    {"System", 16,
        "bitclear bitset bittest getmastercog getselfcog heapfree heapget heapnew heapset loadkeyframe loadmodel "
        "loadsound loadtemplate rand reset setmastercog"},
    {"Thing Action", 19,
        "attachthingtosurf attachthingtothing attachthingtothingex capturething creatething createthingatpos "
        "createthingatposnr createthingnr damagething destroything detachthing firstthinginview isthingmoving ismoving "
        "isthingvisible nextthinginview releasething teleportthing thinglightanim"},
    {"Thing Flags", 28,
        "clearactorflags clearexplosionflags clearitemflags clearparticleflags clearphysicsflags clearthingattachflags "
        "clearthingflags cleartypeflags clearweaponflags getactorflags getattachflags getexplosionflags getitemflags "
        "getparticleflags getphysicsflags getthingattachflags getthingflags gettypeflags getweaponflags setactorflags "
        "setexplosionflags setitemflags setparticleflags setphysicsflags setthingattachflags setthingflags "
        "settypeflags setweaponflags"},
    {"Thing Mode", 12,
        "getthingcurgeomode getthingcurlightmode getthingcurtexmode getthinggeomode getthinglightmode getthingtexmode "
        "setthingcurgeomode setthingcurlightmode setthingcurtexmode setthinggeomode setthinglightmode setthingtexmode"},
    {"Thing Property", 33,
        "getcollidetype getlifeleft getthingcapturecog getthingclasscog getthingcollidesize getthingfireoffset "
        "getthinglight getthingmass getthingmodel getthingmovesize getthingparent getthingpos getthingrespawn "
        "getthingsector getthingsignature getthingtemplate getthingtype getthinguserdata setcollidetype setlifeleft "
        "setthingcapturecog setthingclasscog setthingcollidesize setthingfireoffset setthinglight setthinglook "
        "setthingmass setthingmodel setthingmovesize setthingpos setthingtype setthinguserdata thinglight"},
    {"Vector", 16,
        "getthinglvec getthingrvec getthinguvec randvec vectoradd vectorcross vectordist vectordot vectorlen "
        "vectornorm vectorscale vectorset vectorsub vectorx vectory vectorz"},
    {"Velocity", 9,
        "addthingvel applyforce getthingrotvel getthingthrust getthingvel setthingrotvel setthingthrust setthingvel "
        "stopthing"},
    {"Weapon", 21,
        "activatebin activateweapon assignweapon autoselectweapon changefirerate deactivatebin deactivateweapon "
        "fireprojectile getcurweapon getcurinvweapon getcurweaponmode getweaponpriority jksetpovmodel jksetwaggle "
        "jksetweaponmesh selectweapon setarmedmode setcurinvweapon setcurweapon setfirewait setmountwait"},
};

// A row whose name and syntax must match exactly, trailing blanks included. row is the index
// across the whole table, so cyclecamera at 31 is the first Camera row, after 15 AI rows and 16
// Anim / Cel rows.
struct GivenRow {
    int row;
    const char* name;
    const char* syntax;
};

// Rows whose syntax line is published word for word.
const GivenRow GivenRows[] = {
    {0, "aiclearmode", "AIClearMode(actor, flags); "},
    {2, "aigetmode", "modeFlags = AIGetMode(actor); "},
    {3, "aigetmovepos", "This verb was not used by LEC and does not seem to work. "},
    {8, "aisetmodeflags", "AISetMode(actor, flags); "},
    {11, "aisetmovething", "AISetMoveThing(actor, target);"},
    {13, "isaitargetinsight", "boolean=IsAITargetInSight(actor);"},
    {26, "slidewall", "animID = SlideWall(surface, norm_vec, speed);"},
    {31, "cyclecamera", "CycleCamera(); . . . no args..."},
    {35, "getsecondaryfocus", "This verb does nothing.  Use 'GetPrimaryFocus(1)' instead."},
    {44, "newcoloreffect",
        "effect_handle = NewColorEffect(R1_int, G1_int, B1_int, R2_flex, G2_flex, B2_flex, R3_int, G3_int, B3_int, "
        "flex_black);"},
    {45, "getheadlightintensity",
        "This verb should return the lightintensity template value, but does not seem to work."},
    {58, "setheadlightintensity", "This verb should set the lightintensity template value, but does not seem to work."},
    {103, "jkendlevel", "jkEndLevel(boolean);  0 for failure, 1 for success."},
    {104, "setceilingskyoffset", "This verb was not used by LEC and does not seem to work correctly."},
    {106, "sethorizonskyoffset", "This verb was not used by LEC and apparently does not work."},
    {128, "getsithmode", "The purpose of this verb is unknown. It consistently returns 1."},
    {142, "getabsolutemaxplayers", "Useless verb.  Will always return 32."},
    {159, "settimerlimit", "SetTimeLimit(time_int);"},
    {160, "syncscores", "Useless.  Ignore this verb."},
    {178, "setparticlesize",
        "This verb should set the size of the particle's elements, but it has no visual effect on the particle."},
    {181, "getgoalflags", "This verb does not exist!"},
    {196, "jkstringconcatformattedflex", "jkStingConcatFormattedFlex(flex, string %f string);"},
    {197, "jkstringconcatformattedint", "jkStringConcatFormattedInt(integer, string %d string);"},
    {239, "setsectoradjoins", "SetSectorAdjoins(sector, boolean);"},
    {241, "setsectorlight", "SetSectorLight(sector, flex_light, flex_delay);"},
    {243, "setsectorthrust", "SetSectorThrust(sector, thrust_vec, thrust_speed);"},
    {251, "setsectortint", "SetSectorTint(sector, 'R G B');  Input as vector."},
    {277, "getgeomodeflags", "geo_mode = GetFaceGeoMode(surface);"},
    {289, "getsurfaccevertexpos", "vert_pos = GetSurfaceVertexPos(surface, vert_num);"},
    {297, "setsurfaccemat", "SetSurfaceMat(surface, mat);"},
    {309, "loadkeyframe", "key = LoadKeyframe(filename as string);"},
    {321, "createthingatpos", "new_thing = CreateThingAtPos(template, sector, position, 'p y r');"},
    {338, "clearparticleflags", "ClearParticlesFlags(thing, flags);"},
    {440, "fireprojectile",
        "projectile = FireProjectile(fire_thing, template, sound, submode, offset_vec, error_vec, extra_flex, "
        "proj_flags, AA_FOVX, AA_FOVZ);"},
    {441, "getcurweapon", "weap_bin = GetCurWeapon(player);"},
    {443, "getcurweaponmode", "weap_mode = GetCurWeaponMode();"},
    {453, "setmountwait", "SetMountWait(player, delay);"},
    {15, "getmaterialcel", "cel_num = GetMaterialCel(mat); "},
    {98, "getleveltime", "flex_time=GetLevelTime();"},
    {119, "setpulse", "SetPulse(flex_delay);"},
    {305, "heapfree", "HeapFree(); "},
};

// Rows that hold a note instead of a call.
const int NoteRows[] = {3, 35, 45, 58, 104, 106, 128, 142, 160, 178, 181};

// Published rows whose call names a verb other than the row's name.
const QHash<QString, QString> CallVerbOfName = {
    {QStringLiteral("aisetmodeflags"), QStringLiteral("AISetMode")},
    {QStringLiteral("settimerlimit"), QStringLiteral("SetTimeLimit")},
    {QStringLiteral("getgeomodeflags"), QStringLiteral("GetFaceGeoMode")},
    {QStringLiteral("getsurfaccevertexpos"), QStringLiteral("GetSurfaceVertexPos")},
    {QStringLiteral("setsurfaccemat"), QStringLiteral("SetSurfaceMat")},
    {QStringLiteral("jkstringconcatformattedflex"), QStringLiteral("jkStingConcatFormattedFlex")},
    {QStringLiteral("clearparticleflags"), QStringLiteral("ClearParticlesFlags")},
};

// A syntax line read as a call: "[result = ]Verb(param, param);[ remark]".
struct Call {
    // Stays false when the line does not open with the call form; this is how note rows are told
    // apart from calls.
    bool valid = false;
    // True when a name and '=' come before the verb.
    bool hasResult = false;
    QString verb;
    // Commas plus one, so "SetSectorLight(sector, flex_light, flex_delay);" gives 3, and an empty
    // list such as "HeapFree(); " gives 0.
    int parameters = 0;
};

// Parses a syntax line into a Call. A line that does not match comes back with valid false and
// every other field at its default.
Call readCall(const QString& line)
{
    // The pattern is anchored only at the start, so a remark after ");" is allowed, as in the
    // CycleCamera row, while a line opening with prose never matches. At most one blank may sit on
    // each side of '=', covering both "modeFlags = AIGetMode" and "boolean=IsAITargetInSight". The
    // parameter list ends at the first ')'.
    static const QRegularExpression form(QStringLiteral(R"(^(?:(\w+) ?= ?)?(\w+)\(([^)]*)\);)"));
    const QRegularExpressionMatch match = form.match(line);
    Call call;
    if (!match.hasMatch())
        return call;
    call.valid = true;
    call.hasResult = !match.captured(1).isEmpty();
    call.verb = match.captured(2);
    const QString inside = match.captured(3).trimmed();
    call.parameters = inside.isEmpty() ? 0 : int(inside.count(QLatin1Char(',')) + 1);
    return call;
}

// One engine entry: whether the verb gives a result and how many parameters it takes.
struct EngineVerb {
    bool hasResult = false;
    int parameters = 0;
};

// Builds the engine's verbs, keyed by name, from the test data file. The first line is skipped as
// a header, and each later line is split on tabs into name, result column and parameter list.
// Lines with fewer than three fields, such as the empty piece after a final newline, are ignored.
QHash<QString, EngineVerb> engineVerbs()
{
    QHash<QString, EngineVerb> verbs;
    const QList<QByteArray> lines = TestData::bytes(QStringLiteral("engine-verbs.tsv")).split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        if (fields.size() < 3)
            continue;
        // Trimmed so blanks or a carriage return around the list do not count. An empty list means
        // no parameters; otherwise the count is commas plus one.
        const QByteArray params = fields.at(2).trimmed();
        verbs.insert(QString::fromLatin1(fields.at(0)),
            {fields.at(1) != "-", params.isEmpty() ? 0 : int(params.count(',') + 1)});
    }
    return verbs;
}

}

class TestVerbTable : public QObject {
    Q_OBJECT
private:
    // Refers to the instance returned by VerbTable::instance(), which every slot reads.
    const VerbTable& table = VerbTable::instance();

private slots:
    void shape()
    {
        // There are 454 rows, and the category counts must add up to the same total. The published
        // runs add up to it too, with the last run, Weapon, starting at row 433.
        QCOMPARE(table.count(), 454);
        int runs = 0;
        for (const VerbTable::Category& category : VerbTable::categories())
            runs += category.count;
        QCOMPARE(runs, table.count());

        static const QRegularExpression lowerCaseWord(QStringLiteral("^[a-z]+$"));
        int longestName = 0;
        for (int row = 0; row < table.count(); ++row) {
            const QString name = table.Getverb(row);
            const QString syntax = table.GetSyntax(row);
            // Names must be lower-case letters only. Each syntax must be non-empty and made of
            // printable ASCII, from blank up to but not including 0x7f.
            QVERIFY2(lowerCaseWord.match(name).hasMatch(), qPrintable(name));
            QVERIFY2(!syntax.isEmpty(), qPrintable(name));
            for (QChar c : syntax)
                QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7f, qPrintable(syntax));
            longestName = qMax(longestName, int(name.size()));
            // Row 440, fireprojectile, must hold the strictly longest syntax, exactly 131
            // characters. The longest name must be exactly as long as jkstringconcatformattedflex.
            if (row != 440)
                QVERIFY2(syntax.size() < table.GetSyntax(440).size(), qPrintable(syntax));
        }
        QCOMPARE(table.GetSyntax(440).size(), 131);
        QCOMPARE(longestName, int(qstrlen("jkstringconcatformattedflex")));
    }

    void categoryRuns_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("firstRow");
        // firstRow accumulates the counts, so each run starts at the sum of the counts before it.
        // Camera gets position 2 and first row 31, and Weapon gets first row 433.
        int firstRow = 0;
        int position = 0;
        for (const CategoryRun& run : PublishedRuns) {
            QTest::newRow(run.name) << position++ << firstRow;
            firstRow += run.count;
        }
    }
    void categoryRuns()
    {
        QFETCH(int, position);
        QFETCH(int, firstRow);
        const CategoryRun& published = PublishedRuns[position];
        // Splitting on single blanks must give the published count, which catches a doubled blank
        // or a dropped name in the literal.
        const QStringList names = QString::fromLatin1(published.names).split(QLatin1Char(' '));
        QCOMPARE(names.size(), published.count);

        const VerbTable::Category& category = VerbTable::categories().at(position);
        QCOMPARE(category.name, QString::fromLatin1(published.name));
        QCOMPARE(category.count, published.count);
        // Names are compared row by row from firstRow. namesByCategory must return the same list
        // with order and repeats kept, and the Sector run names three verbs twice.
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(table.Getverb(firstRow + i), names.at(i));
        QCOMPARE(table.namesByCategory().at(position), names);
    }

    void givenLines_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("syntax");
        // Row names combine the index and the name, such as "31 cyclecamera", so a failure points
        // at its row.
        for (const GivenRow& given : GivenRows)
            QTest::addRow("%d %s", given.row, given.name)
                << given.row << QString::fromLatin1(given.name) << QString::fromLatin1(given.syntax);
    }
    void givenLines()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, syntax);
        // Both are compared exactly, so trailing blanks and the spelling used in each published
        // call must be kept.
        QCOMPARE(table.Getverb(row), name);
        QCOMPARE(table.GetSyntax(row), syntax);
    }

    void trailingBlanks()
    {
        // Exactly these rows end in a blank, and for them only a single blank is allowed. The set
        // matches GivenRows, where rows 0, 2, 3, 8, 15 and 305 carry that blank.
        const QSet<int> endingInBlank = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 23, 209, 305};
        for (int row = 0; row < table.count(); ++row) {
            const QString syntax = table.GetSyntax(row);
            const bool blank = syntax.endsWith(QLatin1Char(' '));
            QVERIFY2(
                blank == endingInBlank.contains(row), qPrintable(QString::number(row) + QLatin1Char(' ') + syntax));
            if (blank)
                QVERIFY2(!syntax.endsWith(QStringLiteral("  ")), qPrintable(syntax));
        }
    }

    void repeatedNames()
    {
        // Rows 239/247, 241/249 and 243/250 repeat setsectoradjoins, setsectorlight and
        // setsectorthrust with identical syntax. rowsNamed must list both rows of each pair, the
        // earlier first.
        for (auto [first, again] : {std::pair{239, 247}, {241, 249}, {243, 250}}) {
            QCOMPARE(table.Getverb(again), table.Getverb(first));
            QCOMPARE(table.GetSyntax(again), table.GetSyntax(first));
            QCOMPARE(table.rowsNamed(table.Getverb(first)), (QVector<int>{first, again}));
        }
        QSet<QString> seen;
        int repeats = 0;
        // Counting names already seen across all rows must find exactly those three repeats and no
        // others.
        for (const VerbTable::Row& row : table.rows()) {
            if (seen.contains(row.name))
                ++repeats;
            seen.insert(row.name);
        }
        QCOMPARE(repeats, 3);
        // rowsNamed matches whole names, so getcurweapon does not also return getcurweaponmode's
        // row. It is case-sensitive, so "SetPulse" finds nothing, and the correctly spelt
        // getsurfacevertexpos finds nothing because the row keeps its published spelling.
        QCOMPARE(table.rowsNamed(QStringLiteral("getcurweapon")), QVector<int>{441});
        QCOMPARE(table.rowsNamed(QStringLiteral("getcurweaponmode")), QVector<int>{443});
        QVERIFY(table.rowsNamed(QStringLiteral("getsurfacevertexpos")).isEmpty());
        QVERIFY(table.rowsNamed(QStringLiteral("SetPulse")).isEmpty());
    }

    void outsideTheTable_data()
    {
        QTest::addColumn<int>("row");
        // One below zero, one past the last row, and the 16-bit extremes must all give an empty
        // name and syntax.
        for (int row : {-1, 454, -32768, 32767})
            QTest::addRow("%d", row) << row;
    }
    void outsideTheTable()
    {
        QFETCH(int, row);
        QCOMPARE(table.Getverb(row), QString());
        QCOMPARE(table.GetSyntax(row), QString());
    }

    // Each call is spelt as its verb, in mixed case; the published exceptions keep their spelling.
    void nameRule()
    {
        // Turns NoteRows into a set for the per-row lookup.
        const QSet<int> notes(std::begin(NoteRows), std::end(NoteRows));
        for (int row = 0; row < table.count(); ++row) {
            const QString name = table.Getverb(row);
            const Call call = readCall(table.GetSyntax(row));
            // Comparing valid with note membership fails both when a call row does not parse and
            // when a note row does, so the note list and the parser must agree row for row. Note
            // rows stop after this check.
            QVERIFY2(call.valid != notes.contains(row), qPrintable(table.GetSyntax(row)));
            if (!call.valid)
                continue;
            // Rows listed in CallVerbOfName must call the listed verb, spelt exactly. For every
            // other row, the called verb lower-cased must equal the row name, so case in the call
            // may vary but letters may not.
            if (CallVerbOfName.contains(name))
                QCOMPARE(call.verb, CallVerbOfName.value(name));
            else
                QCOMPARE(call.verb.toLower(), name);
        }
    }

    // Every call takes as many parameters as the engine's verb, and names a result exactly when
    // the verb gives one. The engine knows the misspelt rows by the verb they call.
    void agreesWithTheEngine()
    {
        const QHash<QString, EngineVerb> engine = engineVerbs();
        // A floor on the entry count, so a short or empty data file fails here before any row
        // lookup.
        QVERIFY(engine.size() > 500);
        // SetSurfaceMat returns the previous material, which the published line leaves out.
        const QSet<int> publishedWithoutResult = {297};
        for (int row = 0; row < table.count(); ++row) {
            const QString syntax = table.GetSyntax(row);
            const Call call = readCall(syntax);
            if (!call.valid)
                continue;
            // Lookup tries the row name first, then the called verb lower-cased. For example, row
            // 289, getsurfaccevertexpos, calls GetSurfaceVertexPos and can be found as
            // getsurfacevertexpos.
            QString key = table.Getverb(row);
            if (!engine.contains(key))
                key = call.verb.toLower();
            QVERIFY2(engine.contains(key), qPrintable(syntax));
            const EngineVerb verb = engine.value(key);
            // Parameter counts must match exactly, both counted as commas plus one.
            QVERIFY2(call.parameters == verb.parameters, qPrintable(syntax));
            // Row 297 is the only exemption. There the published call must show no result even
            // though the engine gives one; every other row must show a result exactly when the
            // engine has one.
            const bool expectResult = verb.hasResult && !publishedWithoutResult.contains(row);
            QVERIFY2(call.hasResult == expectResult, qPrintable(syntax));
        }
    }
};

QTEST_GUILESS_MAIN(TestVerbTable)
#include "tst_verbtable.moc"
