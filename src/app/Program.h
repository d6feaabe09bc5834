#pragma once

#include "core/Preferences.h"
#include "core/SettingsStore.h"

#include <QString>
#include <QStringList>
#include <memory>

class CogRecovery;
class Forms;
class ProcessLauncher;
class Prompter;
class Status;
class HandOffServer;
class MainWindow;

// The running program: its services, its windows and the command line it was started with.
class Program {
public:
    Program(Prompter& prompter, ProcessLauncher& launcher);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    SettingsStore& settings() { return settings_; }
    Preferences& preferences() { return preferences_; }
    Prompter& prompter() { return prompter_; }
    ProcessLauncher& launcher() { return launcher_; }
    Status& status() { return *status_; }
    Forms& forms() { return *forms_; }
    CogRecovery& recovery() { return *recovery_; }

    // The cog the command line names (the first, when it names several).
    QString GetCommand() const { return commandLines_.value(0); }
    // Every cog the command line names.
    QStringList GetCommands() const { return commandLines_; }

    struct Started {
        MainWindow* window = nullptr; // the main window shown, nullptr when the program ends at once
        int exitCode = 0;
    };
    // Keeps the command line and shows the main window ViewStyle names, or hands the command line
    // to a running instance.
    Started Main(const QString& commandLine);
    // The same for a command line that names several cogs.
    Started Main(const QStringList& commandLines);

    // The path of the program's own executable, to start new instances.
    static QString ownExecutable();

private:
    SettingsStore settings_;
    Preferences preferences_{settings_};
    Prompter& prompter_;
    ProcessLauncher& launcher_;
    std::unique_ptr<Status> status_;
    std::unique_ptr<CogRecovery> recovery_;
    std::unique_ptr<Forms> forms_;
    std::unique_ptr<HandOffServer> handOffServer_;
    QStringList commandLines_;
};
