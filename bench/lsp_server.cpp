// mirlet-lsp run as editors run it, a separate process on a pipe, under the loads of a big cog:
//   lsp_server edits <mirlet-lsp> <cog> <count>   one-character edits typed in the middle of the cog, each
//                                                 its own didChange; the time until the server has taken
//                                                 them all and published the last text's diagnostics
//   lsp_server memory <mirlet-lsp> <cog>          the server's peak resident set with the cog open and
//                                                 checked, per byte of the cog (an idle server's set
//                                                 taken off)
//   lsp_server wait <mirlet-lsp> <small> <big>    how long a hover on a small open cog waits while a big
//                                                 cog is opened, then while it is changed
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// Drives a language server as a child process over its standard input and output, framing each
// JSON-RPC message with a Content-Length header. Server starts the process and completes the
// initialize handshake, then writes requests and notifications without waiting. waitFor splits the
// child's output into queued messages and consumes them in order until one matches, recording each
// taken message so that takeSeen can tell what arrived before the match. The edits, memory and
// wait modes each build their traffic from these pieces, and main picks one from the arguments.
class Server {
public:
    // The initialize request blocks until its reply arrives, so the initialized notification is
    // written only after the handshake has been answered.
    explicit Server(const QString& program)
    {
        process_.setProgram(program);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        process_.waitForStarted();
        request(QStringLiteral("initialize"), QJsonObject{{"capabilities", QJsonObject()}});
        notify(QStringLiteral("initialized"), QJsonObject());
    }
    // Closing the write channel ends the server's input; it gets 10 s to exit before being killed,
    // and the last wait reaps it either way.
    ~Server()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished();
    }

    void notify(const QString& method, const QJsonObject& params) { write(notification(method, params)); }
    static QByteArray notification(const QString& method, const QJsonObject& params)
    {
        return framed(QJsonObject{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
    }
    void write(const QByteArray& frame) { process_.write(frame); }
    // Ids start at 1 and grow by one per request; the reply is not awaited here, so callers can
    // write more before reading.
    int sendRequest(const QString& method, const QJsonObject& params)
    {
        write(framed(QJsonObject{{"jsonrpc", "2.0"}, {"id", ++lastId_}, {"method", method}, {"params", params}}));
        return lastId_;
    }
    QJsonObject request(const QString& method, const QJsonObject& params)
    {
        const int id = sendRequest(method, params);
        // A message without a numeric id yields -1, which no id handed out here can equal.
        return waitFor([id](const QJsonObject& message) { return message.value("id").toInt(-1) == id; });
    }
    void open(const QString& uri, const QString& text) { write(opening(uri, text)); }
    static QByteArray opening(const QString& uri, const QString& text)
    {
        return notification(QStringLiteral("textDocument/didOpen"),
            QJsonObject{
                {"textDocument", QJsonObject{{"uri", uri}, {"languageId", "cog"}, {"version", 1}, {"text", text}}}});
    }
    void change(const QString& uri, int version, const QJsonObject& change) { write(changing(uri, version, change)); }
    static QByteArray changing(const QString& uri, int version, const QJsonObject& change)
    {
        return notification(QStringLiteral("textDocument/didChange"),
            QJsonObject{{"textDocument", QJsonObject{{"uri", uri}, {"version", version}}},
                {"contentChanges", QJsonArray{change}}});
    }
    // Only the publication for this exact version matches; diagnostics for earlier versions of the
    // same document are consumed and dropped on the way.
    QJsonObject diagnostics(const QString& uri, int version)
    {
        return waitFor([&](const QJsonObject& message) {
            const QJsonObject params = message.value("params").toObject();
            return message.value("method").toString() == QLatin1String("textDocument/publishDiagnostics")
                && params.value("uri").toString() == uri && params.value("version").toInt() == version;
        });
    }
    // Every message up to the one that matches is read and dropped, in order.
    QJsonObject waitFor(const std::function<bool(const QJsonObject&)>& match)
    {
        // Queued messages are tried before blocking for more output; if nothing arrives for 600 s
        // an empty object is returned.
        for (;;) {
            while (!messages_.isEmpty()) {
                const QJsonObject message = messages_.takeFirst();
                // Matched or not, each message taken is recorded, so takeSeen also holds the match
                // itself.
                seen_.append(message);
                if (match(message))
                    return message;
            }
            if (!process_.waitForReadyRead(600000))
                return QJsonObject();
            read();
        }
    }
    // The messages read before the last match, in the order they came.
    QList<QJsonObject> takeSeen() { return std::exchange(seen_, {}); }
    // A line of /proc/<pid>/status such as VmHWM, in bytes.
    qint64 status(const char* field) const
    {
        QFile file(QStringLiteral("/proc/%1/status").arg(process_.processId()));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // /proc reports these fields in kB, for example "VmHWM:   51200 kB" gives 51200 * 1024 =
        // 52428800; -1 means the file could not be opened or the field is absent.
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return -1;
    }
    // The processor time the server has used, all its threads.
    double cpuSeconds() const
    {
        QFile file(QStringLiteral("/proc/%1/stat").arg(process_.processId()));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // The fields after the command's name in parentheses; user and system time are the 12th and 13th.
        const QByteArray stat = file.readAll();
        // The last ')' is searched for because the command name may contain one; skipping ") "
        // makes index 0 the state field, so 11 and 12 are user and system time in clock ticks.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    // The length is the byte size of the compact UTF-8 body, as the header requires.
    static QByteArray framed(const QJsonObject& message)
    {
        const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
        return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

private:
    // Everything available is appended and as many complete frames as possible are parsed; a
    // partial header or body stays in buffer_ until the next read.
    void read()
    {
        buffer_ += process_.readAllStandardOutput();
        for (;;) {
            const int headerEnd = int(buffer_.indexOf("\r\n\r\n"));
            if (headerEnd < 0)
                return;
            const QByteArray header = buffer_.left(headerEnd);
            // The length is taken after the first ':' of the header, so only a single
            // Content-Length field is handled.
            const int length = header.mid(header.indexOf(':') + 1).trimmed().toInt();
            if (buffer_.size() < headerEnd + 4 + length)
                return;
            messages_.append(QJsonDocument::fromJson(buffer_.mid(headerEnd + 4, length)).object());
            // Dropping exactly one frame's bytes leaves any following frame at the start of the
            // buffer for the next pass.
            buffer_.remove(0, headerEnd + 4 + length);
        }
    }

    QProcess process_;
    QByteArray buffer_;
    QList<QJsonObject> messages_;
    QList<QJsonObject> seen_;
    int lastId_ = 0;
};

QString readCog(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    // Latin-1 maps each byte to one character, so text.size() equals the file's byte count, which
    // the KB and per-byte figures rely on.
    return QString::fromLatin1(file.readAll());
}

QJsonObject position(int line, int character)
{
    return QJsonObject{{"line", line}, {"character", character}};
}

int lineCount(const QString& text)
{
    // Only '\n' is counted, so CR LF ends count once: "a\r\nb" gives 2 lines.
    return int(text.count(QLatin1Char('\n'))) + 1;
}

int edits(const QString& program, const QString& text, int count)
{
    const QString uri = QStringLiteral("file:///bench/edits.cog");
    Server server(program);
    server.open(uri, text);
    // Waiting for version 1's diagnostics keeps the initial check out of the timed part.
    server.diagnostics(uri, 1);
    const int line = lineCount(text) / 2;
    const double cpuBefore = server.cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        // Edit i inserts "x" at character i of the middle line, just after the i earlier inserts;
        // versions run 2 to count + 1, so with count 3 the last diagnostics awaited are version 4.
        const QJsonObject at = position(line, i);
        server.change(uri, i + 2, QJsonObject{{"range", QJsonObject{{"start", at}, {"end", at}}}, {"text", "x"}});
    }
    const QJsonObject last = server.diagnostics(uri, count + 1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double cpu = server.cpuSeconds() - cpuBefore;
    const int findings = int(last.value("params").toObject().value("diagnostics").toArray().size());
    std::printf("mirlet-lsp: %d one-character edits in the middle of a %lld KB cog, until the last text's %d "
                "diagnostics are out: %.2f s (%.0f edits/s); the server's processor time %.2f s\n",
        count, qint64(text.size()) / 1024, findings, seconds, count / seconds, cpu);
    return 0;
}

int memory(const QString& program, const QString& text)
{
    const QString uri = QStringLiteral("file:///bench/memory.cog");
    qint64 idle = 0;
    {
        Server server(program);
        idle = server.status("VmRSS");
    }
    Server server(program);
    server.open(uri, text);
    QElapsedTimer clock;
    clock.start();
    server.diagnostics(uri, 1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    // A request on the cog as well, so that what the features build is counted.
    server.request(
        QStringLiteral("textDocument/documentSymbol"), QJsonObject{{"textDocument", QJsonObject{{"uri", uri}}}});
    // VmHWM is the peak since the process started, so it covers the check and the symbol request;
    // the per-byte figure is (peak - idle) / text.size().
    const qint64 peak = server.status("VmHWM");
    const qint64 resident = server.status("VmRSS");
    std::printf("mirlet-lsp with a %lld KB cog open: diagnostics after %.2f s; peak resident set %.1f MB, %.1f bytes "
                "per byte of the cog (idle server %.1f MB taken off); resident afterwards %.1f MB\n",
        qint64(text.size()) / 1024, seconds, peak / 1e6, double(peak - idle) / double(text.size()), idle / 1e6,
        resident / 1e6);
    return 0;
}

int wait(const QString& program, const QString& small, const QString& big)
{
    const QString smallUri = QStringLiteral("file:///bench/small.cog");
    const QString bigUri = QStringLiteral("file:///bench/big.cog");
    Server server(program);
    server.open(smallUri, small);
    server.diagnostics(smallUri, 1);
    const QJsonObject hover{{"textDocument", QJsonObject{{"uri", smallUri}}}, {"position", position(0, 0)}};
    // The big cog's message is made before the clock starts: the time is the server's.
    const auto measure = [&](const char* what, int bigVersion, const QByteArray& load) {
        // Earlier messages are discarded so only this measurement's traffic is inspected below.
        server.takeSeen();
        QElapsedTimer clock;
        clock.start();
        // The hover is written right after the load, so the server receives it behind the big
        // cog's message.
        server.write(load);
        const int id = server.sendRequest(QStringLiteral("textDocument/hover"), hover);
        server.waitFor([id](const QJsonObject& message) { return message.value("id").toInt(-1) == id; });
        const double answered = clock.nsecsElapsed() / 1e6;
        bool diagnosticsFirst = false;
        // Any message taken before the hover's reply whose params name the big cog's URI counts as
        // the big cog's diagnostics having come first.
        for (const QJsonObject& message : server.takeSeen())
            diagnosticsFirst = diagnosticsFirst || message.value("params").toObject().value("uri").toString() == bigUri;
        // The big cog's completion time is read on the same clock, after the hover's reply.
        server.diagnostics(bigUri, bigVersion);
        server.takeSeen();
        const double checked = clock.nsecsElapsed() / 1e6;
        std::printf("mirlet-lsp: a hover on a small cog while a %lld KB cog is %s: answered after %.0f ms (%s the big "
                    "cog's diagnostics, which came after %.0f ms)\n",
            qint64(big.size()) / 1024, what, answered, diagnosticsFirst ? "after" : "before", checked);
    };
    measure("opened", 1, Server::opening(bigUri, big));
    // The middle line of the big cog at column 0, reused for the changes of versions 2 and 3.
    const QJsonObject at = position(lineCount(big) / 2, 0);
    measure("changed", 2,
        Server::changing(bigUri, 2, QJsonObject{{"range", QJsonObject{{"start", at}, {"end", at}}}, {"text", "x"}}));
    // A request about the big cog itself first, then the small cog's.
    const QJsonObject bigHover{
        {"textDocument", QJsonObject{{"uri", bigUri}}}, {"position", position(lineCount(big) / 2, 2)}};
    // The id 1 << 30 lies far above the ids sendRequest hands out, so its reply never matches the
    // small cog's hover and is just consumed; the hover and the change go out in a single write,
    // hover first.
    measure("asked about (a hover on it sent first)", 3,
        Server::framed(
            QJsonObject{{"jsonrpc", "2.0"}, {"id", 1 << 30}, {"method", "textDocument/hover"}, {"params", bigHover}})
            + Server::changing(
                bigUri, 3, QJsonObject{{"range", QJsonObject{{"start", at}, {"end", at}}}, {"text", "x"}}));
    return 0;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Without a mode argument the empty mode matches nothing and the usage text is printed; each
    // mode also needs its exact argument count.
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "edits" && argc == 5)
        return edits(QString::fromLocal8Bit(argv[2]), readCog(argv[3]), std::atoi(argv[4]));
    if (mode == "memory" && argc == 4)
        return memory(QString::fromLocal8Bit(argv[2]), readCog(argv[3]));
    if (mode == "wait" && argc == 5)
        return wait(QString::fromLocal8Bit(argv[2]), readCog(argv[3]), readCog(argv[4]));
    std::fprintf(stderr,
        "usage: lsp_server edits <mirlet-lsp> <cog> <count>\n"
        "       lsp_server memory <mirlet-lsp> <cog>\n"
        "       lsp_server wait <mirlet-lsp> <small cog> <big cog>\n");
    return 2;
}
