#include "Desktop.h"
#include "RunningMirlet.h"

#include "core/Preferences.h"
#include "core/RecoveryFolder.h"
#include "core/SettingsStore.h"
#include "core/Texts.h"
#include "editor/CogTextEdit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString Frame = QStringLiteral("MDI");
const QString Classic = QStringLiteral("Classic");

// A cog of many lines, so that the text of a cog window in view fills it from top to bottom.
QByteArray longCog()
{
    QByteArray text = "# a cog long enough to fill its window\r\nsymbols\r\nend\r\ncode\r\n";
    for (int line = 0; line < 80; ++line)
        text += "    Print(\"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\");\r\n";
    return text + "end\r\n";
}

// The rows of pixels in the middle band of a window's inside (below its menu bar, above its
// status bar) that hold text: pixels darker than the workspace's grey, as the cog's letters are in
// every colour.
int textRows(const QImage& screen, const QRect& window)
{
    const int top = window.top() + window.height() / 5;
    const int bottom = window.bottom() - window.height() / 5;
    int rows = 0;
    for (int y = top; y < bottom; ++y) {
        int dark = 0;
        for (int x = window.left() + 40; x < window.left() + window.width() / 2; ++x) {
            if (screen.valid(x, y) && qGray(screen.pixel(x, y)) < 140)
                ++dark;
        }
        if (dark >= 4)
            ++rows;
    }
    return rows;
}

// Where the cog's text starts in the middle row of a window: the first run of eight white pixels,
// past the line numbers' margin (a lighter grey). It moves right as the line numbers grow.
int textStart(const QImage& screen, const QRect& window)
{
    const int y = window.center().y();
    int white = 0;
    for (int x = window.left(); x < window.center().x(); ++x) {
        white = screen.valid(x, y) && screen.pixel(x, y) == qRgb(255, 255, 255) ? white + 1 : 0;
        if (white == 8)
            return x - 7;
    }
    return -1;
}

// The id a property of xprop names: "window id # 0x400008".
qulonglong windowProperty(const QString& value)
{
    return value.section(QLatin1Char('#'), 1).trimmed().toULongLong(nullptr, 0);
}

// The title of the window the view style opens on a cog named first.cog.
QString mainTitle(const QString& style)
{
    return style == Frame ? QStringLiteral("^") + Texts::ProgramTitle + QStringLiteral("$")
                          : QStringLiteral("first\\.cog");
}

}

// Each scenario drives the real program as a user does, in one view style, and reads what the
// user sees. `mirlet` is running on first.cog (a long cog), its main window active.
struct Scene {
    Desktop& desktop;
    RunningMirlet& mirlet;
    QString style;
    qulonglong main;
};

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        desktop_ = std::make_unique<Desktop>();
        if (!desktop_->failure().isEmpty())
            QFAIL(qPrintable(desktop_->failure()));
    }
    void cleanupTestCase() { desktop_.reset(); }

    void scenario_data();
    void scenario();

private:
    std::unique_ptr<Desktop> desktop_;
};

namespace {

// With nothing on this X server's clipboard (no program has ever copied), every way of pasting
// leaves the program running and the text as it was.
void pasteWithNothingToPaste(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    desktop.key(QStringLiteral("ctrl+v"));
    QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
    desktop.key(QStringLiteral("Menu"));
    desktop.key(QStringLiteral("p"));
    QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
    if (scene.style == Frame) {
        desktop.key(QStringLiteral("alt+e"));
        desktop.key(QStringLiteral("p"));
        QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
        // Edit > Float... on nothing selected does nothing; Paste to Rodazar opens Clippy.
        desktop.key(QStringLiteral("alt+e"));
        desktop.key(QStringLiteral("t"));
        const qulonglong clippy = scene.mirlet.waitForWindow(QStringLiteral("^Clippy$"));
        QVERIFY(clippy);
        desktop.activate(clippy);
        desktop.key(QStringLiteral("ctrl+v"));
        QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
    }
    QVERIFY(!desktop.title(scene.main).contains(Texts::ModifiedMarker));
}

// The cog named on the command line is in view at its size on the first start: its text fills
// the middle of the frame. Ctrl+F4 closes it and the text is gone.
void firstCogInView(Scene& scene)
{
    const QRect inside = scene.desktop.geometry(scene.main);
    QVERIFY(!scene.desktop.screenshot().isNull());
    // Waited for, as a busy machine may paint late.
    QTRY_VERIFY_WITH_TIMEOUT(textRows(scene.desktop.screenshot(), inside) > inside.height() / 4, 5000);
    scene.desktop.key(QStringLiteral("ctrl+F4"));
    QTRY_COMPARE_WITH_TIMEOUT(textRows(scene.desktop.screenshot(), inside), 0, 5000);
    QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
}

// Ctrl+W is Add Symbol in both view styles, and the Symbol Builder takes what is typed as typed:
// the line it adds is saved with Ctrl+S.
void addSymbolAsTyped(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    desktop.key(QStringLiteral("ctrl+Home"));
    desktop.key(QStringLiteral("ctrl+w"));
    const qulonglong builder = scene.mirlet.waitForWindow(QStringLiteral("^Symbol Builder$"));
    QVERIFY2(builder, "Ctrl+W did not open the Symbol Builder");
    desktop.activate(builder);
    desktop.type(QStringLiteral("Thing"));
    desktop.key(QStringLiteral("Tab"));
    desktop.type(QStringLiteral("door"));
    for (int field = 0; field < 7; ++field)
        desktop.key(QStringLiteral("Tab"));
    desktop.type(QStringLiteral("0x4"));
    desktop.key(QStringLiteral("Return"));
    desktop.activate(scene.main);
    desktop.key(QStringLiteral("ctrl+s"));
    const QString cog = scene.mirlet.files().file(QStringLiteral("first.cog"));
    const QRegularExpression added(QStringLiteral("^Thing door mask=0x4\r?\n"), QRegularExpression::MultilineOption);
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromLatin1(TestEnvironment::read(cog)).contains(added), 5000);
}

