/*
 * Connects a CogTextEdit's text to the saved state and the line-break style of the file it came
 * from. Loading stores the file's dominant style and, only for files that mix breaks, each line's
 * own break in CogBlockData. encoded() reads those back to rebuild the bytes.
 */
#include "document/CogDocument.h"

#include "document/CogBlockData.h"
#include "document/CogTextEdit.h"
#include "document/FormatOnlyScope.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

CogDocument::CogDocument(CogTextEdit& text, QObject* parent)
    : QObject(parent)
    , text_(text)
{
    connect(text_.document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // Format-only changes, such as recolouring inside a FormatOnlyScope, and empty
        // notifications do not count as edits.
        if ((removed == 0 && added == 0) || FormatOnlyScope::active())
            return;
        modified_ = true;
        emit changed();
    });
}

void CogDocument::SetOriginal()
{
    hasOriginal_ = true;
    modified_ = false;
    emit savedStateChanged();
}

void CogDocument::SetModified()
{
    modified_ = false;
    emit savedStateChanged();
}

void CogDocument::SetNeverSaved()
{
    localFile_.clear();
    hasOriginal_ = false;
    modified_ = false;
    emit savedStateChanged();
}

void CogDocument::load(const CogText& content)
{
    text_.setPlainText(content.text);
    rememberLineBreaks(content);
}

void CogDocument::replaceWith(const CogText& content)
{
    QTextCursor cursor(text_.document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(content.text);
    rememberLineBreaks(content);
}

void CogDocument::clear()
{
    load(CogText{});
}

void CogDocument::rememberLineBreaks(const CogText& content)
{
    style_ = content.style;
    // When the breaks are not mixed, no per-line data is written, and encoded() uses style_ for
    // every line.
    mixedLineBreaks_ = content.mixed();
    if (!mixedLineBreaks_)
        return;
    QTextBlock block = text_.document()->begin();
    for (const LineBreak kind : content.breaks) {
        // There can be fewer blocks than recorded breaks, so the walk stops at whichever runs out
        // first.
        if (!block.isValid())
            break;
        CogBlockData::of(block).lineBreak = kind;
        block = block.next();
    }
}

bool CogDocument::isEmpty() const
{
    return text_.document()->isEmpty();
}

QString CogDocument::plainText() const
{
    // toRawText separates blocks with U+2029, not '\n'.
    return text_.document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

EncodedCog CogDocument::encoded() const
{
    const QString raw = text_.document()->toRawText();
    if (!mixedLineBreaks_)
        return encodeCog(raw, style_);
    QVector<LineBreak> kinds;
    kinds.reserve(text_.document()->blockCount());
    for (QTextBlock block = text_.document()->begin(); block.isValid(); block = block.next()) {
        const CogBlockData* data = CogBlockData::find(block);
        // Lines added after loading have no stored break and take the file's main style.
        kinds.append(data && data->lineBreak ? *data->lineBreak : style_);
    }
    // Separator n ends block n, so it takes that block's break. Any index beyond the list falls
    // back to style_.
    return encodeCog(raw, [&kinds, this](int separator) {
        return separator < kinds.size() ? kinds.at(separator) : style_;
    });
}
