// Starts the real editor on the settings folder of the environment (the script gives it a fresh
// one), opens its windows as a user would, through their menu items and buttons, and saves a PNG
// of each. Run under an X server; scripts/screenshots.sh does that.
//
//   mirlet_screenshots overview <file.png> <cog> <cog>
//       the whole screen: the frame with both cogs tiled, the Verb list and the Hex calculator
//   mirlet_screenshots frame <folder> <suffix> <cog> <cog>
//       the frame and every tool window, one picture each, named <window>-<suffix>.png
//   mirlet_screenshots classic <folder> <suffix> <cog>
//       the Classic window and its Find / Replace window
//
// Each window's tab order is printed, so that a review sees it beside the pictures.

#include "app/Program.h"
#include "core/Preferences.h"
#include "core/SettingsStore.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/ProcessLauncher.h"
#include "services/Prompter.h"
#include "toolwindows/FindWindow.h"
#include "toolwindows/frmAdd.h"
#include "toolwindows/frmCheck.h"
#include "toolwindows/frmClip.h"
#include "toolwindows/frmFindFiles.h"
#include "toolwindows/frmHex.h"
#include "toolwindows/frmHistory.h"
#include "toolwindows/frmOptions.h"
#include "toolwindows/frmOutline.h"
#include "toolwindows/frmSelector.h"
#include "toolwindows/frmSymbol.h"
#include "toolwindows/frmVerbs.h"
#include "windows/Forms.h"
#include "windows/MainWindow.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

// Lets the event loop run, so that shown windows are mapped, laid out and painted.
void settle(int milliseconds = 300)
{
    // A single-shot timer quits this nested loop after the delay, so timers, posted events and
    // paints queued meanwhile are handled before the caller goes on.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Polls in 20 ms steps for up to 5 seconds until the window has a native handle that reports
// itself exposed, then settles another 300 ms so layout and painting finish. On timeout it returns
// without complaint, so the caller still grabs the window.
void waitUntilExposed(QWidget* window)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        if (window->windowHandle() && window->windowHandle()->isExposed())
            break;
        settle(20);
    }
    settle();
}

// Finds the action by object name among all of the window's children, so a menu item is reached
// without opening its menu. A name that is not found ends the whole run through qFatal, so no
// picture of the wrong state is saved.
void trigger(QWidget* window, const char* item)
{
    auto* action = window->findChild<QAction*>(QLatin1String(item));
    if (!action)
        qFatal("no menu item %s", item);
    action->trigger();
}

// The controls Tab visits, in order.
QStringList tabOrder(QWidget* window)
{
    QStringList names;
    // The focus chain is circular, so the walk stops when it comes back round to the window
    // itself.
    for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain()) {
        // Widgets of other top-level windows, hidden ones and disabled ones are left out, because
        // Tab would not stop on them here.
        if (widget->window() != window || !widget->isVisibleTo(window) || !widget->isEnabled())
            continue;
        // An editable combo box's own text box is part of the combo box.
        if (!(widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QComboBox*>(widget->parentWidget()))
            continue;
        // An unnamed control is listed by its class name, for example QPushButton, so it still
        // shows in the order.
        names.append(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                    : widget->objectName());
    }
    return names;
}

// Saves one window per call as <folder>/<name>-<suffix>.png and prints its size and tab order.
// With name hex and suffix x, that gives hex-x.png.
class Photographer {
public:
    Photographer(const QString& folder, const QString& suffix)
        : folder_(folder)
        , suffix_(suffix)
    {
        // mkpath also creates missing parents and succeeds when the folder already exists.
        QDir().mkpath(folder_);
    }

    void take(QWidget* window, const QString& name)
    {
        if (!window)
            qFatal("no window for %s", qPrintable(name));
        // The window is raised and waited on first, so its layout and painting are done before the
        // grab.
        window->raise();
        waitUntilExposed(window);
        const QString path = QDir(folder_).filePath(name + QLatin1Char('-') + suffix_ + QStringLiteral(".png"));
        // grab renders the widget itself, not the screen, so only this window is in the picture. A
        // failed write ends the run.
        if (!window->grab().save(path))
            qFatal("cannot write %s", qPrintable(path));
        QTextStream(stdout) << name << " (" << window->width() << "x" << window->height() << "): tab order "
                            << tabOrder(window).join(QStringLiteral(", ")) << Qt::endl;
    }

private:
    QString folder_;
    QString suffix_;
};

