#include "windows/Verify.h"

#include "app/Program.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "core/VerbTable.h"
#include "core/VerbLookup.h"
#include "windows/MainWindow.h"
#include "services/Status.h"

void verifySelection(MainWindow& window)
{
    // The frame offers Verify only while a cog window is open; without one there is nothing selected.
    CogDocument* document = window.activeDocument();
    const QString selection = document ? document->text().selectedPlainText() : QString();
    const auto style = window.style() == MainWindow::Style::Frame ? VerbLookup::Window::Frame
                                                                  : VerbLookup::Window::Classic;
    Status& status = window.program().status();
    for (const QString& message : VerbLookup::messages(selection, style, VerbTable::instance()))
        status.ShowStatus(message);
}
