#include "core/VerbLookup.h"

#include "core/Texts.h"
#include "core/VerbTable.h"

namespace VerbLookup {

QStringList syntaxLines(const QString& selection, const VerbTable& table)
{
    QStringList lines;
    for (int row : table.rowsNamed(selection.toLower()))
        lines.append(table.GetSyntax(row));
    return lines;
}

QStringList messages(const QString& selection, Window window, const VerbTable& table)
{
    if (selection.isEmpty() && window == Window::Classic)
        return {Texts::NothingSelected};
    QStringList shown = syntaxLines(selection, table);
    if (shown.isEmpty())
        shown.append(Texts::VerbNotFound);
    if (selection.isEmpty())
        shown.append(Texts::NothingSelected);
    return shown;
}

}
