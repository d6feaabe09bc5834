/*
 * Turns severities and finding kinds into the words used in compiler-style output.
 */
#include "check/Finding.h"

#include <QMetaEnum>

namespace coglang {

QString severityWord(Severity severity)
{
    switch (severity) {
    case Severity::Error: return QStringLiteral("error");
    case Severity::Warning: return QStringLiteral("warning");
    case Severity::Note: break;
    }
    return QStringLiteral("note");
}

QString ruleName(FindingKind kind)
{
    const QString key = QString::fromLatin1(QMetaEnum::fromType<FindingKind>().valueToKey(int(kind)));
    QString rule;
    for (QChar c : key) {
        // A dash goes before each capital but the first, so "TooManySymbols" becomes
        // "too-many-symbols".
        if (c.isUpper() && !rule.isEmpty())
            rule += QLatin1Char('-');
        rule += c.toLower();
    }
    return rule;
}

}