// A plain backdrop under every window, in place of a desktop: the X server has no window manager.
std::unique_ptr<QWidget> showBackdrop()
{
    // A frameless top-level window in a fixed colour that covers the primary screen.
    auto backdrop = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    backdrop->setAutoFillBackground(true);
    QPalette colours = backdrop->palette();
    colours.setColor(QPalette::Window, QColor(0x3b, 0x4a, 0x5a));
    backdrop->setPalette(colours);
    backdrop->setGeometry(QGuiApplication::primaryScreen()->geometry());
    backdrop->show();
    waitUntilExposed(backdrop.get());
    // The caller holds the pointer for the rest of its run, because dropping it would destroy the
    // backdrop.
    return backdrop;
}

mdiMain* startFrame(Program& program)
{
    // The view style is saved before Main is called, so that the window started is the MDI frame.
    // If Main returns any other kind of window, the cast gives null and the run ends.
    program.settings().SaveMisc(Pref::ViewStyle.key, QStringLiteral("MDI"));
    auto* frame = qobject_cast<mdiMain*>(program.Main(QString()).window);
    if (!frame)
        qFatal("the frame did not start");
    return frame;
}

void openCog(MainWindow& window, const QString& path)
{
    QString file = path;
    window.OpenFile(file);
}

// Selects the first occurrence of a word in the active cog and looks it up, as Ctrl+X does.
void verifyWord(MainWindow& window, const QString& word)
{
    CogDocument* document = window.activeDocument();
    const int at = int(document->plainText().indexOf(word));
    // A word not found in the cog leaves the selection alone and triggers nothing, so the picture
    // simply lacks the lookup.
    if (at < 0)
        return;
    // Selects the word's length from its first index, then scrolls it into view before the lookup
    // runs.
    document->text().select(at, int(word.size()));
    document->text().ensureCursorVisible();
    trigger(&window, "mnuToolsVerify");
}

void tileBesideEachOther(mdiMain& frame, const QString& firstCog, const QString& secondCog, const QRect& geometry)
{
    // The frame is sized and exposed before the cogs open, so the tile item lays them out in the
    // final geometry.
    frame.setGeometry(geometry);
    waitUntilExposed(&frame);
    openCog(frame, firstCog);
    openCog(frame, secondCog);
    trigger(&frame, "mnuWindowTileV");
    settle();
    verifyWord(frame, QStringLiteral("SetPulse"));
}

int overview(const QString& file, const QString& firstCog, const QString& secondCog)
{
    DialogPrompter prompter;
    DetachedLauncher launcher;
    Program program(prompter, launcher);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const auto backdrop = showBackdrop();
    mdiMain* frame = startFrame(program);
    // The frame takes 62% of the screen width and the full height. On a 1920-pixel-wide screen
    // that is 1920 * 62 / 100 = 1190 pixels.
    tileBesideEachOther(*frame, firstCog, secondCog, QRect(0, 0, screen.width() * 62 / 100, screen.height()));

    trigger(frame, "mnuHelpVerb");
    frmVerbs* verbs = program.forms().loaded<frmVerbs>();
    // The Verb list goes 12 pixels to the right of the frame's edge, and its current row is two
    // thirds down the list. With 30 verbs that is row 20.
    verbs->move(frame->geometry().right() + 12, 12);
    verbs->lstVerbs->setCurrentRow(verbs->lstVerbs->count() * 2 / 3);
    trigger(frame, "mnuToolsHex");
    frmHex* hex = program.forms().loaded<frmHex>();
    // The Hex calculator is placed under the Verb list, with a 24-pixel gap, and sums two hex
    // values by its own button.
    hex->move(verbs->x(), verbs->geometry().bottom() + 24);
    hex->txtHexOne->setText(QStringLiteral("0x400"));
    hex->txtHexTwo->setText(QStringLiteral("0x48"));
    hex->cmdHexAdd->click();
    waitUntilExposed(verbs);
    waitUntilExposed(hex);
    settle(500);

    // grabWindow(0) reads the whole screen, so the backdrop and the windows appear together as
    // laid out. This mode saves one file and prints no tab order.
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!picture.save(file))
        qFatal("cannot write %s", qPrintable(file));
    return 0;
}

