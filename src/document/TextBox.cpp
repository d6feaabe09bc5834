/*
 * Keeps the stock paste and drop paths away from a MIME source that is null or lists no format:
 * such a source is neither offered as insertable nor inserted.
 */
#include "document/TextBox.h"

#include <QMimeData>

namespace {

bool holdsData(const QMimeData* source)
{
    return source && !source->formats().isEmpty();
}

}

TextBox::TextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return holdsData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    // Without data the paste or drop does nothing.
    if (holdsData(source))
        QPlainTextEdit::insertFromMimeData(source);
}
