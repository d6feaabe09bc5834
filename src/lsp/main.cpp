#include "lsp/LanguageServer.h"
#include "lsp/MessageFraming.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>
#include <unistd.h>

// mirlet-lsp: the cog language server on standard input and output.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirlet-lsp"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MIRLET_VERSION));
    if (app.arguments().contains(QStringLiteral("--version"))) {
        std::printf("mirlet-lsp %s\n", MIRLET_VERSION);
        return 0;
    }

    // An editor that goes away while an answer is written must not take the server down with a
    // signal: the write fails and the closed input ends the server in order.
    std::signal(SIGPIPE, SIG_IGN);

    lsp::LanguageServer server;
    lsp::FrameReader reader;
    QObject::connect(&server, &lsp::LanguageServer::send, [](const QByteArray& json) {
        const QByteArray bytes = lsp::frame(json);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    });
    QObject::connect(
        &server, &lsp::LanguageServer::exitRequested, &app, [](int status) { QCoreApplication::exit(status); });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        static QByteArray chunk(1 << 20, Qt::Uninitialized);
        const ssize_t count = ::read(STDIN_FILENO, chunk.data(), size_t(chunk.size()));
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (count <= 0) {
            input.setEnabled(false);
            server.receiveEndOfInput();
            return;
        }
        try {
            reader.append(QByteArray(chunk.constData(), int(count)));
            while (const std::optional<lsp::Frame> frame = reader.next()) {
                if (frame->droppedLength > 0)
                    server.receiveTooLargeFrame(frame->droppedLength, lsp::LargestBody);
                else if (frame->malformed)
                    server.receiveBrokenFrame();
                else
                    server.receive(frame->body);
            }
        } catch (const std::bad_alloc&) {
            // The message that was arriving is lost; the reader finds the next one's header.
            reader = lsp::FrameReader();
            server.receiveBrokenFrame();
        }
    });
    return app.exec();
}
