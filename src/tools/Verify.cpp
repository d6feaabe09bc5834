/*
 * Defines verifySelection, declared in Verify.h, taking the main window.
 */
#include "tools/Verify.h"

#include "windows/MainWindow.h"

void verifySelection(MainWindow&)
{
}
