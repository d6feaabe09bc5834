#include "check/CogLayout.h"

namespace coglang {

namespace {

// A line as the line reader gets it: physical lines joined by a backslash at their end, split into
// words with offsets in the whole text.
struct LogicalLine {
    QVector<ConfigToken> words;
    int end = 0;  // offset just past the last physical line, before its line break
    int next = 0; // offset of the following physical line
};

LogicalLine readLogicalLine(QStringView text, int start)
{
    LogicalLine line;
    bool skipping = false;
    bool first = true;
    int pos = start;
    for (;;) {
        int lineEnd = int(text.indexOf(QLatin1Char('\n'), pos));
        const bool lastLine = lineEnd < 0;
        if (lastLine)
            lineEnd = int(text.size());
        QStringView physical = text.mid(pos, lineEnd - pos);
        const bool joins = continuesOnNextLine(physical) && !lastLine;
        if (joins)
            physical.chop(1);
        if (first && isSkippedConfigLine(physical))
            skipping = true;
        if (!skipping) {
            const int commentStart = configCommentStart(physical);
            for (ConfigToken word : splitConfigWords(commentStart < 0 ? physical : physical.left(commentStart))) {
                word.start += pos;
                line.words.append(word);
            }
            if (commentStart >= 0)
                skipping = true; // the rest of the joined line is cut off as well
        }
        first = false;
        line.end = lineEnd;
        pos = lastLine ? lineEnd : lineEnd + 1;
        if (!joins)
            break;
    }
    line.next = pos;
    return line;
}

enum class ReaderState { ExpectFlagsOrSymbols, ExpectSymbols, Symbols, ExpectCode };

int lastNonBlank(QStringView text)
{
    int pos = int(text.size()) - 1;
    while (pos >= 0 && text.at(pos).isSpace())
        --pos;
    return pos;
}

LayoutProblem wholeLineProblem(LayoutProblemKind kind, const LogicalLine& line)
{
    const ConfigToken& first = line.words.front();
    const ConfigToken& last = line.words.back();
    return {kind, first.start, last.start + last.length - first.start};
}

}

QStringView keyOf(QStringView text, const ConfigToken& word)
{
    return text.mid(word.start, word.keyLength());
}

QStringView valueOf(QStringView text, const ConfigToken& word)
{
    return text.mid(word.valueStart(), word.valueLength());
}

bool isLocalDeclaration(QStringView text, const Declaration& declaration)
{
    for (int i = 2; i < declaration.words.size(); ++i) {
        if (keyOf(text, declaration.words.at(i)).compare(QLatin1String("local"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

CogLayout readCogLayout(QStringView text)
{
    CogLayout layout;
    ReaderState state = ReaderState::ExpectFlagsOrSymbols;
    // Lines the engine rejects while it waits for "symbols" or "code". Each is reported once the
    // awaited line is found; if it never comes, the following lines are no part of any section and
    // only the first rejected line is.
    QVector<LayoutProblem> rejectedLines;
    const auto awaitedLineFound = [&layout, &rejectedLines] {
        layout.problems += rejectedLines;
        rejectedLines.clear();
    };
    int pos = 0;
    while (pos < text.size() && layout.codeStart < 0) {
        const LogicalLine line = readLogicalLine(text, pos);
        pos = line.next;
        if (line.words.isEmpty())
            continue;
        const ConfigToken& firstWord = line.words.front();
        const QString first = keyOf(text, firstWord).toString().toLower();
        switch (state) {
        case ReaderState::ExpectFlagsOrSymbols:
            if (first == QLatin1String("flags")) {
                state = ReaderState::ExpectSymbols;
                if (!firstWord.hasValue() || firstWord.valueLength() == 0)
                    layout.problems.append({LayoutProblemKind::FlagsWithoutValue, firstWord.start, firstWord.length});
                break;
            }
            Q_FALLTHROUGH();
        case ReaderState::ExpectSymbols:
            if (first == QLatin1String("symbols") && !firstWord.hasValue()) {
                state = ReaderState::Symbols;
                layout.symbolsKeywordStart = firstWord.start;
                awaitedLineFound();
            } else {
                rejectedLines.append(wholeLineProblem(LayoutProblemKind::TextBeforeSymbols, line));
            }
            break;
        case ReaderState::Symbols:
            if (first == QLatin1String("end")) {
                state = ReaderState::ExpectCode;
                layout.symbolsEndStart = firstWord.start;
            } else if (first == QLatin1String("code") && !firstWord.hasValue()) {
                // The engine would read on as declarations up to the next "end"; taking this as the
                // code line lets the code be checked too.
                layout.problems.append({LayoutProblemKind::CodeInsideSymbols, firstWord.start, firstWord.length});
                layout.codeKeywordStart = firstWord.start;
                layout.codeStart = line.next;
            } else if (const auto typeClass = symbolTypeClass(first)) {
                layout.declarations.append({first, *typeClass, line.words});
            }
            break;
        case ReaderState::ExpectCode:
            if (first == QLatin1String("code")) {
                layout.codeKeywordStart = firstWord.start;
                layout.codeStart = line.next;
                awaitedLineFound();
            } else {
                rejectedLines.append(wholeLineProblem(LayoutProblemKind::TextBetweenSections, line));
            }
            break;
        }
    }
    if (layout.codeStart >= 0)
        return layout;
    if (!rejectedLines.isEmpty())
        layout.problems.append(rejectedLines.first());
    switch (state) {
    case ReaderState::ExpectFlagsOrSymbols:
    case ReaderState::ExpectSymbols: {
        const int at = lastNonBlank(text);
        if (at >= 0)
            layout.problems.append({LayoutProblemKind::NoSymbols, at, 1});
        break;
    }
    case ReaderState::Symbols:
        layout.problems.append({LayoutProblemKind::MissingSymbolsEnd, layout.symbolsKeywordStart, 7});
        break;
    case ReaderState::ExpectCode: layout.problems.append({LayoutProblemKind::NoCode, layout.symbolsEndStart, 3}); break;
    }
    return layout;
}

}
