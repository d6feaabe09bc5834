/*
 * Constructs a tool window of its owner, deleted on close, with its object name and the program
 * reference.
 */
#include "reference/frmVerbs.h"

#include "app/Program.h"

frmVerbs::frmVerbs(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , program_(program)
{
    setObjectName(QStringLiteral("frmVerbs"));
    setAttribute(Qt::WA_DeleteOnClose);
}
