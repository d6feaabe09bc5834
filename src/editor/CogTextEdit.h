#pragma once

#include "editor/TextBox.h"

#include <QStringList>
#include <QVector>

class QKeyEvent;

// Something that takes part in the box's typing (completion): it hears of every key after the box
// has handled it.
class KeyAssist {
public:
    virtual ~KeyAssist() = default;
    virtual void afterKey(QKeyEvent* event) = 0;
};

// The text box txtMain that holds a cog: no word wrap, the cog font and colours, the program's own
// pop-up menu instead of the box's context menu, dropped files handed to its window instead of
// inserted as text, and the window's menu shortcuts taking their keys before the box (Ctrl+X is
// Verify, not Cut).
//
// The box holds the cog's text with its own line breaks, exactly as the file has them. The rest of
// the program speaks of positions in the plain text, where every line break is one '\n'; the box
// translates them to its own positions.
class CogTextEdit : public TextBox {
    Q_OBJECT
public:
    explicit CogTextEdit(QWidget* parent = nullptr);

    static QFont designFont();

    // Takes the font for the whole text (and the line numbers).
    void setFont(const QFont& font);

    // The text exactly as the box holds it (UTF-8, line breaks included), valid until the next edit.
    QByteArrayView boxText() const;
    // The text between two positions of the box as the box holds it, valid until the next edit.
    QByteArrayView boxRange(int from, int to) const;
    // The text with '\n' for every line break.
    QString plainText() const;
    // One line's text without its line break.
    QString lineText(int line) const;
    int lineCount() const;

    // The zero-based hard line that holds the start of the selection (or the caret).
    int caretLine() const;
    // The caret's column, in characters of its line.
    int caretColumn() const;
    // The zero-based line and column (in characters of its line) of a position of the box.
    int lineAt(int boxPosition) const;
    int columnAt(int boxPosition) const;
    int selectionStart() const;
    int selectionLength() const;
    // The selected text with '\n' between lines.
    QString selectedPlainText() const;
    void select(int start, int length);
    // The caret at a position of the box, nothing selected.
    void placeCaret(int boxPosition);
    // The caret to the start of a zero-based line (the last line for one past the end), scrolled
    // into view.
    void goToLine(int line);
    // Selects as select() does, for a jump to a place: the line comes to stand near the top of the
    // view, so that what follows it shows below (and a window over the lower part of the text does
    // not hide it). A line in view already stays where it is unless evenInView; a box not laid
    // out yet (a cog just opened) cannot tell what is in view.
    void selectNearTop(int start, int length, bool evenInView = false);
    // Replaces the selection, or inserts at the caret when nothing is selected; the caret ends
    // after the inserted text. Each '\n' becomes the box's line break.
    void replaceSelection(const QString& text);
    // Return: a line break of the kind new lines take, or of its neighbour's kind where the two
    // would merge into one CR LF.
    void insertLineBreak();
    // The Delete key: deletes the selection, or else the character after the caret.
    void deleteForward();
    // Replaces the text between two positions of the box with text in the box's own form.
    void replaceRange(int from, int to, const QByteArray& boxText);
    // A plain text in the box's own form: each '\n' the box's line break.
    QByteArray boxBytes(const QString& plain) const;

    // Groups the edits until endChange into one change: one step for Undo, one edited().
    void beginChange();
    void endChange();
    // Inside a change: Undo and Redo of it put the caret back on the line it is on now, instead of
    // where the component last edited (the end of a whole text replaced).
    void keepCaretLineInUndo();

    // The box's positions of ascending plain-text offsets, found in one pass.
    QVector<int> boxPositions(const QVector<qsizetype>& plainOffsets) const;
    int boxPosition(qsizetype plainOffset) const;
    int plainOffset(int boxPosition) const;
    // Where a position of the box is drawn, in viewport coordinates: its character cell.
    QRect positionRect(int boxPosition) const;
    // Where the selection (or the caret) is drawn on the screen: its first line's part of it, within
    // the part of the text in view.
    QRect selectionOnScreen() const;
    // The position under a point of the viewport, or -1 when no character is near.
    int positionAt(const QPoint& point) const;

    // The margin with line numbers, following the box's font.
    void setLineNumbersShown(bool shown);
    bool lineNumbersShown() const { return lineNumbersShown_; }
    int lineNumberWidth() const;

    // Points added to (or taken from) the font size of the whole text and the line numbers; 0 shows
    // the font as chosen. Ctrl+wheel zooms a notch at a time.
    int zoomLevel() const;

    void setKeyAssist(KeyAssist* assist) { keyAssist_ = assist; }

    // Tells of the edits made since the last report (edited()); the box does so by itself after
    // its own commands and keys, and whoever edits it through the component's messages calls it.
    void reportEdits();

public slots:
    void undo() override;
    void redo() override;
    void cut() override;
    void paste() override;

signals:
    // The text changed: once for each edit, or once for a group of them.
    void edited();
    // The text between two positions of the box is about to change (from == to for an insertion).
    void aboutToEdit(int from, int to);
    // The same moment in lengths: `removed` bytes of the box's text at `position` are about to be
    // replaced by `inserted` bytes.
    void aboutToReplace(int position, int removed, int inserted);
    void filesDropped(const QStringList& paths);
    void popupRequested(const QPoint& globalPosition);
    // The font or the colours changed: every style was reset to them.
    void lookChanged();
    // The zoom changed, by a key, the wheel or zoomTo.
    void zoomChanged(int level);

protected:
    bool event(QEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool windowHasShortcut(const QKeySequence& keys) const;
    // The characters between the start of a line and a position on it.
    long columnOf(long position, long lineStart) const;
    void applyLook();
    void noteEdit(int position, int type, int length, int token);
    void restoreCaretLine();
    // Bytes to replace the selection with, their line breaks kept apart from the neighbours'.
    QByteArray keptApartAtSelection(const QByteArray& bytes) const;
    void updateLineNumberMargin();

    bool lineNumbersShown_ = false;
    int changeDepth_ = 0;
    bool editPending_ = false;
    // The line an Undo or Redo of a change marked by keepCaretLineInUndo puts the caret on; -1 for none.
    int undoneCaretLine_ = -1;
    bool changedInGroup_ = false;
    KeyAssist* keyAssist_ = nullptr;
    // The part of a wheel notch turned with Ctrl held (a touchpad's scrolling comes in small parts).
    int zoomTurn_ = 0;
};
