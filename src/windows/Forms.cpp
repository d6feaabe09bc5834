#include "windows/Forms.h"

#include "toolwindows/FindWindow.h"
#include "toolwindows/frmHistory.h"

Forms::~Forms()
{
    // Main windows own the tool windows they opened; what is left was made without one.
    for (const QPointer<QWidget>& window : std::as_const(tools_))
        delete window.data();
    delete find_.data();
}

frmHistory* Forms::history(QWidget* owner)
{
    return tool<frmHistory>(owner);
}

frmHistory* Forms::loadedHistory() const
{
    return loaded<frmHistory>();
}

FindWindow* Forms::loadedFind() const
{
    return find_;
}
