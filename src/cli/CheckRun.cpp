/*
 * Runs one mirlet-check invocation: it parses the command line, gathers the cogs the paths name
 * and reads each one from a file or from standard input. Each cog is then either checked, or
 * handed to fixCog with --fix or --diff. Findings are counted by severity and printed as text
 * lines, or gathered into one JSON document, and a summary goes to err. A problem with one cog is
 * reported and marks the run failed, but the other cogs are still checked. The exit status becomes
 * CheckFailed when the output could not be written whole.
 */
#include "cli/CheckRun.h"

#include "check/CogChecker.h"
#include "cli/CheckArguments.h"
#include "cli/CogFixing.h"
#include "cli/CogSources.h"
#include "cli/FindingOutput.h"
#include "cli/LineDiff.h"
#include "core/CogFile.h"
#include "core/CogText.h"
#include "core/NativePath.h"
#include "core/Texts.h"

#include <QFile>
#include <QFileDevice>

#include <new>

namespace {

// Far beyond any cog: a stream without end given as standard input stops here.
constexpr qint64 LargestCog = 64 * 1024 * 1024;

// The bytes, or the reason they cannot be checked.
struct ReadSource {
    QByteArray bytes;
    // Empty when the bytes were read; otherwise the message for err, and bytes stays empty.
    QString problem;
};

ReadSource readStandardInput(const QString& name, QIODevice& input)
{
    if (!input.isOpen() || !input.isReadable())
        return {{}, Texts::checkCannotReadInput(name)};
    ReadSource read;
    // A pipe hands its bytes over in chunks: read to its end.
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = input.read(chunk.data(), chunk.size());
        if (got < 0)
            return {{}, Texts::checkCannotReadInput(name)};
        if (got == 0)
            break;
        read.bytes.append(chunk.constData(), got);
        // The limit is checked after appending, so up to one chunk beyond LargestCog is held
        // before the read is given up.
        if (read.bytes.size() > LargestCog)
            return {{}, Texts::checkTooLarge(name)};
    }
    return read;
}

ReadSource readFile(const CogSource& source)
{
    const QString name = shownName(source.name);
    const CogFile::ReadResult read = CogFile::readNativeBytes(source.nativePath, LargestCog);
    switch (read.failure) {
    case CogFile::ReadFailure::None: return {read.bytes, QString()};
    case CogFile::ReadFailure::Unreadable: return {{}, Texts::checkCannotRead(name)};
    case CogFile::ReadFailure::NotRegularFile: return {{}, Texts::notRegularFile(name)};
    case CogFile::ReadFailure::TooLarge: return {{}, Texts::checkTooLarge(name)};
    case CogFile::ReadFailure::OutOfMemory: return {{}, Texts::outOfMemory(name)};
    }
    // Reached only for a failure value outside the cases above.
    return {{}, Texts::checkCannotRead(name)};
}

// Gives the file its fixed bytes through the editor's own save; the problem, or nothing.
QString rewrite(const CogSource& source, const QByteArray& before, const QByteArray& after)
{
    const QString name = shownName(source.name);
    // The save finds the file by its name as text; it must lead to this file and no other.
    const QString path = QFile::decodeName(source.nativePath);
    if (NativePath::encode(path) != source.nativePath)
        return Texts::checkAmbiguousName(name);
    // The file is read again; if its bytes now differ from those that were checked, nothing is
    // written.
    if (CogFile::readNativeBytes(source.nativePath, LargestCog).bytes != before)
        return Texts::checkChangedMeanwhile(name);
    if (!CogFile::write(path, after))
        return Texts::checkCannotWrite(name);
    return QString();
}

// The output could not be written whole: the reason, or nothing.
QString outputFailure(QTextStream& out, QIODevice& output)
{
    // The stream's buffer goes to the device first. A QFileDevice is then flushed itself so that
    // write errors show in error(); any other device is judged by the stream's status.
    out.flush();
    auto* file = qobject_cast<QFileDevice*>(&output);
    if (file && (!file->flush() || file->error() != QFileDevice::NoError))
        return file->errorString();
    if (out.status() != QTextStream::Ok)
        return output.errorString();
    return QString();
}

}