// The hex calculator takes one 0x prefix only; its result goes through the real clipboard into
// the cog, which Ctrl+S saves.
void hexSecondPrefixIsAnError(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    desktop.key(QStringLiteral("ctrl+Home"));
    desktop.key(QStringLiteral("ctrl+h"));
    const qulonglong hex = scene.mirlet.waitForWindow(QStringLiteral("^Hex calculator$"));
    QVERIFY(hex);
    desktop.activate(hex);
    desktop.type(QStringLiteral("0x0x10"));
    // Convert!, then Enter in the field: the window's default button, Copy.
    desktop.key(QStringLiteral("Tab"));
    desktop.key(QStringLiteral("space"));
    desktop.key(QStringLiteral("shift+Tab"));
    desktop.key(QStringLiteral("Return"));
    desktop.activate(scene.main);
    desktop.key(QStringLiteral("ctrl+v"));
    desktop.key(QStringLiteral("ctrl+s"));
    const QString cog = scene.mirlet.files().file(QStringLiteral("first.cog"));
    QTRY_VERIFY2_WITH_TIMEOUT(TestEnvironment::read(cog).startsWith(Texts::CalculationError.toLatin1() + "# a cog"),
        TestEnvironment::read(cog).left(60).constData(), 5000);
}

// Closed and started again twice with a window manager, the main window and its stored size
// stay what was stored.
void windowKeepsItsSize(Scene& scene)
{
    const QString section = scene.style == Frame ? QStringLiteral("mdiMain") : QStringLiteral("frmMain");
    QVERIFY(scene.mirlet.closeAndWait(scene.main));
    const QString width = scene.mirlet.setting(section, QStringLiteral("Width"));
    const QString height = scene.mirlet.setting(section, QStringLiteral("Height"));
    QVERIFY(!width.isEmpty());
    for (int start = 0; start < 2; ++start) {
        const qulonglong main =
            scene.mirlet.start({scene.mirlet.files().file(QStringLiteral("first.cog"))}, mainTitle(scene.style));
        QVERIFY(main);
        QVERIFY(scene.mirlet.closeAndWait(main));
        QCOMPARE(scene.mirlet.setting(section, QStringLiteral("Width")), width);
        QCOMPARE(scene.mirlet.setting(section, QStringLiteral("Height")), height);
    }
}

// Clippy and the Message History belong to the frame: transient for it, and above it when the
// frame is clicked.
void toolWindowsStayAboveTheFrame(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    QList<qulonglong> tools;
    if (scene.style == Frame) {
        desktop.key(QStringLiteral("alt+e"));
        desktop.key(QStringLiteral("t"));
        tools.append(scene.mirlet.waitForWindow(QStringLiteral("^Clippy$")));
        desktop.activate(scene.main);
    }
    const QRect inside = desktop.geometry(scene.main);
    desktop.click(QPoint(inside.left() + 30, inside.bottom() - 5), 3);
    desktop.key(QStringLiteral("Down"));
    desktop.key(QStringLiteral("Down"));
    desktop.key(QStringLiteral("Return"));
    tools.append(scene.mirlet.waitForWindow(QStringLiteral("^Message History$")));
    desktop.click(inside.center());
    for (qulonglong tool : tools) {
        QVERIFY(tool);
        QCOMPARE(windowProperty(desktop.property(tool, QStringLiteral("WM_TRANSIENT_FOR"))), scene.main);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.stacking().indexOf(tool) > desktop.stacking().indexOf(scene.main), 5000);
    }
}

// OK in the font dialog without a change keeps the font the cogs use: the dialog opens on it.
void fontDialogOpensOnTheCogFont(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    desktop.key(QStringLiteral("Menu"));
    desktop.key(QStringLiteral("a"));
    desktop.key(QStringLiteral("f"));
    const qulonglong dialog = scene.mirlet.waitForWindow(QStringLiteral("^Select Font$"));
    QVERIFY(dialog);
    desktop.activate(dialog);
    desktop.key(QStringLiteral("Return"));
    QVERIFY(scene.mirlet.closeAndWait(scene.main));
    const QString stored = scene.mirlet.setting(SettingsStore::MiscSection, Pref::Font.key);
    QCOMPARE(stored, QFontInfo(CogTextEdit::designFont()).family());
    QVERIFY2(QFontDatabase::isFixedPitch(stored), qPrintable(stored));
    QCOMPARE(scene.mirlet.setting(SettingsStore::MiscSection, Pref::FontBold.key), QStringLiteral("False"));
    QCOMPARE(scene.mirlet.setting(SettingsStore::MiscSection, Pref::FontItalics.key), QStringLiteral("False"));
}

