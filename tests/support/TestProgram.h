#pragma once

#include "WindowTest.h"

#include "app/Program.h"

// A whole program for one test of its start: the main window comes from Program::Main, as it does
// when the program runs (the start choice, the hand-off to a running frame, the recovery offer).
struct TestProgram : ProgramFixture<Program> {
    using ProgramFixture::ProgramFixture;

    // Starts the main window that `style` names, on an empty command line.
    MainWindow* start(const QString& style)
    {
        set(Pref::ViewStyle.key, style);
        return program.Main(QString()).window;
    }
    mdiMain* startFrame() { return qobject_cast<mdiMain*>(start(QStringLiteral("MDI"))); }
};
