#pragma once

#include "document/TextBox.h"

#include <QStringList>

class QKeyEvent;

// Something that takes part in the box's typing (completion): it may take a key before the box
// and hears of every key after the box has handled it.
class KeyAssist {
public:
    virtual ~KeyAssist() = default;
    // true when the key was taken and the box must not handle it.
    virtual bool beforeKey(QKeyEvent* event) = 0;
    virtual void afterKey(QKeyEvent* event) = 0;
};

// The text box txtMain that holds a cog: no word wrap, the cog font, the program's own pop-up menu
// instead of the box's context menu, dropped files handed to its window instead of inserted as text,
// and the window's menu shortcuts taking their keys before the box (Ctrl+X is Verify, not Cut).
class CogTextEdit : public TextBox {
    Q_OBJECT
public:
    explicit CogTextEdit(QWidget* parent = nullptr);

    static QFont designFont();

    // The zero-based hard line that holds the start of the selection (or the caret).
    int caretLine() const;
    int selectionStart() const;
    int selectionLength() const;
    // The selected text with '\n' between lines.
    QString selectedPlainText() const;
    void select(int start, int length);
    // Replaces the selection, or inserts at the caret when nothing is selected; the caret ends
    // after the inserted text.
    void replaceSelection(const QString& text);

    // The gutter with line numbers, following the box's font; the caret's line is marked.
    void setLineNumbersShown(bool shown);
    bool lineNumbersShown() const { return lineNumbers_ != nullptr; }
    int lineNumberWidth() const;
    void paintLineNumbers(QPaintEvent* event);

    void setKeyAssist(KeyAssist* assist) { keyAssist_ = assist; }

signals:
    void filesDropped(const QStringList& paths);
    void popupRequested(const QPoint& globalPosition);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool windowHasShortcut(const QKeySequence& keys) const;
    void updateLineNumberMargin();
    void scrollLineNumbers(const QRect& rect, int dy);

    QWidget* lineNumbers_ = nullptr;
    KeyAssist* keyAssist_ = nullptr;
};
