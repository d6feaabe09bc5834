/*
 * The MDI frame's Find / Replace: gives FindWindow its settings section, title, control names in
 * another order than the Classic window's, and size.
 */
#include "toolwindows/frmFind.h"

frmFind::frmFind(const ToolContext& context, CogTarget& ownerCog, CogFinder& finder, QWidget* owner)
    : FindWindow(context, ownerCog, finder, owner,
        {QStringLiteral("frmFind"), QStringLiteral("Find / Replace"),
            {QStringLiteral("txtFind"), QStringLiteral("txtReplace"), QStringLiteral("cmdSearch"),
                QStringLiteral("radFirstInCog"), QStringLiteral("radNext"), QStringLiteral("chkWholeWord"),
                QStringLiteral("radFirst"), QStringLiteral("radAll"), QStringLiteral("cmdClose")},
            QSize(5715, 1605)})
{
}
