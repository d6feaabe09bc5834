/*
 * Makes a named tool window over its owner that is deleted when it closes.
 */
#include "edit/FindWindow.h"

#include "windows/MainWindow.h"

FindWindow::FindWindow(Program& program, MainWindow& owner, const QString& name)
    : QWidget(&owner, Qt::Tool)
    , program_(program)
    , owner_(owner)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
}
