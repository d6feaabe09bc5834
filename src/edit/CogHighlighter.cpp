/*
 * Colours a plain text box's lines on demand. Each block keeps its lexer end state as its user
 * state, and an edit lowers the first line whose state must be re-read. Every paint of the
 * viewport re-reads states up to the last visible line, then sets layout formats on visible lines
 * whose colouring stamp differs from the current one. Bumping the stamp recolours every line when
 * it is next shown.
 */
#include "edit/CogHighlighter.h"

#include "document/CogBlockData.h"
#include "document/FormatOnlyScope.h"
#include "edit/KnownVerbs.h"

#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextLayout>

#include <limits>

using coglang::TokenKind;

namespace {

// firstUnread_ value meaning no line waits to be re-read; it exceeds any line number, so
// readStates returns at once.
constexpr int AllRead = std::numeric_limits<int>::max();

// A state no line has yet.
constexpr int Unread = -1;

}

CogHighlighter::CogHighlighter(QPlainTextEdit& box, const CogPalette& palette)
    : box_(box)
    , viewport_(box.viewport())
    , palette_(palette)
{
    // Format-only changes made under FormatOnlyScope are not text edits, so colouring never marks
    // its own lines unread.
    connect(box_.document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        if (!FormatOnlyScope::active() && (removed || added))
            textChanged(position);
    });
    viewport_->installEventFilter(this);
    // Forces a first paint so the visible lines are coloured at once.
    viewport_->update();
}

void CogHighlighter::removeColours()
{
    // Removed first, so no later paint colours the lines again.
    box_.viewport()->removeEventFilter(this);
    const FormatOnlyScope formatsOnly;
    QTextCursor edit(box_.document());
    edit.beginEditBlock();
    for (QTextBlock block = box_.document()->begin(); block.isValid(); block = block.next()) {
        if (CogBlockData* data = CogBlockData::find(block); data && data->colouring != 0) {
            block.layout()->setFormats({});
            data->colouring = 0;
        }
    }
    edit.endEditBlock();
    box_.viewport()->update();
}

void CogHighlighter::setPalette(const CogPalette& palette)
{
    palette_ = palette;
    // Every stored stamp is now stale, so each line is recoloured when it is next painted.
    ++colouring_;
    box_.viewport()->update();
}

void CogHighlighter::textChanged(int position)
{
    firstUnread_ = qMin(firstUnread_, box_.document()->findBlock(position).blockNumber());
}

int CogHighlighter::stateBefore(const QTextBlock& block) const
{
    const QTextBlock previous = block.previous();
    return previous.isValid() ? previous.userState() : coglang::initialLexState;
}

void CogHighlighter::readStates(int last)
{
    if (firstUnread_ > last)
        return;
    QTextBlock block = box_.document()->findBlockByNumber(firstUnread_);
    if (!block.isValid()) {
        firstUnread_ = AllRead;
        return;
    }
    int state = stateBefore(block);
    for (; block.isValid() && block.blockNumber() <= last; block = block.next()) {
        state = coglang::lexCogLine(block.text(), state).endState;
        block.setUserState(state);
        // A line whose start state was re-read may have new tokens, so its stamp is cleared.
        if (CogBlockData* data = CogBlockData::find(block))
            data->colouring = 0;
    }
    firstUnread_ = block.isValid() ? block.blockNumber() : AllRead;
}

void CogHighlighter::colourLines(int first, int last)
{
    // States first, so stateBefore gives a current state for every line in the range.
    readStates(last);
    const FormatOnlyScope formatsOnly;
    QTextCursor edit(box_.document());
    bool editing = false;
    for (QTextBlock block = box_.document()->findBlockByNumber(first); block.isValid() && block.blockNumber() <= last;
         block = block.next()) {
        CogBlockData& data = CogBlockData::of(block);
        if (data.colouring == colouring_)
            continue;
        // Begun only at the first stale line, so a paint with nothing to recolour opens no edit
        // block.
        if (!editing) {
            // One edit block tells the text box's layout about every recoloured line at once.
            edit.beginEditBlock();
            editing = true;
        }
        const QString text = block.text();
        QList<QTextLayout::FormatRange> ranges;
        for (const coglang::LexToken& token : coglang::lexCogLine(text, stateBefore(block)).tokens) {
            // Operators stay uncoloured; identifiers are coloured only when their lower-case text
            // is a known verb.
            if (token.kind == TokenKind::Operator)
                continue;
            QTextCharFormat format;
            if (token.kind == TokenKind::Identifier) {
                if (!KnownVerbs::contains(QStringView(text).mid(token.start, token.length).toString().toLower()))
                    continue;
                format = palette_.verb();
            } else {
                format = palette_.format(token.kind);
            }
            ranges.append({token.start, token.length, format});
        }
        block.layout()->setFormats(ranges);
        data.colouring = colouring_;
    }
    if (editing)
        edit.endEditBlock();
}

bool CogHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == viewport_.data()) {
        const QRect area = viewport_->rect();
        const int first = box_.cursorForPosition(area.topLeft()).blockNumber();
        // One line past the one at the bottom edge, so a partly shown line is coloured too.
        const int last = box_.cursorForPosition(area.bottomLeft()).blockNumber() + 1;
        colourLines(first, last);
    }
    // The paint goes on as usual, so the new formats show in this same paint.
    return QObject::eventFilter(watched, event);
}
