#pragma once

#include <QString>
#include <QStringList>

class VerbTable;

// What Verify reports for the text selected in a cog.
namespace VerbLookup {

// The frame looks an empty selection up too, so the "Huh?" message comes before "Nothing
// selected."; the Classic window only says that nothing is selected.
enum class Window { Frame, Classic };

// The syntax line of every row whose name equals the selection lower-cased (nothing trimmed), in
// table order.
QStringList syntaxLines(const QString& selection, const VerbTable& table);

// What Verify looks up: the selection without the blanks and line breaks around it; with nothing
// selected, the name (letters, digits and '_') the caret stands in or touches on the line, or ""
// when it touches none.
QString verifiedName(const QString& selection, const QString& caretLine, int caretColumn);

// The status messages of one Verify, in the order they are shown.
QStringList messages(const QString& selection, Window window, const VerbTable& table);

}
