/*
 * Defines launchJK, declared in JKLaunch.h, taking the main window.
 */
#include "tools/JKLaunch.h"

#include "windows/MainWindow.h"

void launchJK(MainWindow&)
{
}
