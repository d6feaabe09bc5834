/*
 * Finds message handlers whose code runs on into the next handler's label. Every label of the
 * parsed code is collected. The labels of messages that the symbols declare and the game knows
 * become handler labels, in text order. Each neighbouring pair of handler labels gets a note,
 * unless only labels stand between them or an outermost-level end lies between them.
 */
#include "check/HandlerChecks.h"

#include "check/DeclarationChecks.h"

#include <QSet>

#include <algorithm>

namespace coglang {

namespace {

QString lowerText(QStringView text, const TextSpan& span)
{
    return text.mid(span.start, span.length).toString().toLower();
}

// The labels the engine enters on an event: those of messages the symbols declare and the game knows.
QSet<QString> handlerNames(QStringView text, const CogLayout& layout, Game game)
{
    // Each name is lowered, so a label matches its message whatever the case on either side.
    QSet<QString> names;
    for (const Declaration& declaration : layout.declarations) {
        if (declaration.typeClass != SymbolTypeClass::Message || !declaration.hasName())
            continue;
        const QString lower = keyOf(text, declaration.nameWord()).toString().toLower();
        if (isGameMessage(lower, game))
            names.insert(lower);
    }
    return names;
}

// Labels written one after the other ("entered: activated:") name one handler: between them
// stand only other labels.
bool onlyLabelsBetween(const ScannedCode& scanned, const QSet<int>& labelStarts, int from, int to)
{
    // upper_bound needs the tokens sorted by start; it finds the first token starting strictly
    // after from, which skips the label at from itself.
    const auto first = std::upper_bound(scanned.tokens.cbegin(), scanned.tokens.cend(), from,
        [](int offset, const CodeToken& token) { return offset < token.start; });
    for (auto token = first; token != scanned.tokens.cend() && token->start < to; ++token) {
        // A colon counts as part of a label, so in "entered: activated:" the colon after "entered"
        // does not break the run.
        const bool partOfLabel =
            labelStarts.contains(token->start) || (token->kind == CodeTokenKind::Operator && token->op == Op::Colon);
        if (!partOfLabel)
            return false;
    }
    return true;
}

// outermostEnds are in the order of the text.
bool endsBetween(const ParsedCode& parsed, int from, int to)
{
    // The same search over the sorted ends: true only when some end starts strictly after from and
    // strictly before to.
    const auto first = std::upper_bound(parsed.outermostEnds.cbegin(), parsed.outermostEnds.cend(), from,
        [](int offset, const TextSpan& span) { return offset < span.start; });
    return first != parsed.outermostEnds.cend() && first->start < to;
}

}

QVector<Finding> checkHandlerFallThrough(
    QStringView text, const CogLayout& layout, const ScannedCode& scanned, const ParsedCode& parsed, Game game)
{
    QVector<Finding> findings;
    const QSet<QString> handlers = handlerNames(text, layout, game);
    // Holds the starts of all labels, handler or not, so a plain label between two handlers still
    // counts as part of the run.
    QSet<int> labelStarts;
    QVector<TextSpan> handlerLabels;
    for (const TextSpan& label : parsed.labels) {
        labelStarts.insert(label.start);
        if (handlers.contains(lowerText(text, label)))
            handlerLabels.append(label);
    }
    // Each handler label is compared only with the one before it; with fewer than two handler
    // labels no note is made.
    for (int i = 1; i < handlerLabels.size(); ++i) {
        const TextSpan& previous = handlerLabels.at(i - 1);
        const TextSpan& next = handlerLabels.at(i);
        if (onlyLabelsBetween(scanned, labelStarts, previous.start, next.start)
            || endsBetween(parsed, previous.start, next.start)) {
            continue;
        }
        const QString from = text.mid(previous.start, previous.length).toString();
        const QString into = text.mid(next.start, next.length).toString();
        // The note points at the label run into; the labels are shown as written, and lowered
        // where they name the events.
        findings.append(makeFinding(FindingKind::HandlerFallThrough, Severity::Note, next.start, next.length,
            QStringLiteral("\"%1:\" runs on into \"%2:\" (no return or stop before this label): each %3 event also "
                           "runs the code of %4. If that is meant, this note can be ignored.")
                .arg(from, into, from.toLower(), into.toLower())));
    }
    return findings;
}

}
