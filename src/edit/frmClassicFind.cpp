/*
 * Gives the shared find window the object name "frmClassicFind".
 */
#include "edit/frmClassicFind.h"

frmClassicFind::frmClassicFind(Program& program, MainWindow& owner)
    : FindWindow(program, owner, QStringLiteral("frmClassicFind"))
{
}
