/*
 * Turns checked cogs' findings into the text lines and the JSON array the command line prints.
 * findingLine and fixLine both go through placedLine, which escapes the name with shownName.
 * findingsJson builds each entry with findingObject and, for each cog, puts the fixes made before
 * the findings that remain. The JSON entries carry the name unescaped, as JSON's own string
 * escaping covers control characters.
 */
#include "cli/FindingOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString placedLine(const QString& name, const coglang::Finding& finding, const QString& level, const QString& message)
{
    return QStringLiteral("%1:%2:%3: %4: %5 [%6]")
        .arg(shownName(name))
        .arg(finding.line)
        .arg(finding.column)
        .arg(level, message, coglang::ruleName(finding.kind));
}

QJsonObject findingObject(
    const QString& name, const coglang::Finding& finding, const QString& level, const QString& message)
{
    return QJsonObject{
        {QStringLiteral("file"), name},
        {QStringLiteral("line"), finding.line},
        {QStringLiteral("column"), finding.column},
        {QStringLiteral("level"), level},
        {QStringLiteral("message"), message},
        {QStringLiteral("rule"), coglang::ruleName(finding.kind)},
    };
}

}

QString shownName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        // Only characters of the Other_Control category are escaped; any other character passes
        // unchanged, non-ASCII letters included.
        if (c.category() != QChar::Other_Control) {
            shown += c;
            continue;
        }
        switch (c.unicode()) {
        case '\n': shown += QStringLiteral("\\n"); break;
        case '\r': shown += QStringLiteral("\\r"); break;
        case '\t': shown += QStringLiteral("\\t"); break;
        // Other control characters become a hex escape padded to two digits: ESC (27) becomes
        // "\x1b", and U+0085 becomes "\x85".
        default: shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

QString findingLine(const QString& name, const coglang::Finding& finding)
{
    return placedLine(name, finding, coglang::severityWord(finding.severity), finding.message);
}

QString fixLine(const QString& name, const coglang::Finding& finding)
{
    // A finding without a fix falls back to its own message.
    return placedLine(name, finding, QStringLiteral("fixed"), finding.fix ? finding.fix->title : finding.message);
}

QByteArray findingsJson(const QVector<CheckedCog>& cogs)
{
    QJsonArray array;
    for (const CheckedCog& cog : cogs) {
        // Each cog's fixes made come before its remaining findings, as separate entries.
        for (const coglang::Finding& finding : cog.fixed)
            array.append(findingObject(
                cog.name, finding, QStringLiteral("fixed"), finding.fix ? finding.fix->title : finding.message));
        for (const coglang::Finding& finding : cog.findings)
            array.append(findingObject(cog.name, finding, coglang::severityWord(finding.severity), finding.message));
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
