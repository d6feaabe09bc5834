#include "editor/CogTextEdit.h"

#include "core/CogText.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int LineNumberMargin = 0;

QStringList localFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// The box is described to assistive tools as an editable text without the component's own text
// interface, which counts the characters from the top of the text to the caret on every move of
// the caret: in a cog of tens of megabytes, a pause on every key.
QAccessibleInterface* describeCogBox(const QString& className, QObject* object)
{
    if (className == QLatin1String(CogTextEdit::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

// Scintilla takes colours as 0xBBGGRR.
long colourValue(const QColor& colour)
{
    return long(colour.red()) | (long(colour.green()) << 8) | (long(colour.blue()) << 16);
}

// The length of a UTF-8 sequence by its first byte, and how many UTF-16 units it makes.
int sequenceLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}

CogTextEdit::CogTextEdit(QWidget* parent)
    : TextBox(parent)
{
    setObjectName(QStringLiteral("txtMain"));
    static const bool described = (QAccessible::installFactory(describeCogBox), true);
    Q_UNUSED(described);
    setUtf8(true);
    setWrapMode(QsciScintilla::WrapNone);
    setEolMode(QsciScintilla::EolWindows);
    SendScintilla(SCI_SETLEXER, SCLEX_NULL);
    SendScintilla(SCI_SETMARGINWIDTHN, 1, 0L);
    setMarginLineNumbers(LineNumberMargin, true);
    setMarginWidth(LineNumberMargin, 0);
    // The component tells of a change only before it makes it. Its report after a change counts the
    // characters from the top of the text to the change for assistive tools, a pause on every key
    // far down a large cog; and its reports of colouring state, one per line, are of no use here.
    // The box makes its own report once the change is made: at the end of the key, command or edit
    // that made it, or as soon as the program is back in its event loop.
    SendScintilla(SCI_SETMODEVENTMASK, long(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER));
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int position, int type, const char*, int length, int, int, int, int, int token) {
            noteEdit(position, type, length, token);
        });
    // The line numbers are measured in the zoomed font. The component keeps the top line where it
    // was, which would push the caret's line out of view below when the text grows.
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        updateLineNumberMargin();
        SendScintilla(SCI_SCROLLCARET);
        emit zoomChanged(zoomLevel());
    });
    setFont(designFont());
}

QFont CogTextEdit::designFont()
{
    // Where the designed face is not installed the system's fixed-pitch face stands in for it,
    // named as the face really drawn, so that the font dialog shows what the cogs use.
    const QString designed = QStringLiteral("Courier New");
    QFont font =
        QFontDatabase::hasFamily(designed) ? QFont(designed) : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::TypeWriter);
    font.setFamily(QFontInfo(font).family());
    return font;
}

void CogTextEdit::setFont(const QFont& font)
{
    QWidget::setFont(font);
    applyLook();
}

void CogTextEdit::applyLook()
{
    const QFont font = this->font();
    const QPalette colours = palette();
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, font.family().toUtf8().constData());
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, long(font.pointSizeF() * 100));
    SendScintilla(SCI_STYLESETBOLD, STYLE_DEFAULT, long(font.bold()));
    SendScintilla(SCI_STYLESETITALIC, STYLE_DEFAULT, long(font.italic()));
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, colourValue(colours.color(QPalette::Text)));
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, colourValue(colours.color(QPalette::Base)));
    SendScintilla(SCI_STYLECLEARALL);
    SendScintilla(SCI_STYLESETFORE, STYLE_LINENUMBER, colourValue(colours.color(QPalette::PlaceholderText)));
    SendScintilla(SCI_STYLESETBACK, STYLE_LINENUMBER, colourValue(colours.color(QPalette::AlternateBase)));
    SendScintilla(SCI_SETSELFORE, 1, colourValue(colours.color(QPalette::HighlightedText)));
    SendScintilla(SCI_SETSELBACK, 1, colourValue(colours.color(QPalette::Highlight)));
    SendScintilla(SCI_SETCARETFORE, colourValue(colours.color(QPalette::Text)));
    updateLineNumberMargin();
    emit lookChanged();
}

QByteArrayView CogTextEdit::boxText() const
{
    const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(bytes, length());
}

QByteArrayView CogTextEdit::boxRange(int from, int to) const
{
    const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, from, to - from));
    return QByteArrayView(bytes, to - from);
}

