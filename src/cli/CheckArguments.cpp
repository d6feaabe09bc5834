/*
 * Turns the mirlet-check command line into a CheckArguments value with QCommandLineParser. It
 * stops at the first problem it finds and puts the reason in usageError. Requests for help or
 * version return before the game and format are validated, so they still work alongside a bad
 * --game or --format.
 */
#include "cli/CheckArguments.h"

#include "core/Texts.h"

#include <QCommandLineParser>

CheckArguments parseCheckArguments(const QStringList& arguments)
{
    CheckArguments result;
    QCommandLineParser parser;
    parser.setApplicationDescription(Texts::CheckToolDescription);
    // Single-dash words such as -game are read as --game, not as a bundle of one-letter flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption game(
        QStringLiteral("game"), Texts::CheckGameOption, QStringLiteral("jk|mots|detect"), QStringLiteral("detect"));
    const QCommandLineOption format(
        QStringLiteral("format"), Texts::CheckFormatOption, QStringLiteral("text|json"), QStringLiteral("text"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), Texts::CheckQuietOption);
    const QCommandLineOption fix(QStringLiteral("fix"), Texts::CheckFixOption);
    const QCommandLineOption diff(QStringLiteral("diff"), Texts::CheckDiffOption);
    parser.addOptions({game, format, quiet, fix, diff});
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PATH"), Texts::CheckPathsArgument, QStringLiteral("PATH..."));
    result.helpText = parser.helpText();
    // parse() reports a bad option instead of exiting the program, so the caller prints the error.
    if (!parser.parse(arguments)) {
        result.usageError = Texts::checkUsageError(parser.errorText());
        return result;
    }
    result.helpAsked = parser.isSet(QStringLiteral("help"));
    result.versionAsked = parser.isSet(QStringLiteral("version"));
    if (result.helpAsked || result.versionAsked)
        return result;
    const auto choice = coglang::gameChoiceFromWord(parser.value(game));
    // An empty choice means the word names no game; the message shows the word as typed.
    if (!choice) {
        result.usageError = Texts::checkBadGame(parser.value(game));
        return result;
    }
    result.game = *choice;
    // The word is compared in lower case, so --format=JSON is accepted.
    const QString formatWord = parser.value(format).toLower();
    if (formatWord != QLatin1String("text") && formatWord != QLatin1String("json")) {
        result.usageError = Texts::checkBadFormat(parser.value(format));
        return result;
    }
    result.json = formatWord == QLatin1String("json");
    result.quiet = parser.isSet(quiet);
    result.fix = parser.isSet(fix);
    result.diff = parser.isSet(diff);
    result.paths = parser.positionalArguments();
    // Only the first of these applies, in this order. Example: no paths together with --fix and
    // --diff reports only CheckNoPath.
    if (result.paths.isEmpty())
        result.usageError = Texts::CheckNoPath;
    else if (result.fix && result.diff)
        result.usageError = Texts::CheckFixAndDiff;
    else if (result.fix && result.paths.contains(QStringLiteral("-")))
        result.usageError = Texts::CheckFixStandardInput;
    return result;
}
