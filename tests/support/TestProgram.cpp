/*
 * Reads the Message History through the program's loaded history window, empty when none is
 * loaded, and opens a file in a main window.
 */
#include "TestProgram.h"

#include "toolwindows/frmHistory.h"
#include "windows/Forms.h"

QStringList TestProgram::history() const
{
    frmHistory* window = const_cast<Program&>(program).forms().loadedHistory();
    return window ? window->entries() : QStringList();
}

CogDocument* openCog(MainWindow& window, const QString& path)
{
    QString file = path;
    window.OpenFile(file);
    return window.activeDocument();
}
