#include "windows/Verify.h"

#include "core/VerbTable.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Status.h"

void verifySelection(Status& status, const CogDocument* document, VerbLookup::Window window)
{
    // The frame offers Verify only while a cog window is open; without one there is nothing selected.
    QString name;
    if (document) {
        const CogTextEdit& text = document->text();
        name = VerbLookup::verifiedName(text.selectedPlainText(), text.lineText(text.caretLine()), text.caretColumn());
    }
    for (const QString& message : VerbLookup::messages(name, window, VerbTable::instance()))
        status.ShowStatus(message);
}
