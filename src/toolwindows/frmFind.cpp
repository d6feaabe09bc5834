#include "toolwindows/frmFind.h"

frmFind::frmFind(Program& program, MainWindow& owner)
    : FindWindow(program, owner,
                 {QStringLiteral("frmFind"), QStringLiteral("Find / Replace"),
                  {QStringLiteral("txtFind"), QStringLiteral("txtReplace"), QStringLiteral("cmdSearch"),
                   QStringLiteral("radFirstInCog"), QStringLiteral("radNext"), QStringLiteral("radFirst"),
                   QStringLiteral("radAll"), QStringLiteral("cmdClose")},
                  QSize(5715, 1605)})
{
}
