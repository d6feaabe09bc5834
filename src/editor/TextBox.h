#pragma once

#include <Qsci/qsciscintilla.h>

// A text box that takes pastes and drops only of something that holds data. On X11 an empty
// clipboard (nothing copied since the X server started, or the copying program has quit) comes as
// a source without a single format, which a text box must not try to read.
class TextBox : public QsciScintilla {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

public slots:
    void paste() override;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
};