int runCheck(const QStringList& arguments, QIODevice& standardInput, QIODevice& output, QTextStream& err)
{
    QTextStream out(&output);
    const CheckArguments options = parseCheckArguments(arguments);
    // Every exit that wrote to out passes through here, so unwritten output turns any status into
    // CheckFailed.
    const auto finish = [&out, &output, &err](int status) {
        const QString failure = outputFailure(out, output);
        if (failure.isEmpty())
            return status;
        err << Texts::checkOutputFailed(failure) << '\n';
        return int(CheckFailed);
    };
    if (options.helpAsked) {
        out << options.helpText;
        return finish(CheckClean);
    }
    if (options.versionAsked) {
        out << QStringLiteral("mirlet-check %1\n").arg(QStringLiteral(MIRLET_VERSION));
        return finish(CheckClean);
    }
    if (!options.usageError.isEmpty()) {
        err << options.usageError << '\n';
        return CheckFailed;
    }

    bool failed = false;
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    QVector<CheckedCog> checked;
    // Sources that already carry a problem, such as a missing path or an unlistable folder, are
    // reported and skipped.
    for (const CogSource& source : collectCogSources(options.paths)) {
        if (!source.problem.isEmpty()) {
            err << source.problem << '\n';
            failed = true;
            continue;
        }
        const ReadSource read = source.standardInput ? readStandardInput(source.name, standardInput) : readFile(source);
        if (!read.problem.isEmpty()) {
            err << read.problem << '\n';
            failed = true;
            continue;
        }
        CheckedCog cog{source.name, {}, {}};
        QVector<coglang::Finding> findings;
        if (options.fix || options.diff) {
            FixedCog fixed;
            // Running out of memory while fixing skips this cog: it gets no findings and is not
            // counted in the summary.
            try {
                fixed = fixCog(read.bytes, options.game);
            } catch (const std::bad_alloc&) {
                err << Texts::outOfMemory(shownName(source.name)) << '\n';
                failed = true;
                continue;
            }
            // fixCog then kept the old bytes and made nothing, so no rewrite follows; the findings
            // are still reported.
            if (!fixed.storable) {
                err << Texts::checkUnstorableFix(shownName(source.name)) << '\n';
                failed = true;
            }
            if (options.diff) {
                findings = fixed.found;
                // out is flushed before the raw diff bytes go to output, so earlier text comes
                // first.
                out.flush();
                output.write(unifiedDiff(
                    read.bytes, fixed.bytes, source.standardInput ? source.name.toUtf8() : source.nativePath));
            } else if (fixed.changed()) {
                const QString problem = rewrite(source, read.bytes, fixed.bytes);
                if (problem.isEmpty()) {
                    cog.fixed = fixed.made;
                    findings = fixed.remaining;
                } else {
                    err << problem << '\n';
                    failed = true;
                    findings = fixed.found;
                }
            } else {
                findings = fixed.found;
            }
        } else {
            findings = coglang::checkCog(decodeCog(read.bytes).text, options.game);
        }
        // With text output, the findings whose fixes were made are listed before the remaining
        // ones.
        if (!options.json && !options.diff) {
            for (const coglang::Finding& finding : std::as_const(cog.fixed))
                out << fixLine(cog.name, finding) << '\n';
        }
        for (const coglang::Finding& finding : std::as_const(findings)) {
            switch (finding.severity) {
            case coglang::Severity::Error: ++errors; break;
            case coglang::Severity::Warning: ++warnings; break;
            case coglang::Severity::Note: ++notes; break;
            }
            // Notes are counted even with --quiet; it only keeps them out of the lines and the
            // JSON.
            if (options.quiet && finding.severity == coglang::Severity::Note)
                continue;
            cog.findings.append(finding);
            if (!options.json && !options.diff)
                out << findingLine(cog.name, finding) << '\n';
        }
        out.flush();
        checked.append(cog);
    }
    // The JSON is written once, after all cogs; with --diff only the diff goes to output.
    if (options.json && !options.diff)
        out << findingsJson(checked);
    if (!options.quiet)
        err << Texts::checkSummary(int(checked.size()), errors, warnings, notes) << '\n';
    if (failed)
        return finish(CheckFailed);
    // Notes alone never give CheckFoundProblems, and a failure outranks any findings.
    return finish(errors + warnings > 0 ? CheckFoundProblems : CheckClean);
}