QString CogTextEdit::plainText() const
{
    return withNewlines(boxText());
}

QString CogTextEdit::lineText(int line) const
{
    QString text = this->text(line);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

int CogTextEdit::lineCount() const
{
    return lines();
}

int CogTextEdit::caretLine() const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONSTART)));
}

int CogTextEdit::caretColumn() const
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    return int(columnOf(caret, SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, caret))));
}

int CogTextEdit::lineAt(int boxPosition) const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, long(boxPosition)));
}

int CogTextEdit::columnAt(int boxPosition) const
{
    return int(columnOf(
        boxPosition, SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, long(boxPosition)))));
}

long CogTextEdit::columnOf(long position, long lineStart) const
{
    // The range's own pointer: the whole text's would move the box's gap to the end of a large cog.
    const auto* bytes =
        reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, lineStart, position - lineStart));
    return QString::fromUtf8(bytes, position - lineStart).size();
}

QVariant CogTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // An input method is told about the caret's line. The box's own answer counts the characters of
    // the whole paragraph around the caret, which in a large cog without blank lines is the whole
    // text, on every move of the caret.
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    switch (query) {
    case Qt::ImSurroundingText: return lineText(int(line));
    case Qt::ImCursorPosition: return int(columnOf(caret, lineStart));
    case Qt::ImAnchorPosition: {
        const long anchor = SendScintilla(SCI_GETANCHOR);
        return int(SendScintilla(SCI_LINEFROMPOSITION, anchor) == line ? columnOf(anchor, lineStart)
                                                                       : columnOf(caret, lineStart));
    }
    case Qt::ImTextBeforeCursor: return lineText(int(line)).left(columnOf(caret, lineStart));
    case Qt::ImTextAfterCursor: return lineText(int(line)).mid(columnOf(caret, lineStart));
    default: return TextBox::inputMethodQuery(query);
    }
}

int CogTextEdit::selectionStart() const
{
    return plainOffset(int(SendScintilla(SCI_GETSELECTIONSTART)));
}

int CogTextEdit::selectionLength() const
{
    return plainOffset(int(SendScintilla(SCI_GETSELECTIONEND))) - selectionStart();
}

QString CogTextEdit::selectedPlainText() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    return withNewlines(boxRange(int(start), int(end)));
}

void CogTextEdit::select(int start, int length)
{
    start = qMax(0, start);
    const QVector<int> positions = boxPositions({start, start + qMax(0, length)});
    SendScintilla(SCI_SETSEL, positions.at(0), positions.at(1));
}

void CogTextEdit::placeCaret(int boxPosition)
{
    SendScintilla(SCI_SETSEL, boxPosition, boxPosition);
}

void CogTextEdit::goToLine(int line)
{
    SendScintilla(SCI_GOTOLINE, long(qBound(0, line, lines() - 1)));
}

void CogTextEdit::selectNearTop(int start, int length, bool evenInView)
{
    const int firstShown = firstVisibleLine();
    const int shownLines = int(SendScintilla(SCI_LINESONSCREEN));
    select(start, length);
    const int line = caretLine();
    if (evenInView || line < firstShown || line >= firstShown + shownLines)
        setFirstVisibleLine(qMax(0, line - 2));
}

QByteArray CogTextEdit::boxBytes(const QString& plain) const
{
    switch (eolMode()) {
    case QsciScintilla::EolWindows: return withLineBreaks(plain, LineBreak::CrLf);
    case QsciScintilla::EolMac: return withLineBreaks(plain, LineBreak::Cr);
    case QsciScintilla::EolUnix: break;
    }
    return withLineBreaks(plain, LineBreak::Lf);
}

QByteArray CogTextEdit::keptApartAtSelection(const QByteArray& bytes) const
{
    const long from = SendScintilla(SCI_GETSELECTIONSTART);
    const long to = SendScintilla(SCI_GETSELECTIONEND);
    const char before = from > 0 ? char(SendScintilla(SCI_GETCHARAT, from - 1)) : '\0';
    return keepLineBreaksApart(before, bytes, char(SendScintilla(SCI_GETCHARAT, to)));
}

void CogTextEdit::insertLineBreak()
{
    const QByteArray lineBreak = boxBytes(QStringLiteral("\n"));
    const QByteArray kept = keptApartAtSelection(lineBreak);
    if (kept == lineBreak) {
        SendScintilla(SCI_NEWLINE);
    } else {
        SendScintilla(SCI_REPLACESEL, 0UL, kept.constData());
        SendScintilla(SCI_SCROLLCARET);
    }
    reportEdits();
}

