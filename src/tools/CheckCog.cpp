/*
 * Runs the cog checker on the active cog window's text and reports the result three ways: to the
 * editor's assist, in the Cog Check tool window and on the status bar.
 */
#include "tools/CheckCog.h"

#include "app/Program.h"
#include "app/Texts.h"
#include "check/CogChecker.h"
#include "document/CogDocument.h"
#include "document/CogTextEdit.h"
#include "edit/CogAssist.h"
#include "edit/EditorSettings.h"
#include "tools/frmCheck.h"
#include "windows/Forms.h"
#include "windows/MainWindow.h"
#include "windows/Status.h"

#include <algorithm>

void checkCog(MainWindow& window)
{
    CogDocument* document = window.activeDocument();
    // With no active cog window nothing is checked and no window opens.
    if (!document)
        return;
    const coglang::GameChoice game = EditorSettings::read(window.program().settings()).checkGame;
    const QVector<coglang::Finding> findings = coglang::checkCog(document->plainText(), game);
    if (CogAssist* assist = CogAssist::of(document->text()))
        assist->setFindings(findings);
    frmCheck* list = window.program().forms().check(&window);
    list->showCog(document->text());
    window.showToolWindow(list);
    // Notes are counted apart from the other findings: 5 findings with 2 notes give the status 3
    // and 2.
    const auto notes = std::count_if(findings.begin(), findings.end(), [](const coglang::Finding& finding) {
        return finding.severity == coglang::Severity::Note;
    });
    window.program().status().ShowStatus(Texts::cogChecked(int(findings.size() - notes), int(notes)));
}
