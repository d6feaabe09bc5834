#include "cli/CheckRun.h"

#include "check/CogChecker.h"
#include "cli/CheckArguments.h"
#include "cli/CogSources.h"
#include "cli/FindingOutput.h"
#include "core/CogText.h"
#include "core/Texts.h"

#include <QFile>

namespace {

// Far beyond any cog: a device or a stream without end given as a PATH stops here.
constexpr qint64 LargestCog = 64 * 1024 * 1024;

// The bytes, or the reason they cannot be checked.
struct ReadSource {
    QByteArray bytes;
    QString problem;
};

ReadSource readSource(const CogSource& source, QIODevice& standardInput)
{
    QFile file(source.name);
    QIODevice& device = source.standardInput ? standardInput : file;
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return {{}, Texts::checkCannotRead(source.name)};
    ReadSource read;
    read.bytes = device.read(LargestCog + 1);
    if (read.bytes.size() > LargestCog)
        read.problem = Texts::checkTooLarge(source.name);
    else if (!source.standardInput && file.error() != QFileDevice::NoError)
        read.problem = Texts::checkCannotRead(source.name);
    return read;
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
        const ReadSource read = readSource(source, standardInput);
        if (!read.problem.isEmpty()) {
            err << read.problem << '\n';
            unreadable = true;
            continue;
        }
        CheckedCog cog{source.name, {}};
        for (const coglang::Finding& finding : coglang::checkCog(decodeCog(read.bytes).text, options.game)) {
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
