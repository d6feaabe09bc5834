#pragma once

#include <QString>

// What the file named as a program to start (Parsec, the game) tells of why it could not start.
namespace ProgramFile {

// A sentence naming the file and the reason a start of it failed: no such file, a folder, a file
// not marked executable, or a file the system would not run.
QString whyNotStarted(const QString& path);

}
