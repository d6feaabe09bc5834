#include "tools/CheckCog.h"

#include "app/Program.h"
#include "app/Texts.h"
#include "check/CogChecker.h"
#include "document/CogDocument.h"
#include "document/CogTextEdit.h"
#include "edit/CogAssist.h"
#include "tools/frmCheck.h"
#include "windows/Forms.h"
#include "windows/MainWindow.h"
#include "windows/Status.h"

void checkCog(MainWindow& window)
{
    CogDocument* document = window.activeDocument();
    if (!document)
        return;
    const QVector<coglang::Finding> findings = coglang::checkCog(document->plainText());
    if (CogAssist* assist = CogAssist::of(document->text()))
        assist->setFindings(findings);
    frmCheck* list = window.program().forms().check(&window);
    list->showFindings(document->text(), findings);
    window.showToolWindow(list);
    window.program().status().ShowStatus(Texts::cogChecked(int(findings.size())));
}
