// How soon mirlet-lsp publishes a cog's diagnostics once the typing pause is over: the server runs
// in process, is sent a change of the whole cog, and the time until its publishDiagnostics message
// is ready, less the pause it waits for on purpose, is the figure (median of the runs).
//   lsp_diagnostics <runs> <cog>...
#include "lsp/LanguageServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray message(const QString& method, const QJsonObject& params, int id = -1)
{
    QJsonObject object{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
    if (id >= 0)
        object.insert("id", id);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: lsp_diagnostics <runs> <cog>...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        const QString text = QString::fromLatin1(file.readAll());
        const QString uri = QStringLiteral("file:///bench.cog");
        lsp::LanguageServer server;
        QEventLoop loop;
        QObject::connect(&server, &lsp::LanguageServer::send, &loop, [&loop](const QByteArray& json) {
            if (json.contains("\"textDocument/publishDiagnostics\""))
                loop.quit();
        });
        server.receive(message(QStringLiteral("initialize"), QJsonObject(), 1));
        server.receive(message(QStringLiteral("textDocument/didOpen"),
            QJsonObject{{"textDocument", QJsonObject{{"uri", uri}, {"version", 1}, {"text", text}}}}));
        loop.exec();
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            const QByteArray change = message(QStringLiteral("textDocument/didChange"),
                QJsonObject{{"textDocument", QJsonObject{{"uri", uri}, {"version", run + 2}}},
                    {"contentChanges",
                        QJsonArray{QJsonObject{{"text", run % 2 ? text : text + QStringLiteral("\n")}}}}});
            QElapsedTimer clock;
            clock.start();
            server.receive(change);
            loop.exec();
            times.push_back(clock.nsecsElapsed() / 1e6 - lsp::LanguageServer::DiagnosticsDelayMs);
        }
        std::sort(times.begin(), times.end());
        std::printf("mirlet-lsp diagnostics of a %lld KB cog, after the %d ms pause: %.1f ms (report)\n",
            QFileInfo(file).size() / 1024, lsp::LanguageServer::DiagnosticsDelayMs, times[times.size() / 2]);
    }
    return 0;
}
