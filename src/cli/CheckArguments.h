#pragma once

#include "check/Game.h"

#include <QString>
#include <QStringList>

// The command line of mirlet-check:
// mirlet-check [--game=jk|mots|detect] [--format=text|json] [--quiet] [--fix|--diff] PATH...
struct CheckArguments {
    coglang::GameChoice game = coglang::GameChoice::Detect;
    bool json = false;
    bool quiet = false;
    bool fix = false;
    bool diff = false;
    QStringList paths;
    bool helpAsked = false;
    bool versionAsked = false;
    QString helpText;
    QString usageError; // empty when the command line is usable
};

// arguments holds the program name first, as QCoreApplication::arguments() does.
CheckArguments parseCheckArguments(const QStringList& arguments);
