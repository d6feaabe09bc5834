#include "windows/CheckCog.h"

#include "app/Program.h"
#include "core/Texts.h"
#include "check/CogChecker.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "editor/CogAssist.h"
#include "core/EditorSettings.h"
#include "toolwindows/frmCheck.h"
#include "windows/Forms.h"
#include "windows/MainWindow.h"
#include "services/Status.h"

#include <algorithm>

void checkCog(MainWindow& window)
{
    CogDocument* document = window.activeDocument();
    if (!document)
        return;
    const coglang::GameChoice game = EditorSettings::read(window.program().preferences()).checkGame;
    const QVector<coglang::Finding> findings = coglang::checkCog(document->plainText(), game);
    if (CogAssist* assist = CogAssist::of(document->text()))
        assist->setFindings(findings);
    frmCheck* list = window.program().forms().check(&window);
    list->showCog(document->text());
    window.showToolWindow(list);
    const auto notes = std::count_if(findings.begin(), findings.end(), [](const coglang::Finding& finding) {
        return finding.severity == coglang::Severity::Note;
    });
    window.program().status().ShowStatus(Texts::cogChecked(int(findings.size() - notes), int(notes)));
}
