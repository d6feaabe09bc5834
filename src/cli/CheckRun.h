#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

// Exit statuses of mirlet-check.
enum CheckStatus {
    CheckClean = 0, // nothing at warning level or above
    CheckFoundProblems = 1,
    CheckFailed = 2, // a usage error, or a file that could not be read (the others are checked)
};

// Runs mirlet-check on a command line (program name first); findings go to out, usage and read
// errors and the summary to err. Returns the exit status.
int runCheck(const QStringList& arguments, QIODevice& standardInput, QTextStream& out, QTextStream& err);
