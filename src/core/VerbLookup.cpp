/*
 * Builds the status lines of one Verify. verifiedName picks the text to look up, syntaxLines
 * matches it against the verb table after lower-casing, and messages orders the syntax lines and
 * notices.
 */
#include "core/VerbLookup.h"

#include "core/Texts.h"
#include "core/VerbTable.h"

namespace {

bool isNameCharacter(QChar character)
{
    return character.isLetterOrNumber() || character == QLatin1Char('_');
}

}

namespace VerbLookup {

QString verifiedName(const QString& selection, const QString& caretLine, int caretColumn)
{
    if (!selection.isEmpty())
        return selection.trimmed();
    // Clamping keeps at() in range for a caret past the line end. For example, in "x =
    // GetThingPos(a)" column 6 walks back to 4 and on to 15, giving "GetThingPos".
    const int column = qBound(0, caretColumn, int(caretLine.size()));
    int start = column;
    while (start > 0 && isNameCharacter(caretLine.at(start - 1)))
        --start;
    int end = column;
    while (end < caretLine.size() && isNameCharacter(caretLine.at(end)))
        ++end;
    return caretLine.mid(start, end - start);
}

QStringList syntaxLines(const QString& selection, const VerbTable& table)
{
    QStringList lines;
    for (int row : table.rowsNamed(selection.toLower()))
        lines.append(table.GetSyntax(row));
    return lines;
}

QStringList messages(const QString& selection, Window window, const VerbTable& table)
{
    // Classic returns before any lookup, so it never shows the not-found line alongside this one.
    if (selection.isEmpty() && window == Window::Classic)
        return {Texts::NothingSelected};
    QStringList shown = syntaxLines(selection, table);
    if (shown.isEmpty())
        shown.append(Texts::VerbNotFound);
    // The frame's notice comes after the lookup result for an empty selection.
    if (selection.isEmpty())
        shown.append(Texts::NothingSelected);
    return shown;
}

}