// Every window carries the program's icon and the class the desktop entry names.
void iconAndApplicationId(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    desktop.key(QStringLiteral("ctrl+h"));
    const qulonglong hex = scene.mirlet.waitForWindow(QStringLiteral("^Hex calculator$"));
    QVERIFY(hex);
    const QString entry =
        QString::fromUtf8(TestEnvironment::read(QStringLiteral(MIRLET_TEST_DATA "/../../data/mirlet.desktop")));
    const QString entryClass =
        QRegularExpression(QStringLiteral("^StartupWMClass=(.*)$"), QRegularExpression::MultilineOption)
            .match(entry)
            .captured(1);
    QVERIFY(!entryClass.isEmpty());
    for (qulonglong window : {scene.main, hex}) {
        // Width and height first, then that many pixels.
        const QStringList icon = desktop.property(window, QStringLiteral("_NET_WM_ICON")).split(QLatin1Char(','));
        QVERIFY2(icon.size() > 2 && icon.at(0).trimmed().toInt() > 0, qPrintable(desktop.title(window)));
        QCOMPARE(
            desktop.property(window, QStringLiteral("WM_CLASS")), QStringLiteral("\"mirlet\", \"%1\"").arg(entryClass));
    }
}

// Another program rewrites the cog while it is open and unmodified: the cog takes the new text,
// so an edit and Ctrl+S afterwards save it on top of that text, without a question.
void anotherProgramsWriteIsTaken(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    const QString cog = scene.mirlet.files().file(QStringLiteral("first.cog"));
    const QByteArray elsewhere = "# written elsewhere\r\n" + longCog();
    scene.mirlet.files().write(QStringLiteral("first.cog.new"), elsewhere);
    QVERIFY(TestEnvironment::actOnFileElsewhere(QStringLiteral("cat \"$1.new\" > \"$1\""), cog));
    Desktop::settle(1500);
    desktop.activate(scene.main);
    desktop.key(QStringLiteral("ctrl+Home"));
    desktop.type(QStringLiteral("#"));
    desktop.key(QStringLiteral("ctrl+s"));
    QTRY_VERIFY2_WITH_TIMEOUT(
        TestEnvironment::read(cog) == "#" + elsewhere, TestEnvironment::read(cog).left(60).constData(), 5000);
    QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
}

// The keys added to the designed ones reach their commands on a real desktop: Ctrl+L goes to a
// line, Ctrl+G repeats the last search from the selection on, Ctrl+Shift+F opens Find in Files.
void addedKeysReachTheirCommands(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    const QString cog = scene.mirlet.files().file(QStringLiteral("first.cog"));
    desktop.key(QStringLiteral("ctrl+l"));
    const qulonglong goTo = scene.mirlet.waitForWindow(QStringLiteral("^Go to Line$"));
    QVERIFY2(goTo, "Ctrl+L did not ask for a line");
    desktop.activate(goTo);
    desktop.key(QStringLiteral("ctrl+a"));
    desktop.type(QStringLiteral("3"));
    desktop.key(QStringLiteral("Return"));
    desktop.activate(scene.main);
    desktop.type(QStringLiteral("#"));

    desktop.key(QStringLiteral("F3"));
    const qulonglong find = scene.mirlet.waitForWindow(QStringLiteral("^Find /  ?Replace$"));
    QVERIFY(find);
    desktop.activate(find);
    desktop.type(QStringLiteral("print"));
    desktop.key(QStringLiteral("Return"));
    desktop.activate(scene.main);
    desktop.key(QStringLiteral("ctrl+g"));
    desktop.type(QStringLiteral("Show"));
    desktop.key(QStringLiteral("ctrl+s"));
    QTRY_VERIFY2_WITH_TIMEOUT(
        TestEnvironment::read(cog).startsWith("# a cog long enough to fill its window\r\nsymbols\r\n#end\r\n"
                                              "code\r\n    Print(\"MMM"),
        TestEnvironment::read(cog).left(120).constData(), 5000);
    QCOMPARE(TestEnvironment::read(cog).count("    Show(\""), 1);
    QVERIFY(TestEnvironment::read(cog).contains(
        "\r\n    Print(\"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\");\r\n    Show(\""));

    desktop.activate(scene.main);
    desktop.key(QStringLiteral("ctrl+shift+f"));
    QVERIFY2(scene.mirlet.waitForWindow(QStringLiteral("^Find in Files$")), "Ctrl+Shift+F did not open Find in Files");
    QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
}

// Ctrl and the real mouse wheel over the text zoom the cog, as do the Edit menu's keys; the line
// numbers grow with the text, and Ctrl+0 puts them back.
void zoomByWheelAndKeys(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    const QRect inside = desktop.geometry(scene.main);
    QTRY_VERIFY_WITH_TIMEOUT(textStart(desktop.screenshot(), inside) > inside.left(), 5000);
    const int plain = textStart(desktop.screenshot(), inside);
    const QPoint overText = inside.center();
    desktop.tool(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(overText.x()), QString::number(overText.y()),
            QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("click"), QStringLiteral("4"),
            QStringLiteral("click"), QStringLiteral("4"), QStringLiteral("click"), QStringLiteral("4"),
            QStringLiteral("keyup"), QStringLiteral("ctrl")});
    QTRY_VERIFY_WITH_TIMEOUT(textStart(desktop.screenshot(), inside) > plain, 5000);
    desktop.key(QStringLiteral("ctrl+0"));
    QTRY_COMPARE_WITH_TIMEOUT(textStart(desktop.screenshot(), inside), plain, 5000);
    desktop.key(QStringLiteral("ctrl+equal"));
    desktop.key(QStringLiteral("ctrl+plus"));
    QTRY_VERIFY_WITH_TIMEOUT(textStart(desktop.screenshot(), inside) > plain, 5000);
    desktop.key(QStringLiteral("ctrl+minus"));
    desktop.key(QStringLiteral("ctrl+minus"));
    QTRY_COMPARE_WITH_TIMEOUT(textStart(desktop.screenshot(), inside), plain, 5000);
    QVERIFY(!desktop.title(scene.main).contains(Texts::ModifiedMarker));
}

