#include "Desktop.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

namespace {

const QStringList Tools = {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"),
                           QStringLiteral("xprop"), QStringLiteral("import")};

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

Desktop::Desktop()
{
    start();
}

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
                          QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start();
    QDeadlineTimer deadline(15000);
    QByteArray number;
    while (!number.endsWith('\n') && !deadline.hasExpired() && server_.state() != QProcess::NotRunning) {
        server_.waitForReadyRead(200);
        number += server_.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        failure_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    windowManager_.setProgram(QStringLiteral("openbox"));
    windowManager_.setArguments({QStringLiteral("--sm-disable")});
    windowManager_.setProcessEnvironment(environment());
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.start();
    if (!waitForWindowManager())
        failure_ = QStringLiteral("openbox did not take the display %1").arg(display_);
}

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

QProcessEnvironment Desktop::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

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

QList<qulonglong> Desktop::windowsNamed(qint64 pid, const QString& pattern) const
{
    return windowIds(tool(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), pattern}));
}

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
    const QString shell = QString::fromLatin1(tool(
        QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)}));
    auto value = [&shell](const char* name) {
        const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                      QRegularExpression::MultilineOption);
        return line.match(shell).captured(1).toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

QRect Desktop::frameGeometry(qulonglong window) const
{
    const QRect inside = geometry(window);
    const QStringList extents = property(window, QStringLiteral("_NET_FRAME_EXTENTS")).split(QLatin1Char(','));
    if (extents.size() != 4)
        return inside;
    return inside.adjusted(-extents.at(0).trimmed().toInt(), -extents.at(2).trimmed().toInt(),
                           extents.at(1).trimmed().toInt(), extents.at(3).trimmed().toInt());
}

QString Desktop::property(qulonglong window, const QString& name) const
{
    const QString text = QString::fromUtf8(
        tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("-notype"),
                                       QStringLiteral("-len"), QStringLiteral("64"), name}));
    const int equals = text.indexOf(QLatin1Char('='));
    if (!text.startsWith(name) || equals < 0)
        return QString();
    return text.mid(equals + 1).trimmed();
}

QList<qulonglong> Desktop::stacking() const
{
    const QByteArray text =
        tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    const int equals = text.indexOf('=');
    return equals < 0 ? QList<qulonglong>() : windowIds(text.mid(equals + 1));
}

qulonglong Desktop::activeWindow() const
{
    return tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed().toULongLong();
}

void Desktop::activate(qulonglong window) const
{
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    settle();
}

void Desktop::key(const QString& keys) const
{
    tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    settle();
}

void Desktop::type(const QString& text) const
{
    tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    settle();
}

void Desktop::click(const QPoint& screenPosition, int button) const
{
    tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPosition.x()),
                                     QString::number(screenPosition.y()), QStringLiteral("click"),
                                     QString::number(button)});
    settle();
}

QImage Desktop::screenshot() const
{
    return QImage::fromData(tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                           QStringLiteral("png:-")}),
                            "PNG");
}

void Desktop::settle(int ms)
{
    QTest::qWait(ms);
}
