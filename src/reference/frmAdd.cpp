/*
 * Constructs a tool window of its owner, deleted when closed, keeping the program.
 */
#include "reference/frmAdd.h"

#include "app/Program.h"

frmAdd::frmAdd(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , program_(program)
{
    setObjectName(QStringLiteral("frmAdd"));
    setAttribute(Qt::WA_DeleteOnClose);
}
