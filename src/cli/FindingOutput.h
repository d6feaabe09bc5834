#pragma once

#include "check/Finding.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The findings of one checked cog.
struct CheckedCog {
    QString name;
    QVector<coglang::Finding> findings;
    QVector<coglang::Finding> fixed; // whose fixes --fix made
};

// A name as text output shows it: control characters (a newline, a tab, an escape ...) written as
// C escapes ("\n", "\x1b"), so that each finding stays one line and a name cannot steer the terminal.
QString shownName(const QString& name);

// "file:line:column: level: message [rule]", the form compilers use, so that editors and CI systems
// link the line to its place.
QString findingLine(const QString& name, const coglang::Finding& finding);
// "file:line:column: fixed: title [rule]" for a fix made.
QString fixLine(const QString& name, const coglang::Finding& finding);

// One JSON array of objects with the fields file, line, column, level, message and rule; a fix made
// has the level "fixed" and the fix's title as its message.
QByteArray findingsJson(const QVector<CheckedCog>& cogs);