void CogTextEdit::replaceSelection(const QString& text)
{
    const QByteArray bytes = keptApartAtSelection(boxBytes(text));
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, end, end);
    reportEdits();
}

void CogTextEdit::deleteForward()
{
    SendScintilla(SCI_CLEAR);
    reportEdits();
}

void CogTextEdit::replaceRange(int from, int to, const QByteArray& bytes)
{
    SendScintilla(SCI_SETTARGETRANGE, from, to);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    reportEdits();
}

void CogTextEdit::noteEdit(int position, int type, int length, int token)
{
    if (type & SC_MOD_CONTAINER) {
        // The component puts the caret where the last edit it undid or redid was, after telling of
        // the mark: the caret goes to the marked line once it has.
        if (type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) {
            if (undoneCaretLine_ < 0)
                QMetaObject::invokeMethod(this, &CogTextEdit::restoreCaretLine, Qt::QueuedConnection);
            undoneCaretLine_ = token;
        }
        return;
    }
    if (type & SC_MOD_BEFOREDELETE) {
        emit aboutToEdit(position, position + length);
        emit aboutToReplace(position, length, 0);
    } else if (type & SC_MOD_BEFOREINSERT) {
        emit aboutToEdit(position, position);
        emit aboutToReplace(position, 0, length);
    } else {
        return;
    }
    if (!editPending_)
        QMetaObject::invokeMethod(this, &CogTextEdit::reportEdits, Qt::QueuedConnection);
    editPending_ = true;
}

void CogTextEdit::reportEdits()
{
    if (!editPending_)
        return;
    editPending_ = false;
    updateLineNumberMargin();
    if (changeDepth_ > 0)
        changedInGroup_ = true;
    else
        emit edited();
}

void CogTextEdit::undo()
{
    TextBox::undo();
    restoreCaretLine();
    reportEdits();
}

void CogTextEdit::redo()
{
    TextBox::redo();
    restoreCaretLine();
    reportEdits();
}

void CogTextEdit::keepCaretLineInUndo()
{
    SendScintilla(SCI_ADDUNDOACTION, long(caretLine()), 0L);
}

void CogTextEdit::restoreCaretLine()
{
    if (undoneCaretLine_ < 0)
        return;
    goToLine(undoneCaretLine_);
    undoneCaretLine_ = -1;
}

void CogTextEdit::cut()
{
    TextBox::cut();
    reportEdits();
}

void CogTextEdit::paste()
{
    TextBox::paste();
    reportEdits();
}

void CogTextEdit::beginChange()
{
    if (changeDepth_++ == 0)
        beginUndoAction();
}

void CogTextEdit::endChange()
{
    if (changeDepth_ == 0 || --changeDepth_ > 0)
        return;
    endUndoAction();
    reportEdits();
    if (changedInGroup_) {
        changedInGroup_ = false;
        emit edited();
    }
}

QVector<int> CogTextEdit::boxPositions(const QVector<qsizetype>& plainOffsets) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    const int size = length();
    QVector<int> positions;
    positions.reserve(plainOffsets.size());
    qsizetype plain = 0;
    int at = 0;
    for (const qsizetype wanted : plainOffsets) {
        while (plain < wanted && at < size) {
            if (bytes[at] == '\r' && at + 1 < size && bytes[at + 1] == '\n') {
                at += 2;
                ++plain;
                continue;
            }
            const int sequence = sequenceLength(bytes[at]);
            at = qMin(size, at + sequence);
            plain += sequence == 4 ? 2 : 1;
        }
        positions.append(at);
    }
    return positions;
}

int CogTextEdit::boxPosition(qsizetype plainOffset) const
{
    return boxPositions({plainOffset}).constFirst();
}

int CogTextEdit::plainOffset(int boxPosition) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    const int end = qBound(0, boxPosition, length());
    int plain = 0;
    for (int at = 0; at < end;) {
        if (bytes[at] == '\r' && at + 1 < end && bytes[at + 1] == '\n') {
            at += 2;
            ++plain;
            continue;
        }
        const int sequence = sequenceLength(bytes[at]);
        at += sequence;
        plain += sequence == 4 ? 2 : 1;
    }
    return plain;
}

