/*
 * Implements the test desktop. The constructor checks that every needed X tool is on the path,
 * starts Xvfb and reads the display number it picks, then starts openbox on that display and waits
 * until the root window names a window manager. Every query and input method goes through tool(),
 * which runs one short-lived X program with environment() so that it targets this display. Setup
 * problems are kept in failure_ rather than thrown, so callers check failure() before anything
 * else. The destructor stops the window manager before the server.
 */
#include "Desktop.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

namespace {

// Each is looked up before anything starts; the first one missing makes start() give up with its
// name in failure_.
const QStringList Tools = {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"),
    QStringLiteral("xprop"), QStringLiteral("xwininfo"), QStringLiteral("import")};

// Asks the process to end first and kills it only after 5 s; a process that is not running returns
// at once.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Picks every hex (0x...) or decimal number out of a tool's output; base 0 in toULongLong reads
// both forms. Zero and unparsable numbers are dropped, so a 0 never counts as a window. E.g.
// "window id # 0x400006, 0x400019" gives 0x400006 and 0x400019.
QList<qulonglong> windowIds(const QByteArray& text)
{
    QList<qulonglong> ids;
    static const QRegularExpression number(QStringLiteral("0x[0-9a-fA-F]+|\\b[0-9]+\\b"));
    auto matches = number.globalMatch(QString::fromLatin1(text));
    while (matches.hasNext()) {
        bool ok = false;
        const qulonglong id = matches.next().captured().toULongLong(&ok, 0);
        if (ok && id != 0)
            ids.append(id);
    }
    return ids;
}

}

// Never throws when a tool is missing or a start fails; failure() tells afterwards.
Desktop::Desktop()
{
    start();
}

// The window manager goes first, while its display is still there.
Desktop::~Desktop()
{
    stop(windowManager_);
    stop(server_);
}

void Desktop::start()
{
    for (const QString& tool : Tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            failure_ = QStringLiteral("%1 is not installed: ./test.sh installs what the desktop tests need").arg(tool);
            return;
        }
    }
    // Xvfb picks a free display number itself and writes it to the given descriptor.
    server_.setProgram(QStringLiteral("Xvfb"));
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start();
    // Reads until Xvfb has written a whole line with the display number, for at most 15 s, and
    // stops early if Xvfb exits.
    QDeadlineTimer deadline(15000);
    QByteArray number;
    while (!number.endsWith('\n') && !deadline.hasExpired() && server_.state() != QProcess::NotRunning) {
        server_.waitForReadyRead(200);
        number += server_.readAllStandardOutput();
    }
    // No line break means a timeout or an exited server; its standard error says why.
    if (!number.endsWith('\n')) {
        failure_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    // E.g. the output "99\n" gives the display ":99".
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    windowManager_.setProgram(QStringLiteral("openbox"));
    windowManager_.setArguments({QStringLiteral("--sm-disable")});
    // display_ must be set before this line, as environment() copies it into DISPLAY.
    windowManager_.setProcessEnvironment(environment());
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // openbox's standard output is discarded, so none of it is buffered unread; its errors go to
    // the test's own standard error.
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.start();
    if (!waitForWindowManager())
        failure_ = QStringLiteral("openbox did not take the display %1").arg(display_);
}

// Polls every 100 ms for up to 15 s until xprop finds _NET_SUPPORTING_WM_CHECK on the root window,
// which xprop prints with "window id" once a window manager has set it.
bool Desktop::waitForWindowManager() const
{
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains("window id"))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// The test's own environment, with DISPLAY pointed at this server, Qt held to its xcb platform and
// WAYLAND_DISPLAY removed, so the started programs use this X display.
QProcessEnvironment Desktop::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

// Blocks for up to 20 s. A tool that hangs is killed and, like one with a non-zero exit code,
// yields an empty array, so callers cannot tell a failure from empty output.
QByteArray Desktop::tool(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return QByteArray();
    }
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// With --all, xdotool keeps only windows that meet every condition at once: visible, of this pid
// and with a matching name.
QList<qulonglong> Desktop::windowsNamed(qint64 pid, const QString& pattern) const
{
    return windowIds(tool(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
            QString::number(pid), QStringLiteral("--name"), pattern}));
}

// Polls every 100 ms and returns the last id xdotool lists; 0 when the deadline passes first.
qulonglong Desktop::waitForWindow(qint64 pid, const QString& pattern, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QList<qulonglong> found = windowsNamed(pid, pattern);
        if (!found.isEmpty())
            return found.last();
        QThread::msleep(100);
    }
    return 0;
}

QString Desktop::title(qulonglong window) const
{
    return QString::fromUtf8(
        tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)}))
        .trimmed();
}

QRect Desktop::geometry(qulonglong window) const
{
    // xwininfo, as xdotool's geometry counts the window manager's frame twice.
    const QString info =
        QString::fromLatin1(tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}));
    // Reads one "Name: number" line of xwininfo's output; a missing line gives 0, so a failed
    // xwininfo gives an empty rectangle at 0,0.
    auto value = [&info](const char* name) {
        const QRegularExpression line(
            QStringLiteral("^\\s*%1:\\s*(-?\\d+)$").arg(QLatin1String(name)), QRegularExpression::MultilineOption);
        return line.match(info).captured(1).toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

QString Desktop::property(qulonglong window, const QString& name) const
{
    // Numbers for every property, the icon's pixels too (xprop would draw them), and no more
    // than the first few.
    const QString text = QString::fromUtf8(tool(QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(window), QStringLiteral("-len"), QStringLiteral("64"),
            QStringLiteral("-f"), QStringLiteral("_NET_WM_ICON"), QStringLiteral("32c"), name}));
    // "NAME(TYPE) = value", or "NAME(TYPE): value" for a window id.
    const QRegularExpression line(
        QStringLiteral("^%1\\(\\w+\\)\\s*[=:]\\s*(.*)$").arg(QRegularExpression::escape(name)),
        QRegularExpression::DotMatchesEverythingOption);
    // No matching line, as when the window lacks the property or xprop failed, gives an empty
    // string.
    return line.match(text).captured(1).trimmed();
}

QList<qulonglong> Desktop::stacking() const
{
    const QByteArray text =
        tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400006, 0x400019"
    const int ids = text.indexOf('#');
    // Everything up to '#' is skipped; without a '#' (no list, or xprop failed) the list is empty.
    return ids < 0 ? QList<qulonglong>() : windowIds(text.mid(ids + 1));
}

void Desktop::activate(qulonglong window) const
{
    // --sync makes xdotool wait until the window is active; settle() then gives the program time
    // to react.
    tool(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    settle();
}

void Desktop::key(const QString& keys) const
{
    // --clearmodifiers releases modifiers held at the time, so they do not combine with the keys
    // sent.
    tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    settle();
}

void Desktop::type(const QString& text) const
{
    // A 20 ms delay between typed characters.
    tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    settle();
}

void Desktop::click(const QPoint& screenPosition, int button) const
{
    // button uses X's numbering: 1 is the left button, 3 the right, 4 and 5 the wheel.
    tool(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(screenPosition.x()), QString::number(screenPosition.y()),
            QStringLiteral("click"), QString::number(button)});
    settle();
}

QImage Desktop::screenshot() const
{
    // import writes the root window as PNG to standard output; a failed run gives an empty array
    // and so a null image.
    return QImage::fromData(
        tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}),
        "PNG");
}

void Desktop::settle(int ms)
{
    // qWait keeps processing the test's own events while it waits, unlike a plain sleep.
    QTest::qWait(ms);
}
