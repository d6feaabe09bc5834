#include "cli/FindingOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString findingLine(const QString& name, const coglang::Finding& finding)
{
    return QStringLiteral("%1:%2:%3: %4: %5 [%6]")
        .arg(name)
        .arg(finding.line)
        .arg(finding.column)
        .arg(coglang::severityWord(finding.severity), finding.message, coglang::ruleName(finding.kind));
}

QByteArray findingsJson(const QVector<CheckedCog>& cogs)
{
    QJsonArray array;
    for (const CheckedCog& cog : cogs) {
        for (const coglang::Finding& finding : cog.findings) {
            array.append(QJsonObject{
                {QStringLiteral("file"), cog.name},
                {QStringLiteral("line"), finding.line},
                {QStringLiteral("column"), finding.column},
                {QStringLiteral("level"), coglang::severityWord(finding.severity)},
                {QStringLiteral("message"), finding.message},
                {QStringLiteral("rule"), coglang::ruleName(finding.kind)},
            });
        }
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
