#include "cli/CheckRun.h"

#include "app/Texts.h"
#include "check/CogChecker.h"
#include "cli/CheckArguments.h"
#include "cli/CogSources.h"
#include "cli/FindingOutput.h"
#include "document/CogFile.h"
#include "document/CogText.h"

#include <optional>

namespace {

std::optional<QByteArray> readSource(const CogSource& source, QIODevice& standardInput)
{
    if (!source.standardInput)
        return CogFile::readBytes(source.name);
    if (!standardInput.isOpen() && !standardInput.open(QIODevice::ReadOnly))
        return std::nullopt;
    return standardInput.readAll();
}

}

int runCheck(const QStringList& arguments, QIODevice& standardInput, QTextStream& out, QTextStream& err)
{
    const CheckArguments options = parseCheckArguments(arguments);
    if (options.helpAsked) {
        out << options.helpText;
        return CheckClean;
    }
    if (options.versionAsked) {
        out << QStringLiteral("mirlet-check %1\n").arg(QStringLiteral(MIRLET_VERSION));
        return CheckClean;
    }
    if (!options.usageError.isEmpty()) {
        err << options.usageError << '\n';
        return CheckFailed;
    }

    bool unreadable = false;
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    QVector<CheckedCog> checked;
    for (const CogSource& source : collectCogSources(options.paths)) {
        if (!source.problem.isEmpty()) {
            err << source.problem << '\n';
            unreadable = true;
            continue;
        }
        const auto bytes = readSource(source, standardInput);
        if (!bytes) {
            err << Texts::checkCannotRead(source.name) << '\n';
            unreadable = true;
            continue;
        }
        CheckedCog cog{source.name, {}};
        for (const coglang::Finding& finding : coglang::checkCog(decodeCog(*bytes).text, options.game)) {
            switch (finding.severity) {
            case coglang::Severity::Error: ++errors; break;
            case coglang::Severity::Warning: ++warnings; break;
            case coglang::Severity::Note: ++notes; break;
            }
            if (options.quiet && finding.severity == coglang::Severity::Note)
                continue;
            cog.findings.append(finding);
            if (!options.json)
                out << findingLine(cog.name, finding) << '\n';
        }
        out.flush();
        checked.append(cog);
    }
    if (options.json)
        out << findingsJson(checked);
    if (!options.quiet)
        err << Texts::checkSummary(int(checked.size()), errors, warnings, notes) << '\n';
    if (unreadable)
        return CheckFailed;
    return errors + warnings > 0 ? CheckFoundProblems : CheckClean;
}