void fillSymbolBuilder(frmSymbol& symbol)
{
    // Only fills the fields. No button is pressed, so the picture shows the builder mid-entry.
    symbol.cmbSymbol->setEditText(QStringLiteral("thing"));
    symbol.txtSymbol->setText(QStringLiteral("door"));
    symbol.chkIncrement->setChecked(true);
    symbol.txtID->setText(QStringLiteral("1"));
    symbol.cmbMask->setEditText(QStringLiteral("0x448"));
}

void chooseFlags(frmSelector& selector)
{
    selector.cmbFlags->setEditText(QStringLiteral("Thing"));
    // chk is indexed by bit number. Bits 0, 2 and 10 are ticked before Add.
    for (int bit : {0, 2, 10})
        selector.chk[bit]->setChecked(true);
    selector.cmdAdd->click();
}

void pickVerb(frmAdd& add)
{
    add.lstCatagory->setCurrentRow(0);
    add.lstVerbs->setCurrentRow(0);
    // Calls the double-click handler directly, as if the user had double-clicked the first verb of
    // the first category.
    add.lstVerbs_DblClick();
}

// Opens each tool in turn from the frame and photographs it at the same spot, 40,40. Each take
// raises its window first, so earlier windows do not cover it. The order matters: the Selector is
// opened from the Hex window's button, and Outline runs after the cog has been edited for Check
// Cog.
int frameWindows(const QString& folder, const QString& suffix, const QString& firstCog, const QString& secondCog)
{
    DialogPrompter prompter;
    DetachedLauncher launcher;
    Program program(prompter, launcher);
    Photographer camera(folder, suffix);
    const auto backdrop = showBackdrop();
    mdiMain* frame = startFrame(program);
    // A fixed frame size keeps these pictures the same on any screen.
    tileBesideEachOther(*frame, firstCog, secondCog, QRect(0, 0, 860, 640));
    camera.take(frame, QStringLiteral("frame"));

    const QPoint aside(40, 40);
    trigger(frame, "mnuHelpVerb");
    program.forms().loaded<frmVerbs>()->move(aside);
    camera.take(program.forms().loaded<frmVerbs>(), QStringLiteral("verbs"));

    trigger(frame, "mnuToolsVerb");
    frmAdd* add = program.forms().tool<frmAdd>(frame);
    add->move(aside);
    pickVerb(*add);
    camera.take(add, QStringLiteral("addverb"));

    trigger(frame, "mnuToolsSymbol");
    frmSymbol* symbol = program.forms().tool<frmSymbol>(frame);
    symbol->move(aside);
    fillSymbolBuilder(*symbol);
    camera.take(symbol, QStringLiteral("symbol"));

    trigger(frame, "mnuToolsHex");
    frmHex* hex = program.forms().loaded<frmHex>();
    hex->move(aside);
    hex->txtHexDec->setText(QStringLiteral("0x448"));
    hex->cmdHexDec->click();
    camera.take(hex, QStringLiteral("hex"));

    hex->cmdSelector->click();
    // Looked up with the Hex window, not the frame, as its owner, since the Hex window's button
    // opened it.
    frmSelector* selector = program.forms().tool<frmSelector>(hex);
    selector->move(aside);
    chooseFlags(*selector);
    camera.take(selector, QStringLiteral("selector"));

    trigger(frame, "mnuEditFind");
    FindWindow* find = program.forms().loadedFind();
    find->move(aside);
    find->txtFind->setText(QStringLiteral("SetPulse"));
    camera.take(find, QStringLiteral("find-frame"));

    trigger(frame, "mnuEditFindFiles");
    frmFindFiles* findFiles = program.forms().loaded<frmFindFiles>();
    findFiles->move(aside);
    // The cogs' own folder, as the harness runs in it: no machine's path shows.
    findFiles->txtFolder->setText(QStringLiteral("."));
    findFiles->txtSearch->setText(QStringLiteral("SetPulse"));
    findFiles->cmdFind->click();
    // The search runs while events are handled. This waits in 50 ms slices until it reports done,
    // with no time limit.
    while (findFiles->searching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    camera.take(findFiles, QStringLiteral("findfiles"));

    trigger(frame, "mnuSBPopupHistory");
    frmHistory* history = program.forms().loadedHistory();
    history->move(aside);
    camera.take(history, QStringLiteral("history"));

    // The clipboard is filled before the item runs, so the clip window has text to show.
    QApplication::clipboard()->setText(
        QStringLiteral("// scratch\nSetPulse(0.5);\nPlaySoundThing(sound, player, 1.0, -1, -1, 0);\n"));
    trigger(frame, "mnuEditRodazar");
    // Found as a child of the frame rather than through forms().
    auto* clip = frame->findChild<frmClip*>();
    clip->move(aside);
    camera.take(clip, QStringLiteral("clippy"));

    trigger(frame, "mnuToolsOptions");
    frmOptions* options = program.forms().loaded<frmOptions>();
    options->move(aside);
    // One picture per tab, named after the lower-cased tab text. A tab titled General gives
    // options-general-<suffix>.png.
    for (int tab = 0; tab < options->tabOptions->count(); ++tab) {
        options->tabOptions->setCurrentIndex(tab);
        camera.take(options, QStringLiteral("options-") + options->tabOptions->tabText(tab).toLower());
    }

    // A slip in the cog gives Check Cog something to list.
    CogDocument* cog = frame->activeDocument();
    // A zero-length selection at the first "SetPulse(" makes replaceSelection insert the misspelt
    // call in front of it, leaving the original in place.
    cog->text().select(int(cog->plainText().indexOf(QStringLiteral("SetPulse("))), 0);
    cog->text().replaceSelection(QStringLiteral("SetPulze(1); "));
    trigger(frame, "mnuToolsCheck");
    frmCheck* check = program.forms().tool<frmCheck>(frame);
    check->move(aside);
    camera.take(check, QStringLiteral("check"));

    trigger(frame, "mnuToolsOutline");
    frmOutline* outline = program.forms().tool<frmOutline>(frame);
    outline->move(aside);
    // The cog is read on a worker thread.
    QElapsedTimer reading;
    reading.start();
    // Waits up to 5 seconds for the outline to become current. After that the picture is taken
    // regardless.
    while (!outline->isCurrent() && reading.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    camera.take(outline, QStringLiteral("outline"));
    return 0;
}

int classicWindows(const QString& folder, const QString& suffix, const QString& cog)
{
    DialogPrompter prompter;
    DetachedLauncher launcher;
    Program program(prompter, launcher);
    Photographer camera(folder, suffix);
    const auto backdrop = showBackdrop();
    // Saving the Classic style before Main, and passing the cog path to it, starts the Classic
    // window with that cog open.
    program.settings().SaveMisc(Pref::ViewStyle.key, QStringLiteral("Classic"));
    MainWindow* classic = program.Main(cog).window;
    if (!classic)
        qFatal("the Classic window did not start");
    classic->setGeometry(0, 0, 640, 480);
    verifyWord(*classic, QStringLiteral("SetPulse"));
    camera.take(classic, QStringLiteral("classic"));

    trigger(classic, "mnuEditFind");
    FindWindow* find = program.forms().loadedFind();
    find->move(40, 40);
    // Filling the replace field makes the picture show the Find window's replace part in use.
    find->txtReplace->setText(QStringLiteral("SetTimer"));
    camera.take(find, QStringLiteral("find-classic"));
    return 0;
}

int usage()
{
    std::fprintf(stderr,
        "usage: mirlet_screenshots overview <file.png> <cog> <cog>\n"
        "       mirlet_screenshots frame <folder> <suffix> <cog> <cog>\n"
        "       mirlet_screenshots classic <folder> <suffix> <cog>\n");
    // Exit status 2 marks a wrong command line, apart from the 0 that each mode returns.
    return 2;
}

}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(SettingsStore::Application);
    // mid(1) drops the program name. value(0) does not fail on an empty list, so running with no
    // arguments falls through to usage. The counts checked below include the mode word: overview
    // and classic need four, frame needs five.
    const QStringList arguments = QApplication::arguments().mid(1);
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("overview") && arguments.size() == 4)
        return overview(arguments.at(1), arguments.at(2), arguments.at(3));
    if (mode == QLatin1String("frame") && arguments.size() == 5)
        return frameWindows(arguments.at(1), arguments.at(2), arguments.at(3), arguments.at(4));
    if (mode == QLatin1String("classic") && arguments.size() == 4)
        return classicWindows(arguments.at(1), arguments.at(2), arguments.at(3));
    return usage();
}
