#include "windows/CheckCog.h"

#include "check/CogChecker.h"
#include "core/EditorSettings.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "services/Status.h"
#include "toolwindows/ToolHost.h"
#include "toolwindows/frmCheck.h"
#include "windows/Forms.h"
#include "windows/ProgramServices.h"

#include <QPointer>

#include <algorithm>

namespace {

template <typename Findings, typename SeverityOf>
QString countText(const Findings& findings, SeverityOf severityOf)
{
    const auto notes = std::count_if(findings.begin(), findings.end(),
        [&](const auto& finding) { return severityOf(finding) == coglang::Severity::Note; });
    return Texts::cogChecked(int(findings.size() - notes), int(notes));
}

// Keeps the count Check Cog put in the status line current while the cog is checked again as it
// is typed, until the line tells something else. The later counts are not kept in the Message
// History: they are the same report, brought up to date.
class CheckCountFollower : public QObject {
public:
    CheckCountFollower(CogDocument& cog, ToolHost& window, const QString& shown)
        : QObject(&cog)
        , window_(&window.window())
        , host_(window)
        , shown_(shown)
    {
        setObjectName(QStringLiteral("checkCountFollower"));
        connect(&cog, &CogDocument::checked, this, [this, &cog] {
            if (!window_ || host_.statusLine() != shown_) {
                deleteLater();
                return;
            }
            if (cog.checkState() != CogDocument::CheckState::Current)
                return;
            shown_ = countText(cog.findings(), [](const PlacedFinding& placed) { return placed.finding.severity; });
            host_.setStatusText(shown_);
        });
    }

private:
    QPointer<QObject> window_;
    ToolHost& host_;
    QString shown_;
};

}

void checkCog(ProgramServices& program, ToolHost& window)
{
    CogDocument* document = window.targetCog();
    if (!document)
        return;
    const QVector<coglang::Finding> findings = document->checkNow();
    frmCheck* list = program.forms().tool<frmCheck>(&window.window());
    list->showCog(*document);
    window.showToolWindow(list);
    const QString count = countText(findings, [](const coglang::Finding& finding) { return finding.severity; });
    program.status().ShowStatus(count);
    delete document->findChild<QObject*>(QStringLiteral("checkCountFollower"), Qt::FindDirectChildrenOnly);
    if (window.statusLine() == count)
        new CheckCountFollower(*document, window, count);
}
