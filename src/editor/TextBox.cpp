/*
 * Keeps paste and drop away from a clipboard or drag source that holds no format at all. Any
 * source holding data goes on to QsciScintilla's own reading, and a paste of an empty clipboard
 * does nothing.
 */
#include "editor/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

bool holdsData(const QMimeData* source)
{
    return source && !source->formats().isEmpty();
}

}

TextBox::TextBox(QWidget* parent)
    : QsciScintilla(parent)
{
}

void TextBox::paste()
{
    if (holdsData(QApplication::clipboard()->mimeData()))
        QsciScintilla::paste();
}

bool TextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return holdsData(source) && QsciScintilla::canInsertFromMimeData(source);
}

QByteArray TextBox::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    rectangular = false;
    if (!holdsData(source))
        return {};
    return QsciScintilla::fromMimeData(source, rectangular);
}
