/*
 * Constructs a tool window of its owner that deletes itself when closed and keeps the program.
 */
#include "reference/frmSelector.h"

#include "app/Program.h"

frmSelector::frmSelector(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Tool)
    , program_(program)
{
    setObjectName(QStringLiteral("frmSelector"));
    setAttribute(Qt::WA_DeleteOnClose);
}
