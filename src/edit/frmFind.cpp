/*
 * Gives the shared find window the object name "frmFind".
 */
#include "edit/frmFind.h"

frmFind::frmFind(Program& program, MainWindow& owner)
    : FindWindow(program, owner, QStringLiteral("frmFind"))
{
}
