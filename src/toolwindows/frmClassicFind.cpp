#include "toolwindows/frmClassicFind.h"

frmClassicFind::frmClassicFind(Program& program, MainWindow& owner)
    : FindWindow(program, owner,
                 {QStringLiteral("frmClassicFind"), QStringLiteral("Find /  Replace"),
                  {QStringLiteral("txtFind"), QStringLiteral("radFirstInCog"), QStringLiteral("radNext"),
                   QStringLiteral("txtReplace"), QStringLiteral("radAll"), QStringLiteral("radFirst"),
                   QStringLiteral("cmdSearch"), QStringLiteral("cmdClose")},
                  QSize(5805, 1740)})
{
}
