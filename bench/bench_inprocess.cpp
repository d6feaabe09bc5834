// The in-process figures of the benchmark suite: the editor's own commands on real windows,
// offscreen, each timed with QElapsedTimer after a warm-up, medians printed in the suite's
// format. The floors are small programs of Qt's own doing the same job.
//   bench_inprocess <runs> <1 MB cog> <8 MB cog>
//   bench_inprocess --first-show add|verbs      (one fresh-process figure, in ms)
//   bench_inprocess --typing <runs> <1 MB cog>   (ms per key; run with crash recovery on and off)
//   bench_inprocess --live-check <runs> <1 MB cog>  (a check's part on the program's thread, and
//                                                    typing once the cog's findings are shown)
//   bench_inprocess --find-in-files <runs> <folder>  (the window's search of a tree, and the
//                                                     longest the interface thread waited meanwhile)
#include "app/Program.h"
#include "check/CogChecker.h"
#include "check/CogLexer.h"
#include "check/CogOutline.h"
#include "core/CogFile.h"
#include "core/CogText.h"
#include "core/Preferences.h"
#include "core/Search.h"
#include "core/SettingsStore.h"
#include "editor/CogDocument.h"
#include "editor/CogRecovery.h"
#include "editor/CogTextEdit.h"
#include "services/ProcessLauncher.h"
#include "services/Prompter.h"
#include "toolwindows/FindWindow.h"
#include "toolwindows/frmAdd.h"
#include "toolwindows/frmCheck.h"
#include "toolwindows/frmFind.h"
#include "toolwindows/frmFindFiles.h"
#include "toolwindows/frmVerbs.h"
#include "windows/Forms.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Benchmarks never ask anything: every dialog is cancelled.
class NoDialogs : public Prompter {
public:
    Answer ask(QWidget*, const QString&, const QString&, Buttons, Icon) override { return Answer::Cancel; }
    std::optional<QString> inputText(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return {}; }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return {}; }
};

class NoStarts : public ProcessLauncher {
public:
    bool start(const QString&, const QStringList&, const QString&) override { return false; }
};

int runs = 9;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs setUp (untimed) and the timed job once to warm up, then runs times; the median in ms.
double timed(
    const std::function<void()>& setUp, const std::function<void()>& job, const std::function<void()>& tearDown = {})
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        setUp();
        QElapsedTimer clock;
        clock.start();
        job();
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        if (tearDown)
            tearDown();
        if (i > 0)
            times.push_back(elapsed);
    }
    return median(times);
}

int failures = 0;

void figure(const char* name, double ours, double floor, double target, const char* unit = "ms")
{
    const double ratio = floor > 0 ? ours / floor : 0;
    const bool met = ratio <= target;
    if (!met)
        ++failures;
    std::printf("%s: ours %.2f %s, floor %.2f %s, ratio %.3f (target %.2f) %s\n", name, ours, unit, floor, unit, ratio,
        target, met ? "met" : "MISSED");
}

void report(const char* name, double value, const char* unit)
{
    std::printf("%s: %.2f %s (report)\n", name, value, unit);
}

QString readText(const QString& path)
{
    const auto content = CogFile::read(path);
    return content ? withNewlines(content->utf8) : QString();
}

// The replace floor: one case-insensitive pass over the text building the new text, set into the
// box through one cursor edit.
QString floorReplaced(const QString& text, const QString& needle, const QString& replacement)
{
    const QString lowered = text.toLower();
    const QString loweredNeedle = needle.toLower();
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype at = lowered.indexOf(loweredNeedle); at >= 0;
         at = lowered.indexOf(loweredNeedle, at + needle.size())) {
        result.append(QStringView(text).mid(copied, at - copied));
        result.append(replacement);
        copied = at + needle.size();
    }
    result.append(QStringView(text).mid(copied));
    return result;
}

struct Session {
    NoDialogs prompter;
    NoStarts launcher;
    Program program{prompter, launcher};
    mdiMain* frame = nullptr;

    Session()
    {
        program.settings().SaveMisc(Pref::ViewStyle.key, QStringLiteral("MDI"));
        program.settings().SaveMisc(Pref::Caution.key, QStringLiteral("0"));
        frame = qobject_cast<mdiMain*>(program.Main(QString()).window);
        frame->resize(1000, 700);
    }

    frmCog* open(const QString& path)
    {
        QString file = path;
        frame->OpenFile(file);
        QCoreApplication::processEvents();
        return frame->activeCog();
    }

