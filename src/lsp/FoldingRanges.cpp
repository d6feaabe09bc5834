/*
 * Computes the folds of a cog: the symbols section, each label's handler up to the next label or
 * the code's "end", and runs of whole-line comments. The layout gives the symbols section, and one
 * pass over the lexed lines gives the label positions, the code's end and the comment runs. Region
 * folds are collected before comment folds so that a client's range limit drops comments first;
 * the result is then sorted by start line. The client's capabilities decide whether character
 * columns are sent.
 */
#include "lsp/FoldingRanges.h"

#include "check/CogLayout.h"
#include "lsp/LexedLines.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>

namespace lsp {

namespace {

struct Fold {
    int startLine = 0;
    int endLine = 0;
    bool isComment = false;
};

// The line of the last character before `offset` that is not blank, from `start` on.
int lastLineBefore(const TextDocument& document, int start, int offset)
{
    const QString& text = document.text();
    // Trailing blanks are skipped, so a fold does not end on an empty line; if everything from
    // start is blank, start's own line is returned.
    while (offset > start && text.at(offset - 1).isSpace())
        --offset;
    return document.positionAt(std::max(start, offset - 1)).line;
}

// In the columns the document counts for the client.
int lineLength(const TextDocument& document, int line)
{
    const QString& text = document.text();
    int end = document.offsetAt(Position{line, 0});
    while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
        ++end;
    // The column at the line's end, so a fold starting there leaves the whole first line visible.
    return document.positionAt(end).character;
}

}

FoldingClient FoldingClient::fromCapabilities(const QJsonObject& capabilities)
{
    const QJsonObject folding = capabilities.value("textDocument").toObject().value("foldingRange").toObject();
    FoldingClient client;
    client.lineFoldingOnly = folding.value("lineFoldingOnly").toBool();
    // A missing or negative limit gives -1, which means no limit.
    const int limit = folding.value("rangeLimit").toInt(-1);
    client.rangeLimit = limit >= 0 ? limit : -1;
    return client;
}

QJsonValue foldingRanges(const TextDocument& document, const FoldingClient& client)
{
    const QString& text = document.text();
    QVector<Fold> folds;
    QVector<Fold> commentFolds;
    const auto addFold = [](QVector<Fold>& to, int startLine, int endLine, bool isComment) {
        // A fold on a single line would hide nothing, so it is dropped.
        if (endLine > startLine)
            to.append(Fold{startLine, endLine, isComment});
    };

    const coglang::CogLayout layout = coglang::readCogLayout(text);
    if (layout.symbolsKeywordStart >= 0) {
        // Without its "end" the section runs to the "code" line or the text's end.
        const int sectionEnd =
            layout.codeKeywordStart > layout.symbolsKeywordStart ? layout.codeKeywordStart : int(text.size());
        const int endLine = layout.symbolsEndStart >= 0
            ? document.positionAt(layout.symbolsEndStart).line
            : lastLineBefore(document, layout.symbolsKeywordStart, sectionEnd);
        addFold(folds, document.positionAt(layout.symbolsKeywordStart).line, endLine, false);
    }

    // One pass over the lines finds the labels, the code's "end" and the comment lines.
    QVector<int> labelStarts;
    int codeEnd = int(text.size());
    int runStart = -1;
    int runEnd = -1;
    forEachLexedLine(text, 0, std::numeric_limits<int>::max(), [&](const LexedCogLine& line) {
        const auto& tokens = line.lexed.tokens;
        const bool inCode = coglang::sectionOfState(line.stateBefore) == coglang::LexSection::Code;
        for (const coglang::LexToken& token : tokens) {
            if (token.kind == coglang::TokenKind::Label)
                labelStarts.append(line.start + token.start);
            else if (inCode && token.kind == coglang::TokenKind::SectionKeyword)
                codeEnd = line.start + token.start;
        }
        // A line whose only token is a comment; an empty line has no tokens and so breaks a run.
        const bool wholeLineComment = tokens.size() == 1 && tokens.front().kind == coglang::TokenKind::Comment;
        // A comment line continuing an open run only moves its end.
        if (wholeLineComment && runStart >= 0) {
            runEnd = line.number;
            return;
        }
        // Any other line closes the open run, which becomes a fold if it spans two lines or more,
        // and opens a new run only if it is itself a comment line.
        if (runStart >= 0)
            addFold(commentFolds, runStart, runEnd, true);
        runStart = wholeLineComment ? line.number : -1;
        runEnd = line.number;
    });
    // A run still open at the text's end is closed here.
    if (runStart >= 0)
        addFold(commentFolds, runStart, runEnd, true);
    for (int i = 0; i < labelStarts.size(); ++i) {
        const int start = labelStarts.at(i);
        // The last label's handler runs to the code's end; max keeps a label after that end from
        // reaching back, which gives a one-line fold and so none.
        const int end = i + 1 < labelStarts.size() ? labelStarts.at(i + 1) : std::max(codeEnd, start);
        addFold(folds, document.positionAt(start).line, lastLineBefore(document, start, end), false);
    }
    folds += commentFolds;

    // The sections' and handlers' folds come first, so that past the limit comments are left out.
    if (client.rangeLimit >= 0 && folds.size() > client.rangeLimit)
        folds.resize(client.rangeLimit);
    // Stable, so at the same start line a region fold stays before a comment fold.
    std::stable_sort(
        folds.begin(), folds.end(), [](const Fold& a, const Fold& b) { return a.startLine < b.startLine; });

    QJsonArray ranges;
    for (const Fold& fold : folds) {
        QJsonObject range{
            {"startLine", fold.startLine}, {"endLine", fold.endLine}, {"kind", fold.isComment ? "comment" : "region"}};
        if (!client.lineFoldingOnly) {
            range.insert("startCharacter", lineLength(document, fold.startLine));
            range.insert("endCharacter", lineLength(document, fold.endLine));
        }
        ranges.append(range);
    }
    return ranges;
}

}
