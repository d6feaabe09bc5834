#pragma once

#include "check/Finding.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The findings of one checked cog.
struct CheckedCog {
    QString name;
    QVector<coglang::Finding> findings;
};

// "file:line:column: level: message [rule]", the form compilers use, so that editors and CI systems
// link the line to its place.
QString findingLine(const QString& name, const coglang::Finding& finding);

// One JSON array of objects with the fields file, line, column, level, message and rule.
QByteArray findingsJson(const QVector<CheckedCog>& cogs);
