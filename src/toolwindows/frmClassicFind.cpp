/*
 * The Classic window's Find / Replace: gives FindWindow its settings section, title, control names
 * and size, and works on the cog passed as ownerCog.
 */
#include "toolwindows/frmClassicFind.h"

frmClassicFind::frmClassicFind(const ToolContext& context, CogTarget& ownerCog, CogFinder& finder, QWidget* owner)
    : FindWindow(context, ownerCog, finder, owner,
        {QStringLiteral("frmClassicFind"), QStringLiteral("Find /  Replace"),
            {QStringLiteral("txtFind"), QStringLiteral("radFirstInCog"), QStringLiteral("radNext"),
                QStringLiteral("chkWholeWord"), QStringLiteral("txtReplace"), QStringLiteral("radAll"),
                QStringLiteral("radFirst"), QStringLiteral("cmdSearch"), QStringLiteral("cmdClose")},
            QSize(5805, 1740)})
{
}
