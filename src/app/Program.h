#pragma once

#include "windows/ProgramServices.h"

#include <QString>
#include <QStringList>
#include <memory>

class HandOffServer;
class MainWindow;

// The running program: its services, and the start that shows the main window ViewStyle names.
class Program : public ProgramServices {
public:
    Program(Prompter& prompter, ProcessLauncher& launcher, const Timing& timing = {});
    ~Program();

    struct Started {
        MainWindow* window = nullptr; // the main window shown, nullptr when the program ends at once
        int exitCode = 0;
    };
    // Keeps the command line and shows the main window ViewStyle names, or hands the command line
    // to a running instance.
    Started Main(const QString& commandLine);
    // The same for a command line that names several cogs.
    Started Main(const QStringList& commandLines);

private:
    std::unique_ptr<HandOffServer> handOffServer_;
};