// Ctrl+Shift+O opens the Outline of the cog over the main window.
void outlineByItsKey(Scene& scene)
{
    scene.desktop.key(QStringLiteral("ctrl+shift+o"));
    const qulonglong outline = scene.mirlet.waitForWindow(QStringLiteral("^Outline - first\\.cog$"));
    QVERIFY2(outline, "Ctrl+Shift+O did not open the Outline");
    QCOMPARE(windowProperty(scene.desktop.property(outline, QStringLiteral("WM_TRANSIENT_FOR"))), scene.main);
}

// The window that has the keyboard, as the window manager sees it.
qulonglong activeWindow(const Desktop& desktop)
{
    return desktop.tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed().toULongLong();
}

// The long cog with its first "Print" written as `word`.
QByteArray firstPrintAs(const QByteArray& word)
{
    QByteArray text = longCog();
    return text.replace(text.indexOf("Print"), 5, word);
}

// After Find's "not found" box, dismissed with Enter, Find has the keyboard again: what is typed
// next lands in its field (the search for it selects the cog's first Print) and the cog is left
// alone. F3 with Find open gives its field the keyboard again, the last search selected.
void boxGivesTheKeyboardBack(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    desktop.key(QStringLiteral("ctrl+Home"));
    desktop.key(QStringLiteral("F3"));
    const qulonglong find = scene.mirlet.waitForWindow(QStringLiteral("^Find /  ?Replace$"));
    QVERIFY(find);
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(desktop), find, 5000);
    desktop.type(QStringLiteral("absent"));
    desktop.key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(activeWindow(desktop) != find, 5000);
    QCOMPARE(desktop.title(activeWindow(desktop)), Texts::ProgramTitle);
    desktop.key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(desktop), find, 5000);
    desktop.key(QStringLiteral("ctrl+a"));
    desktop.type(QStringLiteral("Print"));
    desktop.key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(desktop), scene.main, 5000);
    desktop.type(QStringLiteral("Show"));

    desktop.key(QStringLiteral("F3"));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(desktop), find, 5000);
    desktop.type(QStringLiteral("Show"));
    desktop.key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(desktop), scene.main, 5000);
    desktop.type(QStringLiteral("Tell"));
    desktop.key(QStringLiteral("ctrl+s"));
    const QString cog = scene.mirlet.files().file(QStringLiteral("first.cog"));
    QTRY_VERIFY2_WITH_TIMEOUT(
        TestEnvironment::read(cog) == firstPrintAs("Tell"), TestEnvironment::read(cog).left(160).constData(), 5000);
}

// Alt with a letter that opens no menu types nothing, in the cog and in Find's field.
void altChordsTypeNothing(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    const QStringList chords{QStringLiteral("alt+t"), QStringLiteral("alt+q"), QStringLiteral("alt+z"),
        QStringLiteral("alt+shift+t"), QStringLiteral("alt+1")};
    desktop.key(QStringLiteral("ctrl+Home"));
    for (const QString& chord : chords)
        desktop.key(chord);
    Desktop::settle();
    QVERIFY2(!desktop.title(scene.main).contains(Texts::ModifiedMarker), qPrintable(desktop.title(scene.main)));
    desktop.key(QStringLiteral("F3"));
    const qulonglong find = scene.mirlet.waitForWindow(QStringLiteral("^Find /  ?Replace$"));
    QVERIFY(find);
    desktop.activate(find);
    for (const QString& chord : chords)
        desktop.key(chord);
    desktop.type(QStringLiteral("Print"));
    desktop.key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(desktop), scene.main, 5000);
    desktop.type(QStringLiteral("Show"));
    desktop.key(QStringLiteral("ctrl+s"));
    const QString cog = scene.mirlet.files().file(QStringLiteral("first.cog"));
    QTRY_VERIFY2_WITH_TIMEOUT(
        TestEnvironment::read(cog) == firstPrintAs("Show"), TestEnvironment::read(cog).left(160).constData(), 5000);
}

