#include "tools/ParsecLaunch.h"

#include "windows/MainWindow.h"

void launchParsec(MainWindow&)
{
}
