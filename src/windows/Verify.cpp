#include "windows/Verify.h"

#include "core/VerbTable.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Status.h"

void verifySelection(Status& status, const CogDocument* document, VerbLookup::Window window)
{
    // The frame offers Verify only while a cog window is open; without one there is nothing selected.
    const QString selection = document ? document->text().selectedPlainText() : QString();
    for (const QString& message : VerbLookup::messages(selection, window, VerbTable::instance()))
        status.ShowStatus(message);
}