// Each tool window, opened by its key, closes on Esc; Enter in Options is Ok, in the Verb list it
// inserts the verb's syntax line.
void toolWindowsAnswerEscAndEnter(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    const struct {
        const char* keys;
        const char* title;
    } tools[] = {{"F3", "^Find /  ?Replace$"}, {"ctrl+shift+f", "^Find in Files$"}, {"ctrl+q", "^Add Verb$"},
        {"ctrl+w", "^Symbol Builder$"}, {"ctrl+h", "^Hex calculator$"}, {"ctrl+shift+o", "^Outline - first\\.cog$"},
        {"F7", "^Cog Check"}, {"ctrl+p", "^Mirlet Prefs$"}};
    for (const auto& tool : tools) {
        const QString title = QLatin1String(tool.title);
        desktop.activate(scene.main);
        desktop.key(QLatin1String(tool.keys));
        const qulonglong window = scene.mirlet.waitForWindow(title);
        QVERIFY2(window, tool.title);
        desktop.activate(window);
        desktop.key(QStringLiteral("Escape"));
        QTRY_VERIFY2_WITH_TIMEOUT(scene.mirlet.windows(title).isEmpty(), tool.title, 5000);
    }

    desktop.activate(scene.main);
    desktop.key(QStringLiteral("ctrl+p"));
    const qulonglong options = scene.mirlet.waitForWindow(QStringLiteral("^Mirlet Prefs$"));
    QVERIFY(options);
    desktop.activate(options);
    desktop.key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(scene.mirlet.windows(QStringLiteral("^Mirlet Prefs$")).isEmpty(), 5000);

    if (scene.style == Frame) {
        desktop.activate(scene.main);
        desktop.key(QStringLiteral("ctrl+Home"));
        desktop.key(QStringLiteral("alt+h"));
        desktop.key(QStringLiteral("v"));
        const qulonglong verbs = scene.mirlet.waitForWindow(QStringLiteral("^Verb list\\.\\.\\.$"));
        QVERIFY(verbs);
        desktop.activate(verbs);
        desktop.key(QStringLiteral("Down"));
        desktop.key(QStringLiteral("Return"));
        desktop.key(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(scene.mirlet.windows(QStringLiteral("^Verb list")).isEmpty(), 5000);
        desktop.activate(scene.main);
        desktop.key(QStringLiteral("ctrl+s"));
        const QString cog = scene.mirlet.files().file(QStringLiteral("first.cog"));
        QTRY_VERIFY2_WITH_TIMEOUT(
            TestEnvironment::read(cog).endsWith(longCog()) && TestEnvironment::read(cog).size() > longCog().size() + 4,
            TestEnvironment::read(cog).left(160).constData(), 5000);
    }
    QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
}

// A door cog without problems but the call put on one of its lines (counted from 1).
QByteArray doorWith(int line, const QByteArray& call)
{
    QList<QByteArray> lines = QByteArray("# door\r\nsymbols\r\nsound      doorsound\r\nthing      door    linkid=1\r\n"
                                         "message    activated\r\nend\r\ncode\r\nactivated:\r\n    SetPulse(0.5);\r\n"
                                         "    MoveToFrame(door, 1, 8.0);\r\n    Sleep(2);\r\n    return;\r\nend\r\n")
                                  .split('\n');
    lines[line - 1] = "    " + call + "\r";
    return lines.join('\n');
}

// A cog's line as saved (counted from 1), without its line break.
QByteArray savedLine(const QString& cog, int line)
{
    return TestEnvironment::read(cog).split('\n').value(line - 1).trimmed();
}

// Opens a cog through Open's dialog, its path typed into the dialog's name field.
void openThroughDialog(Scene& scene, const QString& path)
{
    scene.desktop.activate(scene.main);
    scene.desktop.key(QStringLiteral("ctrl+o"));
    const qulonglong dialog = scene.mirlet.waitForWindow(QStringLiteral("^Open"));
    QVERIFY2(dialog, "Ctrl+O opened no dialog");
    scene.desktop.activate(dialog);
    scene.desktop.type(path);
    scene.desktop.key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(scene.mirlet.windows(QStringLiteral("^Open")).isEmpty(), 5000);
}

// Enter on the first row of the Cog Check list, then a letter typed in the cog, where the caret
// went if the list had a row.
void markWhereTheFirstRowLeads(Scene& scene, qulonglong check, const QString& letter)
{
    scene.desktop.activate(check);
    scene.desktop.key(QStringLiteral("Home"));
    scene.desktop.key(QStringLiteral("Return"));
    scene.desktop.activate(scene.main);
    if (!letter.isEmpty())
        scene.desktop.type(letter);
}

// The Cog Check list follows the cog as it is typed in, without Check Cog again: Enter on its row
// leads to the mistake's line after lines are added above it, and once the mistake is mended the
// row is gone (Enter leads nowhere).
void checkListFollowsAnEdit(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    const QString cog = scene.mirlet.files().write(QStringLiteral("door.cog"), doorWith(11, "Frobnicate(2);"));
    openThroughDialog(scene, cog);
    desktop.key(QStringLiteral("F7"));
    const qulonglong check = scene.mirlet.waitForWindow(QStringLiteral("^Cog Check - door\\.cog$"));
    QVERIFY2(check, "F7 did not show the Cog Check window");

    desktop.activate(scene.main);
    desktop.key(QStringLiteral("ctrl+Home"));
    desktop.type(QStringLiteral("# one"));
    desktop.key(QStringLiteral("Return"));
    desktop.type(QStringLiteral("# two"));
    desktop.key(QStringLiteral("Return"));
    desktop.key(QStringLiteral("ctrl+End"));
    markWhereTheFirstRowLeads(scene, check, QStringLiteral("x"));
    // The name is still no verb: checked again while typing, the row stays on it.
    Desktop::settle(1500);
    desktop.key(QStringLiteral("ctrl+End"));
    markWhereTheFirstRowLeads(scene, check, QStringLiteral("y"));
    desktop.key(QStringLiteral("ctrl+s"));
    QTRY_COMPARE_WITH_TIMEOUT(savedLine(cog, 13), QByteArray("yxFrobnicate(2);"), 5000);

    // Mended: the row goes, and Enter in the list leaves the caret where it was.
    markWhereTheFirstRowLeads(scene, check, QString());
    desktop.key(QStringLiteral("ctrl+shift+Right"));
    desktop.type(QStringLiteral("Sleep"));
    Desktop::settle(1500);
    desktop.key(QStringLiteral("ctrl+End"));
    markWhereTheFirstRowLeads(scene, check, QStringLiteral("#z"));
    desktop.key(QStringLiteral("ctrl+s"));
    QTRY_VERIFY2_WITH_TIMEOUT(TestEnvironment::read(cog).endsWith("#z"), TestEnvironment::read(cog).constData(), 5000);
    QCOMPARE(savedLine(cog, 13), QByteArray("Sleep(2);"));
    QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
}

// A misspelt verb has a certain mending: F7, the row selected in the Cog Check window and Fix
// pressed by its key (Alt+F stays the frame's File menu, which the tool window leaves working),
// and the cog is mended; Ctrl+Z in the text brings the mistake back in one step.
void fixInTheCogCheckWindow(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    const QString cog = scene.mirlet.files().write(QStringLiteral("door.cog"), doorWith(11, "Slep(2);"));
    openThroughDialog(scene, cog);
    desktop.key(QStringLiteral("F7"));
    const qulonglong check = scene.mirlet.waitForWindow(QStringLiteral("^Cog Check - door\\.cog$"));
    QVERIFY2(check, "F7 did not show the Cog Check window");
    desktop.activate(check);
    desktop.key(QStringLiteral("Home"));
    desktop.key(QStringLiteral("alt+i"));
    desktop.activate(scene.main);
    desktop.key(QStringLiteral("ctrl+s"));
    QTRY_COMPARE_WITH_TIMEOUT(savedLine(cog, 11), QByteArray("Sleep(2);"), 5000);
    desktop.key(QStringLiteral("ctrl+z"));
    desktop.key(QStringLiteral("ctrl+s"));
    QTRY_COMPARE_WITH_TIMEOUT(savedLine(cog, 11), QByteArray("Slep(2);"), 5000);
    QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
}

// The Classic window's Open puts another cog in the same box: the Cog Check list shows the new
// cog, and its row leads to the new cog's mistake, not to the place of the old one's.
void classicOpenShowsTheNewCog(Scene& scene)
{
    const QString wrong = scene.mirlet.files().write(QStringLiteral("wrong.cog"), doorWith(11, "Frobnicate(2);"));
    const QString lift = scene.mirlet.files().write(QStringLiteral("lift.cog"), doorWith(9, "Frobnicate(3);"));
    openThroughDialog(scene, wrong);
    scene.desktop.key(QStringLiteral("F7"));
    QVERIFY(scene.mirlet.waitForWindow(QStringLiteral("^Cog Check - wrong\\.cog$")));
    openThroughDialog(scene, lift);
    const qulonglong check = scene.mirlet.waitForWindow(QStringLiteral("^Cog Check - lift\\.cog$"));
    QVERIFY2(check, "the Cog Check window did not follow Open");
    Desktop::settle(1500);
    scene.desktop.activate(scene.main);
    scene.desktop.key(QStringLiteral("ctrl+End"));
    markWhereTheFirstRowLeads(scene, check, QStringLiteral("x"));
    scene.desktop.key(QStringLiteral("ctrl+s"));
    QTRY_COMPARE_WITH_TIMEOUT(savedLine(lift, 9), QByteArray("xFrobnicate(3);"), 5000);
    QCOMPARE(TestEnvironment::read(wrong), doorWith(11, "Frobnicate(2);"));
}

// A window with the window manager's frame around it.
QRect outerRect(const Desktop& desktop, qulonglong window)
{
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList extents = desktop.property(window, QStringLiteral("_NET_FRAME_EXTENTS")).split(QLatin1Char(','));
    const QRect inside = desktop.geometry(window);
    if (extents.size() != 4)
        return inside;
    return inside.adjusted(-extents.at(0).trimmed().toInt(), -extents.at(2).trimmed().toInt(),
        extents.at(1).trimmed().toInt(), extents.at(3).trimmed().toInt());
}

QRect screenRect(const Desktop& desktop)
{
    const QStringList size =
        QString::fromLatin1(desktop.tool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}))
            .split(QLatin1Char(' '));
    return size.size() == 2 ? QRect(0, 0, size.at(0).toInt(), size.at(1).trimmed().toInt()) : QRect();
}