    void closeAll()
    {
        frame->mnuMDIPopupCloseAll_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FindWindow* find(const QString& search, const QString& replacement, bool fromStart)
    {
        FindWindow* window = program.forms().find<frmFind>(frame, *frame, program.finder());
        window->txtFind->setText(search);
        window->txtReplace->setText(replacement);
        (fromStart ? window->radFirstInCog : window->radNext)->setChecked(true);
        window->radAll->setChecked(true);
        return window;
    }
};

void replaceFigures(Session& session, const QString& cog1m)
{
    const QString search = QStringLiteral("sleep");
    const QString replacement = QStringLiteral("Wait");
    const QString text = readText(cog1m);

    const double ours = timed([&] { session.open(cog1m); },
        [&] { session.find(search, replacement, true)->cmdSearch_Click(); }, [&] { session.closeAll(); });

    QPlainTextEdit box;
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.resize(1000, 700);
    box.show();
    const double floor = timed([&] { box.setPlainText(text); },
        [&] {
            QTextCursor cursor(box.document());
            cursor.select(QTextCursor::Document);
            cursor.insertText(floorReplaced(box.document()->toRawText(), search, replacement));
        });
    figure("Replace All, 1 MB cog (the find window's command)", ours, floor, 1.2);

    // The literal reading: lower-case the whole text, then replace one match at a time in the box.
    const int sample = 500;
    const qsizetype matches = Search::occurrences(text, search, 0).size();
    box.setPlainText(text);
    QElapsedTimer clock;
    clock.start();
    qsizetype caret = 0;
    for (int i = 0; i < sample; ++i) {
        const QString lowered = box.document()->toPlainText().toLower();
        const qsizetype at = lowered.indexOf(search, caret);
        if (at < 0)
            break;
        QTextCursor cursor(box.document());
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + search.size()), QTextCursor::KeepAnchor);
        cursor.insertText(replacement);
        caret = at + replacement.size();
    }
    const double literal = double(clock.nsecsElapsed()) / 1e6 / sample * double(matches);
    std::printf("Replace All, the literal loop (%d matches timed, extrapolated to %lld): %.0f ms, %.0f times slower "
                "than ours (report)\n",
        sample, static_cast<long long>(matches), literal, literal / ours);
}

void saveAndFindFigures(Session& session, const QString& cog8m)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("8m.cog"));
    QFile::copy(cog8m, copy);

    session.open(copy);
    const double save =
        timed([] {}, [&] { session.frame->findChild<QAction*>(QStringLiteral("mnuFileSave"))->trigger(); });
    // The floor writes the same bytes into the same folder as safely: a new file, flushed to disk,
    // renamed over the old one.
    QFile original(cog8m);
    original.open(QIODevice::ReadOnly);
    const QByteArray bytes = original.readAll();
    const double write = timed([] {},
        [&] {
            QSaveFile file(folder.filePath(QStringLiteral("floor.cog")));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.commit();
        });
    figure("Save, 8 MB cog (against writing its bytes with QSaveFile)", save, write, 1.5);

    const QString text = readText(cog8m);
    const double pass = timed([] {}, [&] { floorReplaced(text, QStringLiteral("sleep"), QStringLiteral("Wait")); });
    CogTextEdit* box = session.frame->activeCog()->txtMain;
    const double find = timed([&] { box->select(0, 0); },
        [&] { session.find(QStringLiteral("findme"), QString(), false)->cmdSearch_Click(); });
    figure("Find Next to a match near the end of an 8 MB cog", find, pass, 1.0);
    session.closeAll();
}

void verifyFigure(Session& session, const QString& cog1m)
{
    frmCog* cog = session.open(cog1m);
    const int at = int(cog->document().plainText().indexOf(QStringLiteral("SetPulse")));
    cog->txtMain->select(at, 8);
    QAction* verify = session.frame->findChild<QAction*>(QStringLiteral("mnuToolsVerify"));
    const double thousand = timed([] {},
        [&] {
            for (int i = 0; i < 1000; ++i)
                verify->trigger();
        });
    // A thousand lookups in milliseconds are one lookup in microseconds.
    report("Verify of a selected verb", thousand, "us per lookup");
    session.closeAll();
}

