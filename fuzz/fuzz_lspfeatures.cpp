// The language server's answers about any text: no crash, and what the protocol demands of each
// answer. Semantic tokens decode to single-line tokens inside their lines, in order; folds lie
// inside the text; each selection range contains the one before it; hints, highlights and the
// other answers about a few places of the text are made without a fault.
#include "CogInput.h"
#include "FuzzCheck.h"

#include "lsp/ClientCapabilities.h"
#include "lsp/CodeActions.h"
#include "lsp/CogFeatures.h"
#include "lsp/Completion.h"
#include "lsp/DocumentHighlights.h"
#include "lsp/FoldingRanges.h"
#include "lsp/InlayHints.h"
#include "lsp/ProtocolError.h"
#include "lsp/SelectionRanges.h"
#include "lsp/SemanticTokens.h"
#include "lsp/TextDocument.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString Uri = QStringLiteral("file:///fuzz.cog");

// A column past a line's end stands at its end.
int lineLength(const lsp::TextDocument& document, int line)
{
    // The column asked for is the whole text's length, never less than any line's length, so the
    // offset falls at the line's end and converting it back gives that end's column.
    return document.positionAt(document.offsetAt(lsp::Position{line, int(document.text().size())})).character;
}

void checkTokens(const lsp::TextDocument& document, const QJsonObject& tokens)
{
    // The data is a flat run of five integers per token; only the first three (line step, start
    // step, length) are checked here, and toInt(-1) makes a missing or non-integer value fail.
    const QJsonArray data = tokens.value("data").toArray();
    FUZZ_CHECK(data.size() % 5 == 0);
    const int lines = document.positionAt(int(document.text().size())).line + 1;
    int line = 0;
    int character = 0;
    for (qsizetype i = 0; i + 4 < data.size(); i += 5) {
        const int deltaLine = data.at(i).toInt(-1);
        const int deltaStart = data.at(i + 1).toInt(-1);
        const int length = data.at(i + 2).toInt(-1);
        FUZZ_CHECK(deltaLine >= 0 && deltaStart >= 0 && length > 0);
        // After the first token, a token on the same line must start further right, so no two
        // tokens share a start.
        FUZZ_CHECK(deltaLine > 0 || i == 0 || deltaStart > 0);
        line += deltaLine;
        character = deltaLine > 0 ? deltaStart : character + deltaStart;
        FUZZ_CHECK(line < lines);
        FUZZ_CHECK(character + length <= lineLength(document, line));
    }
}

bool contains(const QJsonObject& outer, const QJsonObject& inner)
{
    const auto before = [](const QJsonObject& a, const QJsonObject& b) {
        const int lineA = a.value("line").toInt();
        const int lineB = b.value("line").toInt();
        // Equal positions count as in order, so a range contains itself; that is why the caller
        // also demands the parent's range differ.
        return lineA < lineB || (lineA == lineB && a.value("character").toInt() <= b.value("character").toInt());
    };
    return before(outer.value("start").toObject(), inner.value("start").toObject())
        && before(inner.value("end").toObject(), outer.value("end").toObject());
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The text is opened as version 1, the same version the code actions below are asked for.
    const lsp::TextDocument document(cogInput(data, size), 1);
    const int length = int(document.text().size());
    // The game comes from bit 1 of the last byte.
    const coglang::Game game =
        size > 0 && (data[size - 1] & 2) ? coglang::Game::MysteriesOfTheSith : coglang::Game::JediKnight;
    lsp::ClientCapabilities client;
    // An even input size turns all three client features on together, an odd one leaves them all
    // off.
    client.snippets = client.markdownHover = client.hierarchicalSymbols = size % 2 == 0;

    checkTokens(document, lsp::semanticTokens(document, game));
    // The same tokens again, asked for with the offsets a third and two thirds into the text.
    checkTokens(document, lsp::semanticTokens(document, game, length / 3, 2 * length / 3));

    const int lastLine = document.positionAt(length).line;
    for (const QJsonValue& value : lsp::foldingRanges(document, lsp::FoldingClient()).toArray()) {
        const QJsonObject fold = value.toObject();
        FUZZ_CHECK(fold.value("startLine").toInt(-1) >= 0);
        FUZZ_CHECK(fold.value("startLine").toInt() < fold.value("endLine").toInt());
        FUZZ_CHECK(fold.value("endLine").toInt() <= lastLine);
    }

    // The places take in both ends of the text; for an empty text all five are 0.
    const QVector<int> places{0, length / 4, length / 2, 3 * length / 4, length};
    for (const QJsonValue& value : lsp::selectionRanges(document, places).toArray()) {
        QJsonObject selection = value.toObject();
        // Each step moves one parent outward until a selection has no parent object.
        while (selection.value("parent").isObject()) {
            const QJsonObject parent = selection.value("parent").toObject();
            FUZZ_CHECK(contains(parent.value("range").toObject(), selection.value("range").toObject()));
            FUZZ_CHECK(parent.value("range") != selection.value("range"));
            selection = parent;
        }
    }

    for (const QJsonValue& value : lsp::inlayHints(document, game, 0, length).toArray()) {
        const QJsonObject position = value.toObject().value("position").toObject();
        FUZZ_CHECK(position.value("line").toInt(-1) >= 0 && position.value("line").toInt() <= lastLine);
    }

    // These answers are only required to come back without a crash; their results are not looked
    // at.
    for (const int offset : places) {
        lsp::documentHighlights(document, offset);
        lsp::completion(document, offset, coglang::GameChoice::Detect, client);
        lsp::hover(document, offset, game, client);
        lsp::signatureHelp(document, offset, game);
        lsp::definition(Uri, document, offset);
        lsp::references(Uri, document, offset, true);
        // Only a ResponseError is caught; any other exception still ends the run.
        try {
            lsp::rename(Uri, document, offset, QStringLiteral("renamed"));
        } catch (const lsp::ResponseError&) {
            // A refusal is an answer too.
        }
    }
    lsp::documentSymbols(Uri, document, client);
    lsp::codeActions(
        Uri, document, 1, QJsonObject{{"only", QJsonArray{"source.fixAll"}}}, coglang::GameChoice::Detect, client);
    return 0;
}
