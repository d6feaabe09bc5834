#include "toolwindows/frmFind.h"

frmFind::frmFind(const ToolContext& context, CogTarget& ownerCog, QWidget* owner)
    : FindWindow(context, ownerCog, owner,
        {QStringLiteral("frmFind"), QStringLiteral("Find / Replace"),
            {QStringLiteral("txtFind"), QStringLiteral("txtReplace"), QStringLiteral("cmdSearch"),
                QStringLiteral("radFirstInCog"), QStringLiteral("radNext"), QStringLiteral("radFirst"),
                QStringLiteral("radAll"), QStringLiteral("cmdClose")},
            QSize(5715, 1605)})
{
}
