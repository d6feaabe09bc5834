#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

// Exit statuses of mirlet-check.
enum CheckStatus {
    CheckClean = 0, // nothing at warning level or above
    CheckFoundProblems = 1,
    // A usage error, a file that could not be read or rewritten (the others are checked), or output
    // that could not be written.
    CheckFailed = 2,
};

// Runs mirlet-check on a command line (program name first); findings (or the diff) go to output,
// usage, read and write errors and the summary to err. A standard input that is not open cannot be
// read. Returns the exit status.
int runCheck(const QStringList& arguments, QIODevice& standardInput, QIODevice& output, QTextStream& err);
