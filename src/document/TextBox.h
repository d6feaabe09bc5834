#pragma once

#include <QPlainTextEdit>

// A plain text box that takes pastes and drops only of something that holds data. On X11 an
// empty clipboard (nothing copied since the X server started, or the copying program has quit)
// comes as a source without a single format, which the stock box does not survive.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
