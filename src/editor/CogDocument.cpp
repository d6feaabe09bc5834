#include "editor/CogDocument.h"

#include "editor/CogTextEdit.h"

CogDocument::CogDocument(CogTextEdit& text, QObject* parent)
    : QObject(parent)
    , text_(text)
{
    connect(&text_, &CogTextEdit::edited, this, [this] {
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

void CogDocument::markUnmodified()
{
    modified_ = false;
    emit savedStateChanged();
}

void CogDocument::markModified()
{
    modified_ = true;
    emit savedStateChanged();
}

void CogDocument::SetNeverSaved()
{
    localFile_.clear();
    hasOriginal_ = false;
    modified_ = false;
    emit savedStateChanged();
}

void CogDocument::setLastCheck(const QVector<coglang::Finding>& findings)
{
    lastCheck_ = findings;
    emit checked();
}

void CogDocument::load(const BoxText& content, const std::function<void(int percent)>& progress)
{
    // What goes in at a time when progress is told: a few tenths of a second of the box's work.
    constexpr qsizetype PartBytes = 8 * 1024 * 1024;
    const QByteArray& bytes = content.utf8;
    // A loaded text is no step to undo: the box need not keep a copy of it.
    text_.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    text_.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    text_.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, long(bytes.size() + 1));
    const qsizetype part = progress ? PartBytes : qMax<qsizetype>(1, bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += part) {
        const qsizetype length = qMin(part, bytes.size() - at);
        text_.SendScintilla(
            QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(length), bytes.constData() + at);
        if (progress)
            progress(int((at + length) * 100 / bytes.size()));
    }
    text_.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
    text_.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    text_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
    text_.reportEdits();
    useLineBreak(content.newLines);
}

void CogDocument::replaceWith(const BoxText& content)
{
    const QByteArray& bytes = content.utf8;
    text_.beginChange();
    text_.keepCaretLineInUndo();
    text_.SendScintilla(QsciScintillaBase::SCI_TARGETWHOLEDOCUMENT);
    text_.SendScintilla(
        QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    text_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, text_.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND));
    text_.endChange();
    useLineBreak(content.newLines);
}

void CogDocument::clear()
{
    load(BoxText{});
}

void CogDocument::useLineBreak(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::CrLf: text_.setEolMode(QsciScintilla::EolWindows); return;
    case LineBreak::Lf: text_.setEolMode(QsciScintilla::EolUnix); return;
    case LineBreak::Cr: text_.setEolMode(QsciScintilla::EolMac); return;
    }
}

LineBreak CogDocument::lineBreak() const
{
    switch (text_.eolMode()) {
    case QsciScintilla::EolUnix: return LineBreak::Lf;
    case QsciScintilla::EolMac: return LineBreak::Cr;
    case QsciScintilla::EolWindows: break;
    }
    return LineBreak::CrLf;
}

bool CogDocument::isEmpty() const
{
    return text_.length() == 0;
}

QString CogDocument::plainText() const
{
    return text_.plainText();
}

EncodedCog CogDocument::encoded() const
{
    return fileBytesOf(text_.boxText());
}
