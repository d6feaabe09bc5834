#pragma once

#include "edit/CogPalette.h"

#include <QObject>
#include <QPointer>

class QPlainTextEdit;
class QTextBlock;

// Colours a cog as the engine reads it. Only the lines in view are coloured, just before they are
// painted, so opening a long cog costs no more than its first screen; each line's reading state
// (section, open literal) is kept with the line, so an edit re-reads the text from the edited line
// down to the last line in view only.
class CogHighlighter : public QObject {
    Q_OBJECT
public:
    CogHighlighter(QPlainTextEdit& box, const CogPalette& palette);

    // Takes the colours off every line, when colouring is switched off.
    void removeColours();

    void setPalette(const CogPalette& palette);
    // Colours the lines first to last (0-based) now; painting does this for the lines in view.
    void colourLines(int first, int last);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged(int position);
    // Reads the lines up to last, from the first line whose state is not known.
    void readStates(int last);
    int stateBefore(const QTextBlock& block) const;

    QPlainTextEdit& box_;
    // The box's viewport, known apart: it sends events while the box itself is being destroyed.
    QPointer<QWidget> viewport_;
    CogPalette palette_;
    // Which colouring is current; lines whose formats show an older one are coloured again.
    quint32 colouring_ = 1;
    // The first line whose state is not known.
    int firstUnread_ = 0;
};
