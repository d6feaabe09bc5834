#pragma once

#include "toolwindows/ToolContext.h"

#include <QMainWindow>

class QAction;
class TextBox;

// "Clippy": a free-floating scratch pad for a piece of cog text; "Send to Cog" puts it back at
// the caret of the active cog. Every Clippy window is a new one with its own text.
class frmClip : public QMainWindow {
    Q_OBJECT
public:
    frmClip(const ToolContext& context, QWidget* owner);

    QString text() const;
    void setText(const QString& text);

    TextBox* Clip;
    QAction* mnuSend;

public slots:
    void mnuSend_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ToolContext context_;
};
