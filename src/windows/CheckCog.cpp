#include "windows/CheckCog.h"

#include "check/CogChecker.h"
#include "core/EditorSettings.h"
#include "core/Texts.h"
#include "editor/CogAssist.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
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
    const coglang::GameChoice game = EditorSettings::read(program.preferences()).checkGame;
    const QVector<coglang::Finding> findings = coglang::checkCog(document->plainText(), game);
    document->setLastCheck(findings);
    if (CogAssist* assist = CogAssist::of(document->text()))
        assist->underline(findings);
    frmCheck* list = program.forms().tool<frmCheck>(&window.window());
    list->showCog(*document);
    window.showToolWindow(list);
    const auto notes = std::count_if(findings.begin(), findings.end(),
        [](const coglang::Finding& finding) { return finding.severity == coglang::Severity::Note; });
    program.status().ShowStatus(Texts::cogChecked(int(findings.size() - notes), int(notes)));
}
