/*
 * Provides the cog's text box on top of the guarded TextBox. The optional line-number gutter is a
 * child widget that exists only while shown. Its size hint and painting call back into the box,
 * and the box keeps the viewport margin and the gutter's geometry in step through
 * updateLineNumberMargin. Key presses pass through an optional KeyAssist before and after the
 * stock handling. Keys held by enabled window actions are released as shortcuts. Dropped URLs are
 * reported through filesDropped and never inserted as text.
 */
#include "document/CogTextEdit.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QUrl>

namespace {

// Holds no state of its own; width and drawing both come from the box, so the gutter follows the
// box's font and line count.
class LineNumberArea : public QWidget {
public:
    explicit LineNumberArea(CogTextEdit& box) : QWidget(&box), box_(box)
    {
        setObjectName(QStringLiteral("lineNumbers"));
    }
    QSize sizeHint() const override { return QSize(box_.lineNumberWidth(), 0); }

protected:
    void paintEvent(QPaintEvent* event) override { box_.paintLineNumbers(event); }

private:
    CogTextEdit& box_;
};

// Keeps only the URLs that name local files. A null source, or one without URLs, gives an empty
// list.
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

}

CogTextEdit::CogTextEdit(QWidget* parent)
    : TextBox(parent)
{
    setObjectName(QStringLiteral("txtMain"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFont(designFont());
    // With a custom policy the stock context menu never opens; a right click emits popupRequested
    // with the point mapped from viewport to screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { emit popupRequested(viewport()->mapToGlobal(position)); });
}

QFont CogTextEdit::designFont()
{
    // Where the designed face is not installed the system's fixed-pitch face stands in for it,
    // named as the face really drawn, so that the font dialog shows what the cogs use.
    const QString designed = QStringLiteral("Courier New");
    QFont font = QFontDatabase::hasFamily(designed) ? QFont(designed) : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::TypeWriter);
    font.setFamily(QFontInfo(font).family());
    return font;
}

int CogTextEdit::caretLine() const
{
    // The block holding the selection's start, so with a selection the line is that of its first
    // character, whichever end the caret is at.
    return document()->findBlock(textCursor().selectionStart()).blockNumber();
}

int CogTextEdit::selectionStart() const
{
    return textCursor().selectionStart();
}

int CogTextEdit::selectionLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

QString CogTextEdit::selectedPlainText() const
{
    // selectedText separates paragraphs with U+2029, which is turned into '\n' here.
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void CogTextEdit::select(int start, int length)
{
    QTextCursor cursor(document());
    // characterCount counts the document's closing paragraph separator, so last is the position
    // after the final character. For "abc" last is 3, and select(2, 10) selects from 2 to 3. A
    // negative length clamps the end to start, which leaves an empty selection.
    const int last = document()->characterCount() - 1;
    start = qBound(0, start, last);
    cursor.setPosition(start);
    cursor.setPosition(qBound(start, start + length, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void CogTextEdit::replaceSelection(const QString& text)
{
    QTextCursor cursor = textCursor();
    // insertText replaces any selection on the copy. Setting the copy back is what moves the box's
    // own caret behind the inserted text.
    cursor.insertText(text);
    setTextCursor(cursor);
}

void CogTextEdit::setLineNumbersShown(bool shown)
{
    // Returning early keeps the connections below from being made twice.
    if (shown == lineNumbersShown())
        return;
    if (shown) {
        lineNumbers_ = new LineNumberArea(*this);
        connect(this, &QPlainTextEdit::blockCountChanged, this, &CogTextEdit::updateLineNumberMargin);
        connect(this, &QPlainTextEdit::updateRequest, this, &CogTextEdit::scrollLineNumbers);
        // This connection needs no explicit disconnect, because Qt drops connections to a receiver
        // when it is deleted.
        connect(this, &QPlainTextEdit::cursorPositionChanged, lineNumbers_, qOverload<>(&QWidget::update));
        lineNumbers_->show();
    } else {
        disconnect(this, &QPlainTextEdit::blockCountChanged, this, &CogTextEdit::updateLineNumberMargin);
        disconnect(this, &QPlainTextEdit::updateRequest, this, &CogTextEdit::scrollLineNumbers);
        delete lineNumbers_;
        lineNumbers_ = nullptr;
    }
    // With the gutter gone lineNumberWidth is 0, so this also removes the left margin.
    updateLineNumberMargin();
}

int CogTextEdit::lineNumberWidth() const
{
    if (!lineNumbers_)
        return 0;
    int digits = 1;
    // The digit count of the block count, at least 1. For example, 1234 blocks give 4 digits.
    for (int count = qMax(1, blockCount()); count >= 10; count /= 10)
        ++digits;
    // Room for at least three digits plus 8 pixels. For example, 50 blocks still reserve three
    // digit widths.
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(3, digits);
}

void CogTextEdit::updateLineNumberMargin()
{
    // The margin moves the viewport right, and the gutter is laid over the freed strip along the
    // box's inner left edge.
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
    if (lineNumbers_) {
        const QRect inside = contentsRect();
        lineNumbers_->setGeometry(inside.left(), inside.top(), lineNumberWidth(), inside.height());
    }
}

// Only connected while the gutter exists, so lineNumbers_ is set here. A vertical scroll moves the
// gutter's pixels by the same amount; any other update repaints just the matching strip.
void CogTextEdit::scrollLineNumbers(const QRect& rect, int dy)
{
    if (dy != 0)
        lineNumbers_->scroll(0, dy);
    else
        lineNumbers_->update(0, rect.y(), lineNumbers_->width(), rect.height());
    // An update covering the whole viewport may come with a changed line count or font, so the
    // margin is recomputed then.
    if (rect.contains(viewport()->rect()))
        updateLineNumberMargin();
}

void CogTextEdit::paintLineNumbers(QPaintEvent* event)
{
    QPainter painter(lineNumbers_);
    const QPalette colours = palette();
    painter.fillRect(event->rect(), colours.color(QPalette::AlternateBase));
    const int caretBlock = caretLine();
    QTextBlock block = firstVisibleBlock();
    // The first visible block's top in viewport coordinates; each later block's top is found by
    // adding the heights of the blocks before it.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int width = lineNumbers_->width() - 4;
    QFont normal = font();
    QFont marked = font();
    marked.setBold(true);
    // Stops at the first block below the area being painted, and skips hidden blocks and those
    // wholly above it.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            const bool current = block.blockNumber() == caretBlock;
            painter.setFont(current ? marked : normal);
            // The caret's line is drawn bold in the text colour and the others in the placeholder
            // colour. The 4 pixels taken off the width keep the right-aligned numbers off the
            // gutter's edge.
            painter.setPen(current ? colours.color(QPalette::Text) : colours.color(QPalette::PlaceholderText));
            painter.drawText(0, top, width, height, Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}

void CogTextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // The gutter's height follows the box's new contents rect.
    if (lineNumbers_)
        updateLineNumberMargin();
}

void CogTextEdit::keyPressEvent(QKeyEvent* event)
{
    // A key the assist takes never reaches the box, and afterKey is then not called for it.
    if (keyAssist_ && keyAssist_->beforeKey(event))
        return;
    QPlainTextEdit::keyPressEvent(event);
    if (keyAssist_)
        keyAssist_->afterKey(event);
}

bool CogTextEdit::windowHasShortcut(const QKeySequence& keys) const
{
    const QWidget* owner = window();
    if (!owner)
        return false;
    // Looks through every QAction under the top-level window, not only its menus. Only enabled
    // actions count, and only their primary shortcut is compared.
    const auto actions = owner->findChildren<QAction*>();
    for (const QAction* action : actions) {
        if (action->isEnabled() && action->shortcut() == keys)
            return true;
    }
    return false;
}

bool CogTextEdit::event(QEvent* event)
{
    // The gutter's width depends on the font's digit width.
    if (event->type() == QEvent::FontChange && lineNumbers_)
        updateLineNumberMargin();
    // The box would claim keys such as Ctrl+X and Ctrl+A for itself; the window's menu takes them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (windowHasShortcut(QKeySequence(key->keyCombination()))) {
            // Ignoring the override while reporting it handled lets Qt deliver the key as the
            // action's shortcut instead of a key press to the box.
            event->ignore();
            return true;
        }
    }
    return TextBox::event(event);
}

void CogTextEdit::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URL data is accepted, so that a drop arrives here instead of being inserted as text.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void CogTextEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void CogTextEdit::dropEvent(QDropEvent* event)
{
    // URL drops are always consumed; the signal is only sent when at least one URL is a local
    // file.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        const QStringList paths = localFiles(event->mimeData());
        if (!paths.isEmpty())
            emit filesDropped(paths);
        return;
    }
    QPlainTextEdit::dropEvent(event);
}
