#pragma once

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"

class QListWidget;
class QPushButton;

// "Message History": every status message since it was loaded, oldest first.
class frmHistory : public ToolWindow {
    Q_OBJECT
public:
    frmHistory(const ToolContext& context, QWidget* owner);

    void append(const QString& message);
    QStringList entries() const;

    QListWidget* lstHistory;
    QPushButton* cmdClear;
    QPushButton* cmdClose;

private:
};