QRect CogTextEdit::positionRect(int boxPosition) const
{
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0, boxPosition));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0, boxPosition));
    const int height = int(SendScintilla(SCI_TEXTHEIGHT, SendScintilla(SCI_LINEFROMPOSITION, boxPosition)));
    const int width = int(SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, "9"));
    return QRect(x, y, width, height);
}

QRect CogTextEdit::selectionOnScreen() const
{
    const int start = int(SendScintilla(SCI_GETSELECTIONSTART));
    const int end = int(SendScintilla(SCI_GETSELECTIONEND));
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, start));
    const int lineEnd = int(SendScintilla(SCI_GETLINEENDPOSITION, line));
    QRect drawn = positionRect(start).united(positionRect(std::min(end, lineEnd)));
    drawn = drawn.intersected(viewport()->rect());
    if (drawn.isEmpty())
        return {};
    return QRect(viewport()->mapToGlobal(drawn.topLeft()), drawn.size());
}

int CogTextEdit::positionAt(const QPoint& point) const
{
    return int(SendScintilla(SCI_CHARPOSITIONFROMPOINTCLOSE, point.x(), point.y()));
}

void CogTextEdit::setLineNumbersShown(bool shown)
{
    lineNumbersShown_ = shown;
    updateLineNumberMargin();
}

int CogTextEdit::lineNumberWidth() const
{
    return marginWidth(LineNumberMargin);
}

void CogTextEdit::updateLineNumberMargin()
{
    // The component leaves a fixed pixel before the text (and a few fixed pixels after the
    // numbers), which vanish beside large digits: the gap grows with the zoomed font, half a digit.
    const long digitWidth = SendScintilla(SCI_TEXTWIDTH, uintptr_t(STYLE_LINENUMBER), "9");
    SendScintilla(SCI_SETMARGINLEFT, 0UL, qMax(1L, digitWidth / 2));
    if (!lineNumbersShown_) {
        setMarginWidth(LineNumberMargin, 0);
        return;
    }
    int digits = 1;
    for (int count = qMax(1, lines()); count >= 10; count /= 10)
        ++digits;
    setMarginWidth(LineNumberMargin, QString(qMax(3, digits) + 1, QLatin1Char('9')));
}

int CogTextEdit::zoomLevel() const
{
    return int(SendScintilla(SCI_GETZOOM));
}

void CogTextEdit::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        zoomTurn_ = 0;
        TextBox::wheelEvent(event);
        return;
    }
    // One step of zoom per notch of the wheel, whatever size of parts the turn comes in; a part of
    // no size (the end of a touchpad's scrolling) zooms nothing.
    const QPoint turned = event->angleDelta();
    zoomTurn_ += qAbs(turned.x()) > qAbs(turned.y()) ? turned.x() : turned.y();
    const int steps = zoomTurn_ / QWheelEvent::DefaultDeltasPerStep;
    zoomTurn_ -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps > 0)
        zoomIn(steps);
    else if (steps < 0)
        zoomOut(-steps);
    event->accept();
}

void CogTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool plainReturn = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier) && !SendScintilla(SCI_AUTOCACTIVE);
    if (plainReturn)
        insertLineBreak();
    else
        TextBox::keyPressEvent(event);
    reportEdits();
    if (keyAssist_)
        keyAssist_->afterKey(event);
}

bool CogTextEdit::windowHasShortcut(const QKeySequence& keys) const
{
    const QWidget* owner = window();
    if (!owner)
        return false;
    const auto actions = owner->findChildren<QAction*>();
    for (const QAction* action : actions) {
        if (action->isEnabled() && action->shortcuts().contains(keys))
            return true;
    }
    return false;
}

bool CogTextEdit::event(QEvent* event)
{
    // The box would claim keys such as Ctrl+X and Ctrl+A for itself; the window's menu takes them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (windowHasShortcut(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
    }
    return TextBox::event(event);
}

void CogTextEdit::changeEvent(QEvent* event)
{
    TextBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyLook();
}

void CogTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    emit popupRequested(event->globalPos());
}

void CogTextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    TextBox::dragEnterEvent(event);
}

void CogTextEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    TextBox::dragMoveEvent(event);
}

void CogTextEdit::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        const QStringList paths = localFiles(event->mimeData());
        if (!paths.isEmpty())
            emit filesDropped(paths);
        return;
    }
    TextBox::dropEvent(event);
    reportEdits();
}
