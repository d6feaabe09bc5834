/*
 * Creates the Options window as a parentless top-level widget, deleted on close.
 */
#include "app/frmOptions.h"

#include "app/Program.h"

frmOptions::frmOptions(Program& program)
    : QWidget(nullptr, Qt::Window)
    , program_(program)
{
    setObjectName(QStringLiteral("frmOptions"));
    setAttribute(Qt::WA_DeleteOnClose);
}
