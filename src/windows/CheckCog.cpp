#include "windows/CheckCog.h"

#include "check/CogChecker.h"
#include "core/EditorSettings.h"
#include "core/Texts.h"
#include "editor/CogAssist.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Status.h"
#include "toolwindows/frmCheck.h"
#include "windows/Forms.h"
#include "windows/ProgramServices.h"
#include "windows/TargetWindow.h"

#include <algorithm>

void checkCog(ProgramServices& program, TargetWindow& window)
{
    CogDocument* document = window.activeDocument();
    if (!document)
        return;
    const coglang::GameChoice game = EditorSettings::read(program.preferences()).checkGame;
    const QVector<coglang::Finding> findings = coglang::checkCog(document->plainText(), game);
    if (CogAssist* assist = CogAssist::of(document->text()))
        assist->setFindings(findings);
    frmCheck* list = program.forms().tool<frmCheck>(&window.window());
    list->showCog(document->text());
    window.showToolWindow(list);
    const auto notes = std::count_if(findings.begin(), findings.end(),
        [](const coglang::Finding& finding) { return finding.severity == coglang::Severity::Note; });
    program.status().ShowStatus(Texts::cogChecked(int(findings.size() - notes), int(notes)));
}
