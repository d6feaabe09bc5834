/*
 * Runs the language server executable as a child process and speaks the Language Server Protocol
 * to it over its standard input and output. Small helpers build the JSON pieces requests need, and
 * framed puts each message behind a Content-Length header. Client writes requests and
 * notifications, while readMore splits the server's output into messages kept in messages_.
 * waitFor takes the first kept message a predicate accepts; the others stay for later waits.
 * Everything sits in an unnamed namespace, so each test file that includes it gets its own copy.
 */
#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>

// The editor's side of a conversation with mirlet-lsp run as a separate process, as editors run it.
namespace {

// Default document URI for every helper that takes one.
const QString Uri = QStringLiteral("file:///level/test.cog");

// Lines and characters count from 0, as the protocol has them.
inline QJsonObject position(int line, int character)
{
    return QJsonObject{{"line", line}, {"character", character}};
}

inline QJsonObject at(int line, int character, const QString& uri = Uri)
{
    return QJsonObject{{"textDocument", QJsonObject{{"uri", uri}}}, {"position", position(line, character)}};
}

inline QByteArray framed(const QByteArray& body)
{
    // The length is the body's size in bytes; the compact JSON from toJson is UTF-8.
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

inline QByteArray framed(const QJsonObject& message)
{
    return framed(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

inline QStringList labelsOf(const QJsonArray& items)
{
    QStringList labels;
    for (const QJsonValue& item : items)
        labels.append(item.toObject().value("label").toString());
    return labels;
}

// A range within one line, from the start character to the end character.
inline QJsonObject range(int line, int start, int end)
{
    return QJsonObject{{"start", position(line, start)}, {"end", position(line, end)}};
}

// The editor's side of the conversation: frames messages, reads the server's frames back.
class Client {
public:
    Client()
    {
        // The path comes from the MIRLET_LSP_EXECUTABLE macro; the constructor only waits for the
        // process to start.
        process_.setProgram(QStringLiteral(MIRLET_LSP_EXECUTABLE));
        process_.start();
        process_.waitForStarted();
    }
    ~Client()
    {
        // Kills a server still running so no process outlives the test, then waits for it to end.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    void write(const QByteArray& bytes) { process_.write(bytes); }
    void notify(const QString& method, const QJsonObject& params)
    {
        write(framed(QJsonObject{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}));
    }
    int sendRequest(const QString& method, const QJsonValue& params = QJsonObject())
    {
        // Ids start at 1 and rise by one per request, so each response can be matched to its
        // request.
        const int id = ++lastId_;
        write(framed(QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}));
        return id;
    }
    // The whole response to the request.
    QJsonObject response(int id, int timeoutMs = 20000)
    {
        return waitFor(
            [id](const QJsonObject& message) {
                // A message with a method is a request or notification from the server even if it
                // carries the same id, so only a message without one counts as the response.
                return message.value("id").toInt(-1) == id && !message.contains("method");
            },
            timeoutMs);
    }
    QJsonValue request(const QString& method, const QJsonValue& params = QJsonObject())
    {
        // On an error or a timeout the result is undefined, which converts to empty objects and
        // arrays.
        return response(sendRequest(method, params)).value("result");
    }
    QJsonObject diagnostics(int version = -1, int timeoutMs = 20000)
    {
        return waitFor(
            [version](const QJsonObject& message) {
                // A negative version accepts any publish; otherwise only the publish for that
                // document version is taken.
                return message.value("method").toString() == QLatin1String("textDocument/publishDiagnostics")
                    && (version < 0 || message.value("params").toObject().value("version").toInt() == version);
            },
            timeoutMs)
            .value("params")
            .toObject();
    }
    void initialize(const QJsonObject& options = QJsonObject(), const QJsonObject& capabilities = QJsonObject())
    {
        // Waits for the initialize response before sending initialized, as the protocol requires.
        request(QStringLiteral("initialize"),
            QJsonObject{
                {"processId", QJsonValue::Null}, {"capabilities", capabilities}, {"initializationOptions", options}});
        notify(QStringLiteral("initialized"), QJsonObject());
    }
    void open(const QString& text, const QString& uri = Uri)
    {
        // Opens at version 1, the number that diagnostics(1) and versioned edits are matched
        // against.
        notify(QStringLiteral("textDocument/didOpen"),
            QJsonObject{
                {"textDocument", QJsonObject{{"uri", uri}, {"languageId", "cog"}, {"version", 1}, {"text", text}}}});
    }
    void change(int version, const QJsonArray& changes, const QString& uri = Uri)
    {
        notify(QStringLiteral("textDocument/didChange"),
            QJsonObject{
                {"textDocument", QJsonObject{{"uri", uri}, {"version", version}}}, {"contentChanges", changes}});
    }
    int finish(int timeoutMs = 10000)
    {
        if (!process_.waitForFinished(timeoutMs))
            return -2;
        // -2 when the server has not ended in time, -1 when it crashed, otherwise its exit code.
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    // Closes the server's standard input so that it sees the end of its input.
    void closeInput() { process_.closeWriteChannel(); }
    // Messages read so far and not yet taken by a wait.
    const QList<QJsonObject>& unread() const { return messages_; }

private:
    template <typename Match>
    QJsonObject waitFor(Match match, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            // Messages already read are searched first, in arrival order; the match is removed so
            // later waits skip it.
            for (int i = 0; i < messages_.size(); ++i) {
                if (match(messages_.at(i)))
                    return messages_.takeAt(i);
            }
            // Waits only for the time left; an empty object means no match in time or no more
            // output.
            if (clock.elapsed() > timeoutMs || !readMore(timeoutMs - int(clock.elapsed())))
                return QJsonObject();
        }
    }
    bool readMore(int timeoutMs)
    {
        // At least 1 ms, so a spent budget never becomes -1, which waitForReadyRead takes as
        // waiting without limit.
        if (!process_.waitForReadyRead(std::max(timeoutMs, 1)))
            return false;
        buffer_ += process_.readAllStandardOutput();
        for (;;) {
            // Output can hold part of a frame or several frames, so whole frames are taken from
            // the buffer until only a partial one is left.
            const int headerEnd = int(buffer_.indexOf("\r\n\r\n"));
            if (headerEnd < 0)
                break;
            const QByteArray header = buffer_.left(headerEnd);
            // The length is read after the first colon of the header: "Content-Length: 42" gives
            // 42.
            const int length = header.mid(header.indexOf(':') + 1).trimmed().toInt();
            // The body is not all here yet, so the bytes stay in the buffer until more arrive.
            if (buffer_.size() < headerEnd + 4 + length)
                break;
            messages_.append(QJsonDocument::fromJson(buffer_.mid(headerEnd + 4, length)).object());
            // Drops header, blank line and body; the next frame starts there.
            buffer_.remove(0, headerEnd + 4 + length);
        }
        return true;
    }

    QProcess process_;
    // Bytes read from the server that do not yet make a whole frame.
    QByteArray buffer_;
    QList<QJsonObject> messages_;
    int lastId_ = 0;
};

}
