#include "toolwindows/frmClassicFind.h"

frmClassicFind::frmClassicFind(const ToolContext& context, CogTarget& ownerCog, QWidget* owner)
    : FindWindow(context, ownerCog, owner,
        {QStringLiteral("frmClassicFind"), QStringLiteral("Find /  Replace"),
            {QStringLiteral("txtFind"), QStringLiteral("radFirstInCog"), QStringLiteral("radNext"),
                QStringLiteral("txtReplace"), QStringLiteral("radAll"), QStringLiteral("radFirst"),
                QStringLiteral("cmdSearch"), QStringLiteral("cmdClose")},
            QSize(5805, 1740)})
{
}