// Typing into a cog window shown maximized, the caret in the middle of the text: each key is an
// edit, a re-colouring of the lines in view, a paint and the work that falls due before the next
// key. The median time of one key in ms.
double typingPerKey(frmCog* cog)
{
    cog->subWindow()->showMaximized();
    CogTextEdit* box = cog->txtMain;
    box->select(int(cog->document().plainText().size() / 2), 0);
    box->ensureCursorVisible();
    box->viewport()->repaint();
    const int keys = 200;
    const double typing = timed([] {},
        [&] {
            for (int i = 0; i < keys; ++i) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QCoreApplication::sendEvent(box, &press);
                box->viewport()->repaint();
                // What is due between two keys (the recovery writes and journal entries) is their cost too.
                QCoreApplication::processEvents();
            }
        });
    return typing / keys;
}

void languageFigures(Session& session, const QString& cog1m)
{
    const QString text = readText(cog1m);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const double lexing = timed([] {},
        [&] {
            int state = coglang::initialLexState;
            for (const QString& line : lines)
                state = coglang::lexCogLine(line, state).endState;
        });
    report("Colouring: reading every line of a 1 MB cog", lexing, "ms");
    const double checking = timed([] {}, [&] { coglang::checkCog(text); });
    report("Check Cog of a 1 MB cog", checking, "ms");

    // Typing in a 5 MB cog: each key is an edit, a re-colouring of the lines in view and a paint.
    QString five;
    while (five.size() < 5 * 1024 * 1024)
        five += text;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("5m.cog"));
    CogFile::write(path, withLineBreaks(five, LineBreak::CrLf));
    report("Typing in a 5 MB cog, per key (edit, colouring and paint)", typingPerKey(session.open(path)), "ms");
    session.closeAll();
}

// The Outline window's reading of a cog a pause after typing stops: the copy of the box's text it
// takes on the program's thread, and the reading on a worker thread, which typing never waits for.
void outlineFigures(Session& session, const QString& cog8m)
{
    frmCog* cog = session.open(cog8m);
    CogTextEdit* box = cog->txtMain;
    QByteArray copy;
    const double copying = timed([] {}, [&] { copy = box->boxText().toByteArray(); });
    report("Outline: copy of an 8 MB cog's text (program's thread)", copying, "ms");
    const double reading = timed([] {},
        [&] {
            const QString text = withNewlines(copy);
            coglang::CogOutline(text).items(text);
        });
    report("Outline: reading an 8 MB cog (worker thread)", reading, "ms");
    session.closeAll();
}

// One write of a 1 MB cog's recovery file: encoding, writing, fsync and the rename. It happens a
// pause after typing stops, so this is the longest the program can be busy when a key comes.
void recoveryWriteFigure(Session& session, const QString& cog1m)
{
    frmCog* cog = session.open(cog1m);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(cog->txtMain, &press);
    CogRecovery& recovery = session.program.recovery();
    if (!recovery.isOn()) {
        std::printf(
            "Recovery write of a 1 MB cog: crash recovery is off (%s)\n", qPrintable(recovery.folder().problem()));
        session.closeAll();
        return;
    }
    const double write = timed([] {}, [&] { recovery.writeNow(cog->document()); });
    report("Recovery write of a 1 MB cog (encode, write, fsync, rename)", write, "ms");
    session.closeAll();
}

// Typing in a 1 MB cog, per key (edit, colouring, paint and, with crash recovery on, restarting
// the recovery pause). bench/run.sh runs it with the recovery folder usable and unusable.
int typingFigure(const QString& cog1m)
{
    Session session;
    frmCog* cog = session.open(cog1m);
    const double perKey = typingPerKey(cog);
    std::printf("%.4f %s\n", perKey, session.program.recovery().isOn() ? "on" : "off");
    session.closeAll();
    return 0;
}

// What checking a 1 MB cog as it is typed costs the program's thread: the copy of the text when
// the pause ends, and placing, underlining and listing the findings when they come back (the
// check itself runs on a worker thread). Then typing once the findings are shown, each key moving
// those after it, without and with the Cog Check window open.
int liveCheckFigures(const QString& cog1m)
{
    Session session;
    frmCog* cog = session.open(cog1m);
    CogDocument& document = cog->document();
    const QString text = document.plainText();
    const int findings = int(coglang::checkCog(text).size());
    const double checking = timed([] {}, [&] { coglang::checkCog(text); });
    const double copying = timed([] {}, [&] { document.plainText(); });
    report("Live check of a 1 MB cog: the copy of its text when the pause ends (program's thread)", copying, "ms");
    const double placing = timed([] {}, [&] { document.checkNow(); }) - checking;
    std::printf("Live check of a 1 MB cog: its %d findings placed and underlined (program's thread): %.2f ms "
                "(report; the check itself, %.2f ms, runs on a worker thread)\n",
        findings, placing, checking);
    std::printf("Typing in a 1 MB cog with its %d findings underlined, per key: %.2f ms (report)\n", findings,
        typingPerKey(cog));
    frmCheck* list = session.program.forms().tool<frmCheck>(session.frame);
    session.frame->showToolWindow(list);
    list->showCog(document);
    const double listing = timed([] {}, [&] { document.checkNow(); }) - checking;
    std::printf("Live check of a 1 MB cog: its %d findings placed, underlined and listed in Cog Check (program's "
                "thread): %.2f ms (report)\n",
        findings, listing);
    std::printf("Typing in a 1 MB cog with its %d findings listed in Cog Check, per key: %.2f ms (report)\n", findings,
        typingPerKey(cog));
    list->close();
    session.closeAll();
    return 0;
}

