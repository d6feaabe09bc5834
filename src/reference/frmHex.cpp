/*
 * Constructs a tool window of its owner, deleted on close, holding the program.
 */
#include "reference/frmHex.h"

#include "app/Program.h"

frmHex::frmHex(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , program_(program)
{
    setObjectName(QStringLiteral("frmHex"));
    setAttribute(Qt::WA_DeleteOnClose);
}
