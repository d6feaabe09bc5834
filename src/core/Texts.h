/*
 * Every text the program shows is kept here as inline constants and small builders in one
 * namespace. Constants are QStringLiteral values; functions splice in file names, counts and
 * values through QString::arg or concatenation, choosing a singular only when a count is exactly
 * 1. Several builders compose other entries of the namespace: the outline and check titles join a
 * base title with LineSeparator, and the language server's size texts format their limit through
 * lspByteSize. Nothing here holds state, so changing a text changes it wherever it is shown.
 */
#pragma once

#include <QString>
#include <QStringList>

// Every text the program shows, once, so both main windows and every tool window say the same.
namespace Texts {

inline const QString ProgramTitle = QStringLiteral("Mirlet2");
// The double quote that found, the wrapped finds, replaced and two file-dialog titles put around
// text; a QChar, so it concatenates directly with QString.
inline const QChar Quote = QLatin1Char('"');

// Captions and names of documents.
inline const QString UntitledClassic = QStringLiteral("Untitled.cog");
// Only the number varies: 3 gives "Untitled(3).cog", unlike UntitledClassic, which carries none.
inline QString untitledCog(int number)
{
    return QStringLiteral("Untitled(%1).cog").arg(number);
}
// Starts with a space, so appended to a name it reads "name [modified]".
inline const QString ModifiedMarker = QStringLiteral(" [modified]");
// Joins a base title and a cog name, as outlineTitle and cogCheckTitle do below: "Outline -
// a.cog".
inline const QString LineSeparator = QStringLiteral(" - ");
inline const QString DefaultFrameTitleWhenEmpty = QStringLiteral("Mirlet");

// Status messages.
inline const QString Opening = QStringLiteral("Opening...");
inline const QString OpenCancelled = QStringLiteral("Open cancelled.");
inline const QString Saving = QStringLiteral("Saving...");
inline const QString SaveCancelled = QStringLiteral("Save cancelled.");
inline const QString CogExists = QStringLiteral("Cog exists!");
// The two spaces after the semicolon, here and in both revert texts, are part of the text.
inline const QString CannotSaveNeverChanged = QStringLiteral("Cannot save;  cog never changed.");
inline const QString CannotRevertNeverSaved = QStringLiteral("Cannot revert;  cog never saved.");
inline const QString CannotRevertNeverChanged = QStringLiteral("Cannot revert;  cog never changed.");
inline const QString CogReverted = QStringLiteral("Cog reverted.");
inline const QString NewCog = QStringLiteral("New cog.");
inline const QString PresetUnknown = QStringLiteral("Preset cog's location unknown, set in options.");
inline const QString CogNotSaved = QStringLiteral("Cog not saved!");
inline const QString CogPreserved = QStringLiteral("Cog preserved.");
// Differs from CogPreserved only in the capital P; the two are separate texts.
inline const QString CogPreservedCapital = QStringLiteral("Cog Preserved.");
inline const QString CogNoLongerExists = QStringLiteral("Cog no longer exists");
inline const QString EntireCogCopied = QStringLiteral("Entire cog copied to the clipboard.");
// loaded, opened, updated and cogSavedAs join a fixed word and the file by concatenation, so the
// file is shown exactly as passed, without quotes.
inline QString loaded(const QString& file)
{
    return QStringLiteral("Loaded ") + file;
}
inline QString opened(const QString& file)
{
    return QStringLiteral("Opened ") + file;
}
inline QString updated(const QString& file)
{
    return QStringLiteral("Updated ") + file;
}
inline QString cogSavedAs(const QString& file)
{
    return QStringLiteral("Cog saved as ") + file;
}
inline QString unsavableCharacter(int line, char32_t character)
{
    // The two-argument arg fills %2 and %3 in one pass, so the character or digits put in are not
    // read again as placeholders.
    return QStringLiteral("Line %1 holds the character %2 (U+%3), which a cog file cannot store; nothing was saved.")
        .arg(line)
        .arg(QString::fromUcs4(&character, 1),
            QString::number(uint(character), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}
// notRegularFile, tooLarge and outOfMemory each name the file that did not open; only outOfMemory
// puts it at the end.
inline QString notRegularFile(const QString& file)
{
    return file + QStringLiteral(" is not a regular file; only files open as cogs.");
}
inline QString tooLarge(const QString& file)
{
    return file + QStringLiteral(" is too large to open.");
}
inline QString outOfMemory(const QString& file)
{
    return QStringLiteral("Not enough memory to open ") + file;
}
// Changes on disk by other programs, and the last session.
inline QString reloadedFromDisk(const QString& file)
{
    // The three on-disk texts start with the file: reloaded, gone (with Save writing it again), or
    // unreadable, where the cog keeps its own text.
    return file + QStringLiteral(" changed on disk and was reloaded.");
}
inline QString goneFromDisk(const QString& file)
{
    return file + QStringLiteral(" was deleted or renamed on disk; Save writes it again.");
}
inline QString unreadableOnDisk(const QString& file)
{
    return file + QStringLiteral(" changed on disk and cannot be read; the cog keeps its text.");
}
inline const QString ChangedOnDiskTitle = QStringLiteral("Changed on Disk");
// File, explanation and answers are split by blank lines; only Yes and No are offered, Yes losing
// this cog's changes and No keeping them for the next Save.
inline QString changedOnDiskPrompt(const QString& file)
{
    return file
        + QStringLiteral("\n\nAnother program changed this file, and the cog has changes of its own.\n\n"
                         "Yes: reload the file and lose the changes here.\n"
                         "No: keep the changes here; the next Save overwrites the file.");
}
// Repeats as a status line the outcome changedOnDiskPrompt gives for No.
inline QString keptAgainstDisk(const QString& file)
{
    return QStringLiteral("Changes kept; the next Save overwrites ") + file;
}
inline QString alreadyOpen(const QString& file)
{
    return file + QStringLiteral(" is already open.");
}
// "Last session: a.cog no longer exists; skipped." for a file "a.cog".
inline QString sessionCogMissing(const QString& file)
{
    return QStringLiteral("Last session: ") + file + QStringLiteral(" no longer exists; skipped.");
}
// loadingFile and savingFile substitute the file with a single arg, each ending in an ellipsis.
inline QString loadingFile(const QString& file)
{
    return QStringLiteral("Loading %1...").arg(file);
}
inline QString savingFile(const QString& file)
{
    return QStringLiteral("Saving %1...").arg(file);
}
// megabytes is printed as a whole number, as given: "a.cog" and 12 give "a.cog is 12 MB; a cog is
// a few kilobytes. Open it anyway?".
inline QString largeFilePrompt(const QString& file, qint64 megabytes)
{
    return QStringLiteral("%1 is %2 MB; a cog is a few kilobytes. Open it anyway?").arg(file).arg(megabytes);
}
// The title of the box that asks largeFilePrompt.
inline const QString LargeFileTitle = QStringLiteral("Large file");
// The two spaces after the exclamation mark are part of the text, as in the semicolons above and
// in JKUnknown.
inline const QString NoCog = QStringLiteral("There is no cog!  Code some, then try again.");
inline const QString ParsecUnknown = QStringLiteral("Parsec's location unknown, set in options.");
inline const QString JKUnknown = QStringLiteral("JK's location unknown;  Set in options.");
// The Options dialog's Apply and Ok, once every value is stored.
inline const QString OptionsApplied = QStringLiteral("Options applied.");
// A program (Parsec, the game) started, or why it could not be.
inline QString programStarted(const QString& program)
{
    // Each program text names the program first: after "Started", or at the front of the reason it
    // could not start, which is a missing file, a folder, a file not marked executable, or one the
    // system refused to run.
    return QStringLiteral("Started %1.").arg(program);
}
inline QString programMissing(const QString& program)
{
    return QStringLiteral("%1 cannot be started: there is no such file.").arg(program);
}
inline QString programIsFolder(const QString& program)
{
    return QStringLiteral("%1 cannot be started: it is a folder, not a program.").arg(program);
}
inline QString programNotExecutable(const QString& program)
{
    return QStringLiteral("%1 cannot be started: it is not marked as a program one may run (executable).").arg(program);
}
inline QString programRefused(const QString& program)
{
    return QStringLiteral("%1 could not be started: the system cannot run it as a program.").arg(program);
}
// Joins "Copied " and the text with no quotes, unlike found.
inline QString copied(const QString& text)
{
    return QStringLiteral("Copied ") + text;
}
// The hex calculator's and the flag picker's result box when a value cannot be shown.
inline const QString CalculationError = QStringLiteral("Error.");
// Another result-box text beside CalculationError; its two spaces and the emoticon belong to it.
inline const QString NumberTooLarge = QStringLiteral("Number too large.  :(");
// The flag picker's Decode and Insert.
inline QString flagValueUnreadable(const QString& text)
{
    // The typed text is shown trimmed; 0x448 and 1096 in the hint are the same value, and the
    // decimal range is the one StoredNumber::colour accepts.
    return QStringLiteral("\"%1\" is not a flag value. Type 0x and up to eight hexadecimal digits (0x448), or a "
                          "whole number from -2147483648 to 4294967295 (1096). Nothing was changed.")
        .arg(text.trimmed());
}
// An empty bit list gives the "no bit set" form; otherwise the names join with ", ": "0x3" with A
// and B gives "Decoded 0x3: A, B ticked.".
inline QString flagsDecoded(const QString& value, const QStringList& bits)
{
    if (bits.isEmpty())
        return QStringLiteral("Decoded %1: no bit set.").arg(value);
    return QStringLiteral("Decoded %1: %2 ticked.").arg(value, bits.join(QStringLiteral(", ")));
}
// The family fills %1 and the joined bits %2 in a single arg pass.
inline QString flagsNotNamed(const QString& family, const QStringList& bits)
{
    return QStringLiteral("The %1 flags do not name %2.").arg(family, bits.join(QStringLiteral(", ")));
}
// flagValueNoCog and flagValueInserted both show the value as passed, unquoted.
inline QString flagValueNoCog(const QString& value)
{
    return QStringLiteral("There is no cog to insert %1 into. Open or make a cog first.").arg(value);
}
inline QString flagValueInserted(const QString& value)
{
    return QStringLiteral("Inserted %1.").arg(value);
}
// The two adjacent literals join into one text; the space before "spelling" ends the first.
inline const QString VerbNotFound = QStringLiteral("Huh?  Either I missed one, or you screwed up somewhere.  Check the "
                                                   "spelling of the verb, and that ONLY the verb is selected.");
inline const QString NothingSelected = QStringLiteral("Nothing selected.  Select a verb and try again.");
// Puts the search between Quote characters and ends with a full stop: "Found "x".".
inline QString found(const QString& search)
{
    return QStringLiteral("Found ") + Quote + search + Quote + QLatin1Char('.');
}
// Find went on at the other end of the cog to find it.
inline QString foundWrappedToTop(const QString& search)
{
    // The wrapped forms differ only in which end Find went on from; both quote the search as found
    // does.
    return QStringLiteral("Found ") + Quote + search + Quote + QStringLiteral(" (wrapped to the top).");
}
inline QString foundWrappedToEnd(const QString& search)
{
    return QStringLiteral("Found ") + Quote + search + Quote + QStringLiteral(" (wrapped to the end).");
}
// count goes in as a decimal qint64, search and replacement each between Quote: 2, a, b give
// "Replaced 2 instances of "a" with "b".".
inline QString replaced(qint64 count, const QString& search, const QString& replacement)
{
    return QStringLiteral("Replaced ") + QString::number(count) + QStringLiteral(" instances of ") + Quote + search
        + Quote + QStringLiteral(" with ") + Quote + replacement + Quote + QLatin1Char('.');
}
// problems: errors and warnings; notes are counted apart.
inline QString cogChecked(int problems, int notes = 0)
{
    // problems 0 gives "Cog checked: no problems", 1 gives "1 problem", 3 gives "3 problems";
    // notes are added after.
    const QString counted = problems == 0
        ? QStringLiteral("Cog checked: no problems")
        : QStringLiteral("Cog checked: %1 %2")
              .arg(problems)
              .arg(problems == 1 ? QStringLiteral("problem") : QStringLiteral("problems"));
    // With no notes a full stop follows at once; otherwise the notes come after a comma: 1 problem
    // and 2 notes give "Cog checked: 1 problem, 2 notes.".
    if (notes == 0)
        return counted + QLatin1Char('.');
    return counted
        + QStringLiteral(", %1 %2.").arg(notes).arg(notes == 1 ? QStringLiteral("note") : QStringLiteral("notes"));
}
// The search is shown bare here, without Quote, unlike found.
inline QString notFound(const QString& search)
{
    return search + QStringLiteral(" not found.");
}

// Go to Line.
inline const QString GoToLineTitle = QStringLiteral("Go to Line");
// lineCount is the highest line shown; the lowest is always 1.
inline QString goToLinePrompt(int lineCount)
{
    return QStringLiteral("Line number (1 to %1):").arg(lineCount);
}
// notALineNumber says the text is no number and noSuchLine that the cog lacks the line; both trim
// the typed text and repeat the range 1 to lineCount.
inline QString notALineNumber(const QString& typed, int lineCount)
{
    return QStringLiteral("\"%1\" is not a line number. Type a number from 1 to %2.")
        .arg(typed.trimmed())
        .arg(lineCount);
}
inline QString noSuchLine(const QString& typed, int lineCount)
{
    return QStringLiteral("The cog has no line %1. Type a number from 1 to %2.").arg(typed.trimmed()).arg(lineCount);
}

// Find in Files.
inline const QString FindFilesTitle = QStringLiteral("Find in Files");
inline const QString FindFilesFolderTitle = QStringLiteral("Folder to search");
inline const QString FindFilesFileHeader = QStringLiteral("File");
inline const QString FindFilesLineHeader = QStringLiteral("Line");
inline const QString FindFilesTextHeader = QStringLiteral("Text");
// Parenthesised notes, one for each reason a file or a folder was passed over in Find in Files.
inline const QString FindFilesNotRegular = QStringLiteral("(passed over: not a regular file)");
inline const QString FindFilesTooLarge = QStringLiteral("(passed over: too large for a cog)");
inline const QString FindFilesUnreadable = QStringLiteral("(passed over: cannot be read)");
inline const QString FindFilesFolderUnreadable = QStringLiteral("(passed over: folder cannot be read)");
// Shown for a link leading to a folder that was already searched.
inline const QString FindFilesFolderSeenBefore = QStringLiteral("(passed over: link to a folder already searched)");
inline const QString FindFilesNoThread =
    QStringLiteral("The search could not start: the system has no thread to spare.");
// An empty folder gives "There is no folder named."; any other is shown as passed.
inline QString findFilesNoFolder(const QString& folder)
{
    return QStringLiteral("There is no folder %1.").arg(folder.isEmpty() ? QStringLiteral("named") : folder);
}
inline QString findFilesUnreadableFolder(const QString& folder)
{
    return QStringLiteral("The folder %1 cannot be read.").arg(folder);
}
// done and found fill the two numbers: 3 and 10 give "Searching: 3 of 10 cogs...".
inline QString findFilesProgress(int done, int found)
{
    return QStringLiteral("Searching: %1 of %2 cogs...").arg(done).arg(found);
}
// listed: how many matches the list shows when it cannot show all; -1 when it shows all.
inline QString findFilesSummary(qint64 matches, int matchedFiles, int searchedFiles, qint64 passedOverFiles,
    qint64 passedOverFolders, qint64 listed)
{
    // Only matches and searchedFiles choose between singular and plural; matchedFiles is printed
    // bare: 1, 1, 4 give "1 match in 1 of 4 cogs".
    QString summary = QStringLiteral("%1 %2 in %3 of %4 %5")
                          .arg(matches)
                          .arg(matches == 1 ? QStringLiteral("match") : QStringLiteral("matches"))
                          .arg(matchedFiles)
                          .arg(searchedFiles)
                          .arg(searchedFiles == 1 ? QStringLiteral("cog") : QStringLiteral("cogs"));
    // A listed of 0 or more adds how many matches are shown; any negative value, such as -1,
    // leaves that part out.
    if (listed >= 0)
        summary += QStringLiteral("; the first %1 are listed").arg(listed);
    // The passed-over counts are gathered first, so that none, one or both join with " and ": 1
    // file and 2 folders give "; 1 file and 2 folders passed over".
    QStringList passedOver;
    if (passedOverFiles > 0)
        passedOver.append(QStringLiteral("%1 %2")
                              .arg(passedOverFiles)
                              .arg(passedOverFiles == 1 ? QStringLiteral("file") : QStringLiteral("files")));
    if (passedOverFolders > 0)
        passedOver.append(QStringLiteral("%1 %2")
                              .arg(passedOverFolders)
                              .arg(passedOverFolders == 1 ? QStringLiteral("folder") : QStringLiteral("folders")));
    if (!passedOver.isEmpty())
        summary += QStringLiteral("; %1 passed over").arg(passedOver.join(QStringLiteral(" and ")));
    // Every form ends in one full stop: 5, 2, 10, 1, 0, -1 give "5 matches in 2 of 10 cogs; 1 file
    // passed over.".
    return summary + QLatin1Char('.');
}
// After the summary of what a search that was stopped had found.
inline QString findFilesStopped(int done, int found)
{
    // Names cogs in the plural whatever done and found are.
    return QStringLiteral("Stopped after %1 of %2 cogs.").arg(done).arg(found);
}
inline QString findFilesMoved(const QString& file)
{
    // The file is shown as passed, before the reason to search again.
    return QStringLiteral("%1 has changed since the search; search again.").arg(file);
}

// Error prefixes and details.
inline const QString ProfanePrefix = QStringLiteral("Damnit, some sort of error ");
// FamilyPrefix and ProfanePrefix are two forms of one lead-in, each ending in a space; an Err
// detail appended completes the sentence: "Darn it, some sort of error reverting.".
inline const QString FamilyPrefix = QStringLiteral("Darn it, some sort of error ");
inline const QString ErrorTitle = QStringLiteral("Error.");
inline const QString ErrLoadingPresetFrame = QStringLiteral("loading the preset.");
inline const QString ErrLoadingPresetClassic = QStringLiteral("loading the preset cog.");
inline const QString ErrLoadingNewInstance = QStringLiteral("loading a new instance.");
// Unlike most fixed details, ends without a full stop: just "loading " and the file.
inline QString errLoading(const QString& file)
{
    return QStringLiteral("loading ") + file;
}
inline const QString ErrWritingDisk = QStringLiteral("writing to the disk.");
inline const QString ErrReverting = QStringLiteral("reverting.");
// ErrWritingClipboard and the two registry details have no closing full stop, unlike the other
// fixed details.
inline const QString ErrWritingClipboard = QStringLiteral("writing to the clipboard");
inline const QString ErrSearching = QStringLiteral("searching the cog.");
inline const QString ErrLoadingParsec = QStringLiteral("loading Parsec.");
inline const QString ErrFindingParsec = QStringLiteral("finding Parsec.");
inline const QString ErrLoadingJK = QStringLiteral("loading JK.");
inline const QString ErrFindingJK = QStringLiteral("finding JK.");
inline const QString ErrFindingPreset = QStringLiteral("finding the preset cog.");
inline const QString ErrWritingRegistry = QStringLiteral("writing to the registry");
inline const QString ErrReadingRegistry = QStringLiteral("reading from the registry");

// Questions: prompt and title.
inline const QString OverwritePrompt = QStringLiteral("Overwrite cog?");
// OverwriteTitle goes with OverwritePrompt, as each Title below goes with the Prompt beside it.
inline const QString OverwriteTitle = QStringLiteral("Cog exists!");
// Laid out like changedOnDiskPrompt; the Yes described here closes the other window and then
// saves, and No saves nothing.
inline QString openElsewherePrompt(const QString& file)
{
    return file
        + QStringLiteral("\n\nThis file is open in another cog window.\n\n"
                         "Yes: close that window and save this cog as the file.\n"
                         "No: save nothing.");
}
inline const QString OpenElsewhereTitle = QStringLiteral("Cog open!");
inline const QString RevertPrompt = QStringLiteral("Revert to saved?");
inline const QString RevertTitle = QStringLiteral("Revert?");
inline const QString SaveChangesPrompt = QStringLiteral("Save changes?");
inline const QString SaveCogPrompt = QStringLiteral("Save cog?");
inline const QString NotSavedTitle = QStringLiteral("Cog not saved!");
// OpenDirectPrompt asks for a full path, titled by OpenDirectTitle.
inline const QString OpenDirectPrompt = QStringLiteral("Input cog's full path");
inline const QString OpenDirectTitle = QStringLiteral("Open Direct");

// Crash recovery: the unsaved text of modified cogs kept in a per-user folder.
inline const QString RecoveryTitle = QStringLiteral("Restore unsaved cogs?");
// Listed in the recovery question instead of a file name for a cog that was never saved.
inline const QString RecoveredUntitled = QStringLiteral("(a new cog, never saved)");
// One cog gives "this cog", any other count "these cogs"; the cogs follow one per line between
// blank lines, then the three answers.
inline QString recoveryPrompt(const QStringList& cogs)
{
    return QStringLiteral("Mirlet ended without saving ")
        + (cogs.size() == 1 ? QStringLiteral("this cog") : QStringLiteral("these cogs")) + QStringLiteral(":\n\n")
        + cogs.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nYes opens the text as it was, still unsaved; Save writes it to its cog.\n"
                         "No discards that text for good.\n"
                         "Cancel keeps it and asks again at the next start.");
}
// One cog's line in the question when the dead instances left several texts of it, newest first.
inline QString recoveryVersions(const QString& cog, const QStringList& times)
{
    // The times are joined in the order given: a.cog with t1, t2 gives "a.cog (2 unsaved versions,
    // written t1, t2; the newest goes to the cog, the others open as new cogs)".
    return cog + QStringLiteral(" (%1 unsaved versions, written ").arg(times.size()) + times.join(QStringLiteral(", "))
        + QStringLiteral("; the newest goes to the cog, the others open as new cogs)");
}
// What happened to a recovered cog's file after its unsaved text was typed; recoveryBasePrompt
// picks its wording from it.
enum class BaseChange { Changed, Gone, Unreadable };
inline const QString RecoveryBaseTitle = QStringLiteral("Cog changed since the crash");
inline QString recoveryBasePrompt(const QString& file, BaseChange change)
{
    // Gone and Unreadable have their own words; any other value, Changed included, reads "was
    // changed by another program".
    const QString what = change == BaseChange::Gone ? QStringLiteral("was deleted or renamed")
        : change == BaseChange::Unreadable          ? QStringLiteral("was replaced by something that cannot be read")
                                                    : QStringLiteral("was changed by another program");
    // The file stands on a line of its own between "The file" and what happened to it, then come
    // the three answers.
    return QStringLiteral("The file\n") + file + QStringLiteral("\n") + what
        + QStringLiteral(" after its unsaved text was typed.\n\n"
                         "Yes opens the unsaved text as a new cog, beside the file as it is now: nothing is lost.\n"
                         "No puts the unsaved text in the file's place; Save then overwrites the file.\n"
                         "Cancel keeps the unsaved text and asks again at the next start.");
}
// The set-aside files follow the colon, joined by ", ".
inline QString recoverySetAside(const QStringList& files)
{
    return QStringLiteral("A recovery file too large to restore was set aside: ") + files.join(QStringLiteral(", "));
}
// The file leads the sentence, which says it is neither read nor written.
inline QString settingsTooLarge(const QString& file)
{
    return QStringLiteral("The settings file ") + file
        + QStringLiteral(" is far larger than any settings file; it is neither read nor written.");
}
// recoveryRestored, recoveryDiscarded and the kept texts write "cog(s)", so one wording fits every
// count.
inline QString recoveryRestored(int cogs)
{
    return QStringLiteral("Restored the unsaved text of %1 cog(s).").arg(cogs);
}
inline QString recoveryDiscarded(int cogs)
{
    return QStringLiteral("Discarded the unsaved text of %1 cog(s).").arg(cogs);
}
// Names the folder the text is kept in; recoveryKeptForEmptyStart instead tells how to get the
// text back.
inline QString recoveryKept(int cogs, const QString& folder)
{
    return QStringLiteral("The unsaved text of %1 cog(s) is kept in %2 until the next start.").arg(cogs).arg(folder);
}
inline QString recoveryKeptForEmptyStart(int cogs)
{
    return QStringLiteral("The unsaved text of %1 cog(s) is kept; start Mirlet without a cog to restore it.").arg(cogs);
}
inline const QString InterruptedSaveTitle = QStringLiteral("Save interrupted");
// The file stands on its own line; the last paragraph sends the text that was being saved to the
// unsaved-cogs question.
inline QString interruptedSavePrompt(const QString& file)
{
    return QStringLiteral("Mirlet ended while it saved\n") + file
        + QStringLiteral("\nThe file may now be neither its old nor its new version. Its old version was kept.\n\n"
                         "Yes opens the old version as a new cog, not yet saved.\n"
                         "No discards the old version for good.\n"
                         "Cancel keeps it for the next start.\n\n"
                         "The text that was being saved is offered with the unsaved cogs.");
}
// interruptedSavesKept and interruptedSavesKeptForEmptyStart mirror recoveryKept and
// recoveryKeptForEmptyStart, with "file(s)" for the count.
inline QString interruptedSavesKept(int files, const QString& folder)
{
    return QStringLiteral(
        "The old version of %1 file(s) whose save was interrupted is kept in %2 until the next start.")
        .arg(files)
        .arg(folder);
}
inline QString interruptedSavesKeptForEmptyStart(int files)
{
    return QStringLiteral("The old version of %1 file(s) whose save was interrupted is kept; start Mirlet without a "
                          "cog to restore it.")
        .arg(files);
}
// A whole sentence, not an Err detail for the prefixes: it says itself that the cog was not saved.
inline const QString ErrKeepingOldVersion =
    QStringLiteral("Cannot keep a copy of the cog's old version in the recovery folder; the cog was not saved.");
// The reason completes the sentence; recoveryFolderNotMade, recoveryFolderNotOwn and
// recoveryFolderOpenToOthers begin in lower case and end with a full stop, so they read on after
// this colon.
inline QString recoveryOff(const QString& reason)
{
    return QStringLiteral("Crash recovery is off: ") + reason;
}
inline QString recoveryNotWritten(const QString& file)
{
    return QStringLiteral("Cannot write the recovery file ") + file
        + QStringLiteral("; unsaved text is not protected.");
}
inline QString recoveryFileUnreadable(const QString& file)
{
    return QStringLiteral("The recovery file ") + file + QStringLiteral(" cannot be read; it is left as it is.");
}
// An empty reason adds nothing; any other goes in parentheses before the full stop: "cannot use
// the folder F (R).".
inline QString recoveryFolderNotMade(const QString& folder, const QString& reason)
{
    return QStringLiteral("cannot use the folder ") + folder
        + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')) + QLatin1Char('.');
}
// Starts with the folder itself and names the two things found in its place.
inline QString recoveryFolderNotFolder(const QString& folder)
{
    return folder + QStringLiteral(" is not a folder (a symbolic link or a file).");
}
inline QString recoveryFolderNotOwn(const QString& folder)
{
    return QStringLiteral("the folder ") + folder + QStringLiteral(" belongs to another user.");
}
inline QString recoveryFolderOpenToOthers(const QString& folder)
{
    return QStringLiteral("other users can enter the folder ") + folder
        + QStringLiteral(" and its mode cannot be changed.");
}

// File dialog filters, description and pattern of each entry separated by vertical bars.
inline const QString OpenCogFilter = QStringLiteral("Cog files (*.cog)|*.cog|Text Files (*.txt)|*.txt");
// Like OpenCogFilter, which holds two description-pattern pairs, each filter here holds one pair
// split by "|".
inline const QString SaveCogFilter = QStringLiteral("Cog files (*.cog)|*.cog");
inline const QString AllFilesFilter = QStringLiteral("All files (*.*)|*.*");
// Its pattern is one exact file name, not a wildcard.
inline const QString ParsecFilter = QStringLiteral("Parsec.exe (Parsec.exe)|Parsec.exe");

// Titles of the Options dialog's file dialogs.
inline const QString FindPresetTitle =
    QStringLiteral("Find ") + Quote + QStringLiteral("preset") + Quote + QStringLiteral(" cog");
inline const QString FindJKTitle = QStringLiteral("Find your means to run JK.");
// FindParsecTitle and FindPresetTitle build their quotes from Quote; this one ends in a full stop
// after the closing quote.
inline const QString FindParsecTitle =
    QStringLiteral("Find ") + Quote + QStringLiteral("Parsec.exe") + Quote + QLatin1Char('.');

// The Outline window.
inline const QString OutlineTitle = QStringLiteral("Outline");
// OutlineTitle, LineSeparator and the cog: "Outline - a.cog".
inline QString outlineTitle(const QString& cog)
{
    return OutlineTitle + LineSeparator + cog;
}
inline const QString OutlineLineHeader = QStringLiteral("Line");
inline const QString OutlineTypeHeader = QStringLiteral("Type");
inline const QString OutlineNameHeader = QStringLiteral("Name");
// Lower-case words for rows of the outline, beside the column headers above.
inline const QString OutlineMessageHandler = QStringLiteral("message handler");
inline const QString OutlineLabel = QStringLiteral("label");
// The outline's three states: no cog, a cog with nothing to list, and reading in progress.
inline const QString OutlineNoCog = QStringLiteral("No cog is open.");
inline const QString OutlineEmpty = QStringLiteral("This cog declares no symbols and has no labels.");
inline const QString OutlineReading = QStringLiteral("Reading the cog...");

// The Cog Check window and the game it checks for.
inline const QString CogCheckTitle = QStringLiteral("Cog Check");
// Built like outlineTitle: "Cog Check - a.cog".
inline QString cogCheckTitle(const QString& cog)
{
    return CogCheckTitle + LineSeparator + cog;
}
inline const QString CheckLevelHeader = QStringLiteral("Level");
inline const QString CheckLineHeader = QStringLiteral("Line");
inline const QString CheckColumnHeader = QStringLiteral("Column");
inline const QString CheckProblemHeader = QStringLiteral("Problem");
// The three levels; cogChecked counts the first two together as problems and the notes apart.
inline const QString LevelError = QStringLiteral("Error");
inline const QString LevelWarning = QStringLiteral("Warning");
inline const QString LevelNote = QStringLiteral("Note");
inline const QString CheckNoProblems = QStringLiteral("No problems found.");
// CheckNotChecked and CheckOutOfDate both name the F7 key of Check Cog.
inline const QString CheckNotChecked = QStringLiteral("This cog has not been checked yet: Check Cog (F7) checks it.");
inline const QString CheckOutOfDate =
    QStringLiteral("The cog has changed since it was checked: Check Cog (F7) checks it again.");
// The ampersand marks the next letter as the button's keyboard mnemonic in Qt, so the labels read
// "Fix" and "Fix All".
inline const QString CheckFix = QStringLiteral("F&ix");
inline const QString CheckFixAll = QStringLiteral("Fix &All");
// rule fills the parentheses: "Fix every finding of this kind (R)".
inline QString checkFixAllTip(const QString& rule)
{
    return QStringLiteral("Fix every finding of this kind (%1)").arg(rule);
}
// The label and the three choices of the game to check for; CheckGameDetect is the choice per cog.
inline const QString CheckGameLabel = QStringLiteral("Check cogs for:");
inline const QString CheckGameDetect = QStringLiteral("The game each cog is written for");
inline const QString CheckGameJK = QStringLiteral("Jedi Knight");
inline const QString CheckGameMotS = QStringLiteral("Mysteries of the Sith");
// Tells how detection decides: several of the expansion's names make a cog one for the expansion.
inline const QString CheckGameTip = QStringLiteral(
    "Which verbs and messages Check Cog accepts. Detection takes a cog that uses several of the expansion's "
    "names for a Mysteries of the Sith cog.");

// mirlet-check, the checker on the command line.
inline const QString CheckToolDescription = QStringLiteral(
    "Checks cog scripts of Jedi Knight and Mysteries of the Sith for what the engine will do differently "
    "from how they read. Each PATH is a cog, a folder (its .cog files, in all subfolders) or - for "
    "standard input.\n"
    "Output: file:line:column: level: message [rule], one line per finding.\n"
    "Exit status: 0 when nothing at warning level or above was found (after --fix: remains), 1 when "
    "something was, 2 on a usage error, a file that cannot be read or rewritten, or output that cannot "
    "be written.");
// The three words jk, mots and detect named here are the same ones checkBadGame and lspBadGame
// list.
inline const QString CheckGameOption =
    QStringLiteral("The game to check for: jk, mots, or detect from each cog (default).");
// json gives one array of objects with the text output's fields.
inline const QString CheckFormatOption =
    QStringLiteral("text (default) or json: one array of objects with the same fields.");
inline const QString CheckQuietOption = QStringLiteral("Leave out notes and the summary.");
// CheckFixOption changes the files; CheckDiffOption below shows the same changes and changes
// nothing.
inline const QString CheckFixOption = QStringLiteral(
    "Make the fixes the findings carry in the files themselves, print each one made, then the findings that "
    "remain.");
inline const QString CheckDiffOption =
    QStringLiteral("Print what --fix would change as a unified diff instead, changing nothing.");
// CheckFixAndDiff, CheckFixStandardInput and CheckNoPath begin with the tool's name, as the usage
// texts below do.
inline const QString CheckFixAndDiff = QStringLiteral("mirlet-check: --fix and --diff cannot be used together.");
inline const QString CheckFixStandardInput =
    QStringLiteral("mirlet-check: --fix cannot rewrite standard input (--diff shows its fixes).");
inline const QString CheckPathsArgument = QStringLiteral("Cogs, folders of cogs, or - for standard input.");
inline const QString CheckNoPath = QStringLiteral("mirlet-check: no PATH given (see --help).");
// The word is shown in quotes as typed, followed by the accepted words.
inline QString checkBadGame(const QString& word)
{
    return QStringLiteral("mirlet-check: unknown game \"%1\" (use jk, mots or detect).").arg(word);
}
inline QString checkBadFormat(const QString& word)
{
    return QStringLiteral("mirlet-check: unknown format \"%1\" (use text or json).").arg(word);
}
// Puts the tool's name before any detail.
inline QString checkUsageError(const QString& detail)
{
    return QStringLiteral("mirlet-check: ") + detail;
}
// checkCannotRead and the per-file texts that follow start with the path and a colon, as the
// findings do in the text output.
inline QString checkCannotRead(const QString& path)
{
    return QStringLiteral("%1: cannot read this file.").arg(path);
}
inline QString checkCannotReadFolder(const QString& path)
{
    return QStringLiteral("%1: cannot read this folder; its cogs are not checked.").arg(path);
}
// name is shown in the path's place, such as StandardInputName.
inline QString checkCannotReadInput(const QString& name)
{
    return QStringLiteral("%1: cannot read standard input.").arg(name);
}
inline QString checkCannotWrite(const QString& path)
{
    return QStringLiteral("%1: cannot write this file; it is left as it was.").arg(path);
}
// Says the file stays as it was, as checkCannotWrite, checkUnstorableFix and checkAmbiguousName
// do.
inline QString checkChangedMeanwhile(const QString& path)
{
    return QStringLiteral("%1: changed while it was checked; left as it was.").arg(path);
}
inline QString checkUnstorableFix(const QString& path)
{
    return QStringLiteral("%1: a fix needs a character a cog file cannot store; the file is left as it was.").arg(path);
}
inline QString checkAmbiguousName(const QString& path)
{
    return QStringLiteral("%1: another file in its folder reads the same; not rewritten.").arg(path);
}
inline QString checkOutputFailed(const QString& reason)
{
    return QStringLiteral("mirlet-check: cannot write the output: %1.").arg(reason);
}
// The 64 MB is part of the text, not taken from a value.
inline QString checkTooLarge(const QString& path)
{
    return QStringLiteral("%1: larger than 64 MB, no cog: not checked.").arg(path);
}
inline QString checkNotFound(const QString& path)
{
    return QStringLiteral("%1: no such file or folder.").arg(path);
}
// Prints four counts after the tool's name: 3 cogs, 0 errors, 1 warning and 2 notes give
// "mirlet-check: 3 cogs checked: 0 errors, 1 warning, 2 notes.".
inline QString checkSummary(int files, int errors, int warnings, int notes)
{
    // Picks the singular only for exactly 1, so 0 reads "0 errors".
    const auto count = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // The four-argument arg fills %1 to %4 in one pass.
    return QStringLiteral("mirlet-check: %1 checked: %2, %3, %4.")
        .arg(count(files, "cog", "cogs"), count(errors, "error", "errors"), count(warnings, "warning", "warnings"),
            count(notes, "note", "notes"));
}
// The name shown in place of a path for text read from standard input.
inline const QString StandardInputName = QStringLiteral("<stdin>");

// mirlet-lsp, the language server: error messages of its responses and what it tells the editor.
inline const QString LspNotJson = QStringLiteral("The message is not valid JSON.");
inline const QString LspNotObject = QStringLiteral("A message must be a JSON object with a method or a result.");
// One text for both a missing Content-Length header and one that does not match the content.
inline const QString LspBadLength =
    QStringLiteral("The message's Content-Length header is missing or does not match its content.");
// LspNotInitialized, LspAlreadyInitialized and LspShuttingDown are the server's three state
// errors.
inline const QString LspNotInitialized = QStringLiteral("The server has not been initialized yet.");
inline const QString LspAlreadyInitialized = QStringLiteral("The server is already initialized.");
inline const QString LspShuttingDown = QStringLiteral("The server is shutting down.");
inline const QString LspCancelled = QStringLiteral("The request was cancelled.");
// LspRenameNeedsName and LspRenameMessage decline a rename for what cannot be renamed at all.
inline const QString LspRenameNeedsName = QStringLiteral("Only a symbol or a label of this cog can be renamed.");
inline const QString LspRenameMessage = QStringLiteral("Message names are fixed by the engine and cannot be renamed.");
// The method is shown in quotes as received.
inline QString lspUnknownMethod(const QString& method)
{
    return QStringLiteral("Unknown method \"%1\".").arg(method);
}
// what completes the sentence before a full stop: "Invalid parameters: W.".
inline QString lspBadParams(const QString& what)
{
    return QStringLiteral("Invalid parameters: %1.").arg(what);
}
// The uri follows the colon as received, with no full stop after it.
inline QString lspNotOpen(const QString& uri)
{
    return QStringLiteral("The document is not open: %1").arg(uri);
}
// The name is quoted, followed by the rule a cog name must keep.
inline QString lspBadNewName(const QString& name)
{
    return QStringLiteral("\"%1\" is not a name a cog can use: a letter or \"_\", then letters, digits or \"_\".")
        .arg(name);
}
// Adds that the game stays as it was, unlike checkBadGame.
inline QString lspBadGame(const QString& word)
{
    return QStringLiteral("mirlet-lsp: unknown game \"%1\" (use jk, mots or detect); the game stays as it was.")
        .arg(word);
}
// LspDeclaredAs leads what a symbol's hover shows; LspLabel is the whole text for a label.
inline const QString LspDeclaredAs = QStringLiteral("Declared in the symbols section:");
inline const QString LspLabel = QStringLiteral("Label in the code section.");
// An empty parameters or result shows as "none": "" and "x" give "Engine parameters: none. Result:
// x.".
inline QString lspVerbTypes(const QString& parameters, const QString& result)
{
    return QStringLiteral("Engine parameters: %1. Result: %2.")
        .arg(parameters.isEmpty() ? QStringLiteral("none") : parameters,
            result.isEmpty() ? QStringLiteral("none") : result);
}
// The game is put in as passed: "Only in G.".
inline QString lspVerbOrigin(const QString& game)
{
    return QStringLiteral("Only in %1.").arg(game);
}
// lspFixAllOfKind names one rule in quotes; LspFixAll covers every problem with a certain fix.
inline QString lspFixAllOfKind(const QString& rule)
{
    return QStringLiteral("Fix all \"%1\" in the file").arg(rule);
}
inline const QString LspFixAll = QStringLiteral("Fix all problems that have a certain fix in the file");
// Four parts split by blank lines, filled in one arg pass: the name, when it is sent, then what
// the two reference calls give.
inline QString lspMessage(const QString& name, const QString& sentWhen, const QString& sender, const QString& source)
{
    return QStringLiteral("%1: a message.\n\n%2\n\nGetSenderRef() gives %3\n\nGetSourceRef() gives %4")
        .arg(name, sentWhen, sender, source);
}
// hex is shown as given, decimal from the number, the family in quotes: "0x448", 1096 and F give
// "0x448 (1096 in decimal), flags of the family "F":".
inline QString lspFlags(const QString& hex, quint32 decimal, const QString& family)
{
    return QStringLiteral("%1 (%2 in decimal), flags of the family \"%3\":").arg(hex).arg(decimal).arg(family);
}
// Lower-case sentences ending with a full stop, so they read on after a colon such as lspFlags's.
inline const QString LspNoFlagSet = QStringLiteral("no flag is set.");
inline const QString LspFlagUndescribed = QStringLiteral("no description.");
// The name is quoted; the text says neither a symbol nor a label can take it.
inline QString lspRenameKeyword(const QString& name)
{
    return QStringLiteral("\"%1\" is a keyword of the cog language; a symbol or label cannot take it.").arg(name);
}
// what is a phrase such as LspRenameClashSymbol or LspRenameClashLabel: "is already a label of
// this cog: ...".
inline QString lspRenameClash(const QString& name, const QString& what)
{
    return QStringLiteral(
        "\"%1\" is already %2 of this cog: names are the same whatever their case, and the two would merge.")
        .arg(name, what);
}
inline const QString LspRenameClashSymbol = QStringLiteral("a declared symbol");
inline const QString LspRenameClashLabel = QStringLiteral("a label");
// lspRenameMessageName, lspRenameVerb and lspRenameGlobal each quote the new name and say what it
// already names.
inline QString lspRenameMessageName(const QString& name)
{
    return QStringLiteral("\"%1\" is the name of a message: the engine would take the symbol for its handler.")
        .arg(name);
}
inline QString lspRenameVerb(const QString& name)
{
    return QStringLiteral("\"%1\" is the name of a verb: the new name would hide the verb from this cog.").arg(name);
}
inline QString lspRenameGlobal(const QString& name)
{
    return QStringLiteral("\"%1\" is a variable the engine shares between all cogs.").arg(name);
}
// A whole sentence with no name in it; it tells where to rename instead.
inline const QString LspRenameVerbCall =
    QStringLiteral("This is a call of the verb, which the declaration of the same name hides; rename the symbol "
                   "at its declaration or at one of its uses.");
// How the server declines what it cannot hold.
inline QString lspByteSize(qint64 bytes)
{
    // The largest binary unit that divides the size exactly is used: 1073741824 gives "1 GiB".
    if (bytes >= (qint64(1) << 30) && bytes % (qint64(1) << 30) == 0)
        return QStringLiteral("%1 GiB").arg(bytes >> 30);
    // 2 GiB plus 1 MiB fails the GiB test but passes this one: "2049 MiB".
    if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    // Anything else, 0 and negative sizes included, stays in bytes: 1048577 gives "1048577 bytes".
    return QStringLiteral("%1 bytes").arg(bytes);
}
// The limit goes through lspByteSize: 64 MiB reads "larger than 64 MiB".
inline QString lspDocumentTooLarge(const QString& uri, qint64 limit)
{
    return QStringLiteral("mirlet-lsp does not open %1: it is larger than %2, the most a cog may hold.")
        .arg(uri, lspByteSize(limit));
}
// Shows the uri after the colon, as received.
inline QString lspDeclined(const QString& uri)
{
    return QStringLiteral("The document is too large for mirlet-lsp, which did not open it: %1").arg(uri);
}
// length is printed in plain bytes, the limit through lspByteSize: 70000000 and 64 MiB give "a
// message of 70000000 bytes, more than the 64 MiB it reads".
inline QString lspMessageTooLarge(qint64 length, qint64 limit)
{
    return QStringLiteral("mirlet-lsp dropped a message of %1 bytes, more than the %2 it reads; a document that large "
                          "is not opened.")
        .arg(length)
        .arg(lspByteSize(limit));
}
// lspNoMemoryToCheck keeps the document with old diagnostics; lspNoMemoryToHold says it is closed.
inline QString lspNoMemoryToCheck(const QString& uri)
{
    return QStringLiteral("mirlet-lsp: not enough memory to check %1; its diagnostics were not updated.").arg(uri);
}
inline QString lspNoMemoryToHold(const QString& uri)
{
    return QStringLiteral("mirlet-lsp: not enough memory to hold %1; it is closed.").arg(uri);
}
// For a message as a whole, which is dropped, unlike the two per-document texts above.
inline const QString LspNoMemory = QStringLiteral("mirlet-lsp: not enough memory for this message; it was dropped.");

}