QString describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The keys that open each tool window in both view styles, and its title.
struct ToolKeys {
    const char* keys;
    const char* title;
};
const ToolKeys toolWindows[] = {
    {"ctrl+h", "^Hex calculator$"},
    {"ctrl+q", "^Add Verb$"},
    {"ctrl+w", "^Symbol Builder$"},
    {"F3", "^Find /  ?Replace$"},
    {"ctrl+shift+o", "^Outline - first\\.cog$"},
    {"ctrl+shift+f", "^Find in Files$"},
    {"F7", "^Cog Check"},
};

// Options and every tool window belong to the main window: transient for it, and above it when it
// is On Top and clicked. A tool window without a stored place opens beside the text, where the
// screen has room.
void ownedAndBesideTheText(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    desktop.tool(QStringLiteral("xdotool"),
        {QStringLiteral("windowsize"), QString::number(scene.main), QStringLiteral("640"), QStringLiteral("480")});
    desktop.tool(QStringLiteral("xdotool"),
        {QStringLiteral("windowmove"), QString::number(scene.main), QStringLiteral("0"), QStringLiteral("0")});
    Desktop::settle();
    desktop.activate(scene.main);
    desktop.key(QStringLiteral("ctrl+t"));
    const QRect inside = desktop.geometry(scene.main);
    // The text lies within the window's inside, off its edge (a tool window's frame may touch it).
    const QRect text = inside.adjusted(2, 2, -2, -2);
    QList<qulonglong> owned;
    for (const ToolKeys& tool : toolWindows) {
        desktop.activate(scene.main);
        desktop.key(QLatin1String(tool.keys));
        const qulonglong window = scene.mirlet.waitForWindow(QLatin1String(tool.title));
        QVERIFY2(window, tool.title);
        QVERIFY2(!outerRect(desktop, window).intersects(text),
            qPrintable(QLatin1String(tool.title) + QLatin1Char(' ') + describe(outerRect(desktop, window))
                + QStringLiteral(" over ") + describe(text)));
        owned.append(window);
    }
    desktop.activate(scene.main);
    desktop.key(QStringLiteral("ctrl+p"));
    const qulonglong options = scene.mirlet.waitForWindow(QStringLiteral("^Mirlet Prefs$"));
    QVERIFY(options);
    owned.append(options);
    desktop.click(inside.center());
    for (qulonglong window : std::as_const(owned)) {
        QCOMPARE(windowProperty(desktop.property(window, QStringLiteral("WM_TRANSIENT_FOR"))), scene.main);
        QTRY_VERIFY2_WITH_TIMEOUT(desktop.stacking().indexOf(window) > desktop.stacking().indexOf(scene.main),
            qPrintable(desktop.title(window)), 5000);
    }
}