// Notes the first paint of a window.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// The time from asking for a tool window to the end of its first paint, in a process that has not
// read the verb table yet.
int firstShow(const QString& which)
{
    Session session;
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    QWidget* window = which == QLatin1String("add")
        ? static_cast<QWidget*>(session.program.forms().tool<frmAdd>(session.frame))
        : static_cast<QWidget*>(session.program.forms().tool<frmVerbs>(session.frame));
    PaintWatch watch;
    window->installEventFilter(&watch);
    session.frame->showToolWindow(window);
    while (!watch.painted && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    std::printf("%.2f\n", double(clock.nsecsElapsed()) / 1e6);
    return 0;
}

// Find in Files in its window over a tree of cogs, from Find to the summary, and the longest time
// the interface thread went without turning its event loop meanwhile (a timer asks every
// millisecond).
int findInFilesFigure(const QString& folder)
{
    Session session;
    auto* window = session.program.forms().tool<frmFindFiles>(session.frame);
    session.frame->showToolWindow(window);
    window->txtFolder->setText(folder);
    window->chkSubfolders->setChecked(true);
    int cogs = 0;
    for (QDirIterator walk(folder, {QStringLiteral("*.cog")}, QDir::Files, QDirIterator::Subdirectories);
         walk.hasNext(); walk.next())
        ++cogs;
    for (const char* text : {"sleep", "nosuchname_42"}) {
        window->txtSearch->setText(QString::fromLatin1(text));
        std::vector<double> searches;
        std::vector<double> waits;
        for (int i = 0; i <= runs; ++i) {
            QElapsedTimer clock;
            QElapsedTimer sinceTurn;
            double longest = 0;
            QTimer turns;
            turns.setInterval(1);
            QObject::connect(&turns, &QTimer::timeout, [&] {
                longest = std::max(longest, double(sinceTurn.nsecsElapsed()) / 1e6);
                sinceTurn.restart();
            });
            clock.start();
            sinceTurn.start();
            turns.start();
            window->cmdFind->click();
            longest = std::max(longest, double(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
            while (window->searching())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (i > 0) {
                searches.push_back(double(clock.nsecsElapsed()) / 1e6);
                waits.push_back(longest);
            }
        }
        std::printf("Find in Files window, %d cogs in a tree, \"%s\": %.2f ms to the summary; the interface "
                    "thread waited at most %.2f ms at a time (report)\n",
            cogs, text, median(searches), median(waits));
    }
    return 0;
}

}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--first-show")
        return firstShow(QString::fromLatin1(argv[2]));
    if (argc == 4 && QByteArray(argv[1]) == "--typing") {
        runs = std::max(1, std::atoi(argv[2]));
        return typingFigure(QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 4 && QByteArray(argv[1]) == "--live-check") {
        runs = std::max(1, std::atoi(argv[2]));
        return liveCheckFigures(QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 4 && QByteArray(argv[1]) == "--find-in-files") {
        runs = std::max(1, std::atoi(argv[2]));
        return findInFilesFigure(QString::fromLocal8Bit(argv[3]));
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_inprocess <runs> <1 MB cog> <8 MB cog>\n");
        return 2;
    }
    runs = std::max(1, std::atoi(argv[1]));
    const QString cog1m = QString::fromLocal8Bit(argv[2]);
    const QString cog8m = QString::fromLocal8Bit(argv[3]);

    Session session;
    replaceFigures(session, cog1m);
    saveAndFindFigures(session, cog8m);
    verifyFigure(session, cog1m);
    languageFigures(session, cog1m);
    outlineFigures(session, cog8m);
    recoveryWriteFigure(session, cog1m);
    return failures == 0 ? 0 : 1;
}
