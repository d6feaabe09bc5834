/*
 * Constructs a tool window of its owner that deletes itself on close and keeps the program
 * reference.
 */
#include "reference/frmSymbol.h"

#include "app/Program.h"

frmSymbol::frmSymbol(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , program_(program)
{
    setObjectName(QStringLiteral("frmSymbol"));
    setAttribute(Qt::WA_DeleteOnClose);
}