// The rows of a rectangle of the screen that hold a run of the selection's colour, outside the
// part another window covers.
int selectedRows(const QImage& screen, const QRect& area, const QRect& covered, QRgb selection)
{
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right() && run < 20; ++x) {
            const bool selected = !covered.contains(x, y) && screen.valid(x, y) && screen.pixel(x, y) == selection;
            run = selected ? run + 1 : 0;
        }
        if (run >= 20)
            ++rows;
    }
    return rows;
}

// Find moved over the text: the match it selects is not left under it.
void findLeavesTheMatchInView(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    const QRect inside = desktop.geometry(scene.main);
    // Below the menu bar and a cog window's title, above the status bar.
    const QRect text = inside.adjusted(0, inside.height() / 6, 0, -inside.height() / 6);
    desktop.key(QStringLiteral("ctrl+Home"));
    for (int line = 0; line < 9; ++line)
        desktop.key(QStringLiteral("Down"));
    desktop.key(QStringLiteral("Home"));
    desktop.type(QStringLiteral("ZebraZebraZebra "));
    desktop.key(QStringLiteral("Home"));
    // The selection's colour: what most pixels of a word take when it is selected.
    const QImage plain = desktop.screenshot();
    desktop.key(QStringLiteral("ctrl+shift+Right"));
    const QImage selected = desktop.screenshot();
    desktop.key(QStringLiteral("ctrl+Home"));
    QHash<QRgb, int> changed;
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x) {
            if (plain.valid(x, y) && selected.valid(x, y) && plain.pixel(x, y) != selected.pixel(x, y))
                ++changed[selected.pixel(x, y)];
        }
    }
    QRgb selection = 0;
    int most = 0;
    for (auto colour = changed.cbegin(); colour != changed.cend(); ++colour) {
        if (colour.value() > most) {
            selection = colour.key();
            most = colour.value();
        }
    }
    QVERIFY2(selectedRows(selected, text, QRect(), selection) > 0, "no colour marks the selection");

    desktop.key(QStringLiteral("F3"));
    const qulonglong find = scene.mirlet.waitForWindow(QStringLiteral("^Find /  ?Replace$"));
    QVERIFY(find);
    desktop.tool(QStringLiteral("xdotool"),
        {QStringLiteral("windowmove"), QString::number(find), QString::number(text.left() + 20),
            QString::number(text.top())});
    Desktop::settle();
    QCOMPARE(selectedRows(desktop.screenshot(), text, outerRect(desktop, find), selection), 0);
    desktop.activate(find);
    desktop.type(QStringLiteral("zebrazebrazebra"));
    desktop.key(QStringLiteral("Return"));
    QTRY_VERIFY2_WITH_TIMEOUT(selectedRows(desktop.screenshot(), text, outerRect(desktop, find), selection) > 0,
        qPrintable(describe(outerRect(desktop, find))), 5000);
}

