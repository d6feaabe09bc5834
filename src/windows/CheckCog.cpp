#include "windows/CheckCog.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "services/Status.h"
#include "toolwindows/ToolHost.h"
#include "toolwindows/frmCheck.h"
#include "windows/Forms.h"
#include "windows/ProgramServices.h"

#include <algorithm>

void checkCog(ProgramServices& program, ToolHost& window)
{
    CogDocument* document = window.targetCog();
    if (!document)
        return;
    const QVector<coglang::Finding> findings = document->checkNow();
    frmCheck* list = program.forms().tool<frmCheck>(&window.window());
    list->showCog(*document);
    window.showToolWindow(list);
    const auto notes = std::count_if(findings.begin(), findings.end(),
        [](const coglang::Finding& finding) { return finding.severity == coglang::Severity::Note; });
    program.status().ShowStatus(Texts::cogChecked(int(findings.size() - notes), int(notes)));
}