// At twice the scale the main window, Options and every tool window open within the screen.
void insideTheScreenAtTwiceTheScale(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    QVERIFY(scene.mirlet.closeAndWait(scene.main));
    scene.mirlet.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    const qulonglong main =
        scene.mirlet.start({scene.mirlet.files().file(QStringLiteral("first.cog"))}, mainTitle(scene.style));
    QVERIFY2(main, qPrintable(scene.mirlet.ending()));
    // At twice the scale a frame's border of one pixel is half a pixel of the program's: allow it.
    const QRect screen = screenRect(desktop).adjusted(-2, -2, 2, 2);
    QVERIFY(!screen.isEmpty());
    QTRY_VERIFY2_WITH_TIMEOUT(
        screen.contains(outerRect(desktop, main)), qPrintable(describe(outerRect(desktop, main))), 5000);
    QList<ToolKeys> opened(std::begin(toolWindows), std::end(toolWindows));
    opened.append(ToolKeys{"ctrl+p", "^Mirlet Prefs$"});
    for (const ToolKeys& tool : std::as_const(opened)) {
        desktop.activate(main);
        desktop.key(QLatin1String(tool.keys));
        const qulonglong window = scene.mirlet.waitForWindow(QLatin1String(tool.title));
        QVERIFY2(window, tool.title);
        QTRY_VERIFY2_WITH_TIMEOUT(screen.contains(outerRect(desktop, window)),
            qPrintable(QLatin1String(tool.title) + QLatin1Char(' ') + describe(outerRect(desktop, window))), 5000);
    }
}

// The question about what a killed instance left is centred over the window it is asked in.
void recoveryQuestionOverItsWindow(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    desktop.key(QStringLiteral("ctrl+End"));
    desktop.type(QStringLiteral("# unsaved"));
    const QDir recovery(RecoveryFolder::defaultPath());
    QTRY_VERIFY_WITH_TIMEOUT(!recovery.entryList({QStringLiteral("*.recovery")}, QDir::Files).isEmpty(), 15000);
    scene.mirlet.kill();
    const qulonglong question =
        scene.mirlet.start({}, QLatin1Char('^') + QRegularExpression::escape(Texts::RecoveryTitle) + QLatin1Char('$'));
    QVERIFY2(question, qPrintable(scene.mirlet.ending()));
    const qulonglong main = windowProperty(desktop.property(question, QStringLiteral("WM_TRANSIENT_FOR")));
    QVERIFY(main);
    const QPoint offset = outerRect(desktop, question).center() - outerRect(desktop, main).center();
    QVERIFY2(offset.manhattanLength() < 60,
        qPrintable(
            describe(outerRect(desktop, question)) + QStringLiteral(" over ") + describe(outerRect(desktop, main))));
    desktop.activate(question);
    desktop.key(QStringLiteral("Escape"));
}

struct Scenario {
    const char* name;
    QStringList styles;
    std::function<void(Scene&)> run;
};

const QList<Scenario>& scenarios()
{
    static const QList<Scenario> all = {
        {"paste with nothing to paste", {Frame, Classic}, pasteWithNothingToPaste},
        {"first cog in view", {Frame}, firstCogInView},
        {"Add Symbol as typed", {Frame, Classic}, addSymbolAsTyped},
        {"hex calculator: a second prefix is an error", {Frame}, hexSecondPrefixIsAnError},
        {"window keeps its size", {Frame, Classic}, windowKeepsItsSize},
        {"tool windows stay above the frame", {Frame, Classic}, toolWindowsStayAboveTheFrame},
        {"font dialog opens on the cog font", {Frame}, fontDialogOpensOnTheCogFont},
        {"icon and application id", {Frame, Classic}, iconAndApplicationId},
        {"another program's write is taken", {Frame, Classic}, anotherProgramsWriteIsTaken},
        {"added keys reach their commands", {Frame, Classic}, addedKeysReachTheirCommands},
        {"zoom by the wheel and the keys", {Frame, Classic}, zoomByWheelAndKeys},
        {"Outline by its key", {Frame, Classic}, outlineByItsKey},
        {"a box of a tool window gives the keyboard back", {Frame, Classic}, boxGivesTheKeyboardBack},
        {"Alt chords type nothing", {Frame, Classic}, altChordsTypeNothing},
        {"tool windows answer Esc and Enter", {Frame, Classic}, toolWindowsAnswerEscAndEnter},
        {"the Cog Check list follows an edit", {Frame, Classic}, checkListFollowsAnEdit},
        {"Fix in the Cog Check window", {Frame, Classic}, fixInTheCogCheckWindow},
        {"Classic: after Open the list shows the new cog", {Classic}, classicOpenShowsTheNewCog},
        {"owned and beside the text", {Frame, Classic}, ownedAndBesideTheText},
        {"Find leaves the match in view", {Frame, Classic}, findLeavesTheMatchInView},
        {"inside the screen at twice the scale", {Frame, Classic}, insideTheScreenAtTwiceTheScale},
        {"recovery question over its window", {Frame, Classic}, recoveryQuestionOverItsWindow},
    };
    return all;
}

}

void TestDesktop::scenario_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("style");
    for (int index = 0; index < scenarios().size(); ++index) {
        for (const QString& style : scenarios().at(index).styles)
            QTest::addRow("%s, %s", scenarios().at(index).name, qPrintable(style)) << index << style;
    }
}

void TestDesktop::scenario()
{
    QFETCH(int, index);
    QFETCH(QString, style);
    RunningMirlet mirlet(*desktop_);
    mirlet.set(Pref::ViewStyle.key, style);
    const QString cog = mirlet.files().write(QStringLiteral("first.cog"), longCog());
    const qulonglong main = mirlet.start({cog}, mainTitle(style));
    QVERIFY2(main, qPrintable(mirlet.ending()));
    desktop_->activate(main);
    Scene scene{*desktop_, mirlet, style, main};
    scenarios().at(index).run(scene);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
