/*
 * Runs the mirlet-check executable as a child process on cogs written into a fresh temporary
 * folder, and checks its exit status, standard output and standard error. init makes a new folder
 * before every test; write and read work relative to it, and check starts the tool there with its
 * input closed, splitting the output into non-empty lines. Tests that feed standard input, use
 * shell redirections or need raw output bytes start their own QProcess in the same folder.
 * Expected lines are mostly built from WarnedLine by swapping its file name prefix.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unknown verb on line 6: a warning.
const QByteArray Warned =
    "symbols\r\nmessage startup\r\nend\r\ncode\r\nstartup:\r\n  Frobnicate(1);\r\n  return;\r\nend\r\n";
// A counter that starts from the 0 of a local without a default: a note.
const QByteArray Noted =
    "symbols\nmessage activated\nint count local\nend\ncode\nactivated:\n  count = count + 1;\n  return;\nend\n";
// Gives no finding at all: exit status 0 and no output lines.
const QByteArray Clean = "symbols\nmessage startup\nend\ncode\nstartup:\n  Sleep(1);\n  return;\nend\n";
// A missing ";": the engine rejects the script.
const QByteArray Rejected = "symbols\nend\ncode\n  Sleep(1)\nend\n";
// Written for the expansion, with one of its verbs and one of its messages.
const QByteArray Expansion =
    "symbols\nmessage playeraction\nend\ncode\nplayeraction:\n  Sleep(Cos(1) + Sin(2));\n  return;\nend\n";
// A Jedi Knight cog that kept one verb of the expansion.
const QByteArray KeptExpansionVerb = "symbols\nend\ncode\n  Sleep(Cos(1));\n  Sleep(Cos(2));\nend\n";

// A default written without "=" on line 4, after bytes of the code page's upper half and before a
// line ending in a lone CR: a warning whose fix is certain.
const QByteArray Fixable = "symbols\r\n# caf\xe9 \x80\x9d\xff\r\nmessage startup\r\nflex speed 2.0 local\r\nend\r\n"
                           "code\r\nstartup:\r\n  Sleep(speed);\r  return;\r\nend\r\n";
// The file --fix must leave: only "=" differs, and every other byte, CR LF, lone CR and upper-half
// bytes, stays as it was. Replacing works on a copy, so Fixable keeps its text.
const QByteArray Fixed = QByteArray(Fixable).replace("speed 2.0", "speed=2.0");

// The text line for Warned named "warned.cog": path, line, column, level, message and rule in
// brackets. Column 3 is where "Frobnicate" starts after two blanks. Other names' lines are made by
// cutting the first qstrlen("warned.cog") characters and prefixing the new name.
const QString WarnedLine =
    QStringLiteral("warned.cog:6:3: warning: Unknown verb \"Frobnicate\": the engine ignores the call. [unknown-verb]");

// What check gathers from one run of the tool.
struct Run {
    // Stays -1 when the process does not finish in time or does not exit normally.
    int status = -1;
    // Standard output read as UTF-8, split at LF, with empty pieces dropped.
    QStringList out; // lines
    QString err;
};

}

class TestMirletCheck : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, so each starts in an empty folder; replacing folder_ removes the
    // previous one.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    // A folder given on the command line is searched for names ending in ".cog" in any case, so
    // "clean.COG" counts; readme.txt holds a warned text but yields nothing.
    void foldersInPathOrder()
    {
        write("level/warned.cog", Warned);
        write("level/b/noted.cog", Noted);
        write("level/a/clean.COG", Clean);
        write("level/readme.txt", Warned);
        const Run run = check({"level"});
        // Status 1 comes from the warning; a note alone leaves it 0, as exitStatus shows.
        QCOMPARE(run.status, 1);
        // Findings are listed by path, so "level/b/noted.cog" comes before "level/warned.cog".
        QCOMPARE(run.out,
            QStringList({"level/b/noted.cog:7:11: note: The local \"count\" has no default and is read before "
                         "this handler sets it: it reads 0 the first time, then what the last event left "
                         "in it. [local-read-before-set]",
                "level/" + WarnedLine}));
        // The summary goes to standard error and counts all three cogs read, the clean one too.
        QCOMPARE(run.err, QStringLiteral("mirlet-check: 3 cogs checked: 0 errors, 1 warning, 1 note.\n"));
    }

    // Each row gives a cog, the options, the exit status expected and how many output lines.
    void exitStatus_data()
    {
        QTest::addColumn<QByteArray>("cog");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("lines");

        QTest::newRow("clean") << Clean << QStringList{} << 0 << 0;
        QTest::newRow("notes only") << Noted << QStringList{} << 0 << 1;
        // --quiet drops notes from the output but keeps warnings, and exitStatus then expects
        // nothing on standard error.
        QTest::newRow("notes only, quiet") << Noted << QStringList{"--quiet"} << 0 << 0;
        QTest::newRow("warning") << Warned << QStringList{} << 1 << 1;
        QTest::newRow("warning, quiet") << Warned << QStringList{"--quiet"} << 1 << 1;
        QTest::newRow("error") << Rejected << QStringList{} << 1 << 1;
        QTest::newRow("expansion cog, detected") << Expansion << QStringList{} << 0 << 0;
        QTest::newRow("expansion cog for the expansion") << Expansion << QStringList{"--game=mots"} << 0 << 0;
        // The same script checked with --game=jk fails with three lines, though it passes under
        // detection.
        QTest::newRow("expansion cog for Jedi Knight") << Expansion << QStringList{"--game=jk"} << 1 << 3;
        // Detection does not settle on the expansion here: the default run fails with three lines,
        // while --game=mots passes.
        QTest::newRow("one expansion verb kept, detected") << KeptExpansionVerb << QStringList{} << 1 << 3;
        QTest::newRow("one expansion verb kept, for the expansion")
            << KeptExpansionVerb << QStringList{"--game=mots"} << 0 << 0;
    }

    void exitStatus()
    {
        QFETCH(QByteArray, cog);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(int, lines);
        write("one.cog", cog);
        // Appending to the fetched copy puts the cog's path after the options.
        const Run run = check(options << "one.cog");
        QCOMPARE(run.status, status);
        QCOMPARE(run.out.size(), lines);
        if (options.contains(QStringLiteral("--quiet")))
            QCOMPARE(run.err, QString());
    }

    // Two files give one JSON array of two objects, the note of noted.cog first; the exit status
    // is 1, as in text output.
    void json()
    {
        write("warned.cog", Warned);
        write("noted.cog", Noted);
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        // Arguments start with "--format=json"; noted.cog comes before warned.cog.
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), {"--format=json", "noted.cog", "warned.cog"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray findings = document.array();
        QCOMPARE(findings.size(), 2);
        // The message and the rule come apart into their own fields, without the brackets the text
        // form adds.
        const QJsonObject warning = findings.at(1).toObject();
        QCOMPARE(warning.value("file").toString(), QStringLiteral("warned.cog"));
        QCOMPARE(warning.value("line").toInt(), 6);
        QCOMPARE(warning.value("column").toInt(), 3);
        QCOMPARE(warning.value("level").toString(), QStringLiteral("warning"));
        QCOMPARE(warning.value("message").toString(),
            QStringLiteral("Unknown verb \"Frobnicate\": the engine ignores the call."));
        QCOMPARE(warning.value("rule").toString(), QStringLiteral("unknown-verb"));
        QCOMPARE(findings.at(0).toObject().value("level").toString(), QStringLiteral("note"));
    }

    // Even with nothing found, the JSON output is a valid empty array, not empty output.
    void nothingFoundIsAnEmptyJsonArray()
    {
        write("clean.cog", Clean);
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), {"--format=json", "--quiet", "clean.cog"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput());
        QVERIFY(document.isArray());
        QVERIFY(document.array().isEmpty());
    }

    // "-" reads standard input under the name "<stdin>" and can be mixed with paths; findings
    // follow the order of the arguments.
    void standardInput()
    {
        write("warned.cog", Warned);
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), {"--quiet", "-", "warned.cog"});
        // Writing starts only once the process runs, and closing the channel gives the tool its
        // end of input.
        QVERIFY(process.waitForStarted());
        process.write(Warned);
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QStringList({"<stdin>" + WarnedLine.mid(int(qstrlen("warned.cog"))), WarnedLine}));
    }

    // Bad arguments end with status 2, one message on standard error and nothing on standard
    // output.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no path") << QStringList{} << "mirlet-check: no PATH given (see --help).\n";
        QTest::newRow("unknown game") << QStringList{"--game=droids", "x.cog"}
                                      << "mirlet-check: unknown game \"droids\" (use jk, mots or detect).\n";
        QTest::newRow("unknown format") << QStringList{"--format=xml", "x.cog"}
                                        << "mirlet-check: unknown format \"xml\" (use text or json).\n";
        // The wording of this message, capital U and quotes, comes from the option parser, not
        // from the tool's own messages.
        QTest::newRow("unknown option") << QStringList{"--fast", "x.cog"} << "mirlet-check: Unknown option 'fast'.\n";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // x.cog exists and holds a warning, so status 2 can come only from the arguments.
        write("x.cog", Warned);
        const Run run = check(arguments);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QStringList());
        QCOMPARE(run.err, message);
    }

    // A broken link and a missing path are each reported on standard error while the rest are
    // still checked; status 2 outranks the warning's 1.
    void unreadableFilesAreReportedAndTheOthersChecked()
    {
        write("level/warned.cog", Warned);
        // A link to nothing cannot be read, not even by root; a folder named like a cog is searched.
        QVERIFY(QFile::link(folder_->filePath("level/gone.cog"), folder_->filePath("level/broken.cog")));
        QVERIFY(QDir(folder_->path()).mkpath("level/folder.cog"));
        // inner.cog inside the folder named like a cog is one of the two cogs the summary counts.
        write("level/folder.cog/inner.cog", Clean);
        const Run run = check({"level", "missing.cog"});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QStringList{"level/" + WarnedLine});
        QCOMPARE(run.err,
            QStringLiteral("level/broken.cog: cannot read this file.\n"
                           "missing.cog: no such file or folder.\n"
                           "mirlet-check: 2 cogs checked: 0 errors, 1 warning, 0 notes.\n"));
    }

    // The same cog with each mix of line breaks: found on the lines the editor shows.
    void lineBreaksOfEveryKind_data()
    {
        // Breaks are used in turn, e.g. "all three" gives LF, CR, CR LF, LF, CR and so on.
        QTest::addColumn<QByteArrayList>("breaks"); // taken in turn for the cog's line breaks
        QTest::newRow("LF") << QByteArrayList{"\n"};
        QTest::newRow("CR LF") << QByteArrayList{"\r\n"};
        QTest::newRow("lone CR") << QByteArrayList{"\r"};
        QTest::newRow("lone CR and CR LF") << QByteArrayList{"\r", "\r\n"};
        QTest::newRow("all three") << QByteArrayList{"\n", "\r", "\r\n"};
    }
    void lineBreaksOfEveryKind()
    {
        QFETCH(QByteArrayList, breaks);
        // Warned is brought to LF and split; its final LF leaves an empty last piece, which the
        // loop below skips.
        const QByteArrayList lines = QByteArray(Warned).replace("\r\n", "\n").split('\n');
        QByteArray cog;
        for (int i = 0; i + 1 < lines.size(); ++i)
            cog += lines.at(i) + breaks.at(i % breaks.size());
        write("warned.cog", cog);
        const Run run = check({"--quiet", "warned.cog"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QStringList{WarnedLine});
    }

    // Far more than a pipe holds at once, and in two parts with a pause between: the finding at the
    // end is found, and nothing else.
    void largeStandardInputIsReadWhole()
    {
        QByteArray cog = "symbols\nmessage startup\nend\ncode\nstartup:\n";
        const QByteArray filler = "  Sleep(0.1); # a remark that makes the line longer, and the cog larger\n";
        // Integer division keeps the filler lines to at most one MiB in all.
        const int fillers = 1024 * 1024 / int(filler.size());
        for (int i = 0; i < fillers; ++i)
            cog += filler;
        cog += "  Frobnicate(1);\n  return;\nend\n";
        write("big.cog", cog);
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        // The shell sends the first 100000 bytes, pauses a second, then the rest from byte 100001
        // on, so nothing is lost or doubled; "$0" is the executable passed after the script.
        process.start(QStringLiteral("/bin/sh"),
            {"-c", "{ head -c 100000 big.cog; sleep 1; tail -c +100001 big.cog; } | \"$0\" --quiet -",
                QStringLiteral(MIRLET_CHECK_EXECUTABLE)});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QStringList{QStringLiteral("<stdin>:%1:3: warning: Unknown verb \"Frobnicate\": the engine ignores the "
                                       "call. [unknown-verb]")
                            .arg(6 + fillers)});
        QCOMPARE(process.exitCode(), 1);
    }

    // Standard input closed, a folder, or input that never ends; the last is cut off at the tool's
    // 64 MB bound.
    void unreadableStandardInput_data()
    {
        QTest::addColumn<QString>("redirection");
        QTest::addColumn<QString>("message");
        QTest::newRow("closed") << QStringLiteral("<&-") << "<stdin>: cannot read standard input.\n";
        QTest::newRow("a folder") << QStringLiteral("< .") << "<stdin>: cannot read standard input.\n";
        QTest::newRow("endless") << QStringLiteral("< /dev/zero")
                                 << "<stdin>: larger than 64 MB, no cog: not checked.\n";
    }
    void unreadableStandardInput()
    {
        QFETCH(QString, redirection);
        QFETCH(QString, message);
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        // exec replaces the shell, so the exit status seen is the tool's own and the redirection
        // applies to it.
        process.start(QStringLiteral("/bin/sh"),
            {"-c", QStringLiteral("exec \"$0\" --quiet - %1").arg(redirection),
                QStringLiteral(MIRLET_CHECK_EXECUTABLE)});
        QVERIFY(process.waitForFinished(60000));
        // Each case ends with status 2, nothing on standard output and only the one message on
        // standard error.
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), message);
    }

    // What is no regular file is refused at once, as the editor refuses to open it; a FIFO with no
    // writer would otherwise block.
    void onlyRegularFilesAreRead()
    {
        write("level/warned.cog", Warned);
        // FIFOs are made both inside a searched folder and as a path given on the command line.
        QVERIFY(::mkfifo(QFile::encodeName(folder_->filePath("level/pipe.cog")).constData(), 0600) == 0);
        QVERIFY(::mkfifo(QFile::encodeName(folder_->filePath("given.cog")).constData(), 0600) == 0);
        QStringList arguments{"--quiet", "level", "given.cog"};
        QString devices;
        // /dev/zero is added only where it exists, and its message only then.
        if (QFileInfo::exists(QStringLiteral("/dev/zero"))) {
            arguments.append(QStringLiteral("/dev/zero"));
            devices = QStringLiteral("/dev/zero is not a regular file; only files open as cogs.\n");
        }
        const Run run = check(arguments);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QStringList{"level/" + WarnedLine});
        // Refusals come in argument order, the folder's pipe first, while warned.cog in the same
        // folder is still checked.
        QCOMPARE(run.err,
            QStringLiteral("level/pipe.cog is not a regular file; only files open as cogs.\n"
                           "given.cog is not a regular file; only files open as cogs.\n")
                + devices);
    }

    // A name is bytes: one that is not UTF-8 names a cog like any other.
    void namesThatAreNotUtf8()
    {
        write("level/warned.cog", Warned);
        const QByteArray folder = QFile::encodeName(folder_->filePath("level"));
        // Raw byte names that are not valid UTF-8; they are made with POSIX open, since QFile
        // takes QString names.
        const QByteArrayList names{"lat\xe9in.cog", "\xff\xfe.cog"};
        // The temporary folder cannot remove names Qt cannot spell.
        const auto removeNames = qScopeGuard([&] {
            for (const QByteArray& name : names)
                ::unlink((folder + '/' + name).constData());
        });
        for (const QByteArray& name : names) {
            // O_EXCL makes the call fail if the name already exists.
            const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, Warned.constData(), size_t(Warned.size())), ssize_t(Warned.size()));
            ::close(fd);
        }
        const Run run = check({"level"});
        QCOMPARE(run.status, 1);
        // Each invalid byte prints as U+FFFD, and the listing follows the raw bytes: "lat\xe9in"
        // before "warned", and the name starting with 0xFF last.
        QCOMPARE(run.out,
            QStringList({QStringLiteral("level/lat\uFFFDin.cog") + WarnedLine.mid(int(qstrlen("warned.cog"))),
                "level/" + WarnedLine,
                QStringLiteral("level/\uFFFD\uFFFD.cog") + WarnedLine.mid(int(qstrlen("warned.cog")))}));
        QCOMPARE(run.err, QStringLiteral("mirlet-check: 3 cogs checked: 0 errors, 3 warnings, 0 notes.\n"));
    }

    // Each finding stays one line whatever the name holds; JSON keeps the name as it is.
    void controlCharactersInNames()
    {
        // Names holding LF, a tab and an escape sequence.
        write("a\nb.cog", Warned);
        write("tab\t\x1b[31m.cog", Warned);
        const Run run = check({"--quiet", "."});
        // Text output writes them as \n, \t and \x1b, so each finding stays one line; the "." path
        // makes names start with "./".
        QCOMPARE(run.out,
            QStringList({"./a\\nb.cog" + WarnedLine.mid(int(qstrlen("warned.cog"))),
                "./tab\\t\\x1b[31m.cog" + WarnedLine.mid(int(qstrlen("warned.cog")))}));
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), {"--format=json", "a\nb.cog"});
        QVERIFY(process.waitForFinished(30000));
        const QJsonArray findings = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
        // In JSON the name keeps its real LF.
        QCOMPARE(findings.first().toObject().value("file").toString(), QStringLiteral("a\nb.cog"));
    }

    void outputThatCannotBeWritten()
    {
        // /dev/full refuses every write for lack of space, which is what this test needs.
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        write("warned.cog", Warned);
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), {"--quiet", "warned.cog"});
        QVERIFY(process.waitForFinished(30000));
        // The lost output must give status 2 and a message on standard error, not a silent
        // success.
        QCOMPARE(process.exitCode(), 2);
        QVERIFY2(process.readAllStandardError().startsWith("mirlet-check: cannot write the output: "),
            "no word of the lost output");
    }

    // --fix mends the file through the editor's save (a link stays a link, the mode stays), tells
    // what it made, and reports what remains; a second run has nothing left to make.
    void fixRewritesTheFile()
    {
        write("real.cog", Fixable);
        // Mode 0640 is set so the test can see that saving keeps it.
        QVERIFY(::chmod(QFile::encodeName(folder_->filePath("real.cog")).constData(), 0640) == 0);
        // link.cog is a relative link to real.cog; --fix is given the link.
        QVERIFY(QFile::link(QStringLiteral("real.cog"), folder_->filePath("link.cog")));
        Run run = check({"--fix", "link.cog"});
        QCOMPARE(run.status, 0);
        // Column 12 is where "2.0" starts in "flex speed 2.0 local". Status is 0 and the summary
        // counts no warnings, as nothing remains once the fix is made.
        QCOMPARE(run.out, QStringList{"link.cog:4:12: fixed: Write speed=2.0 [default-without-equals]"});
        QCOMPARE(run.err, QStringLiteral("mirlet-check: 1 cog checked: 0 errors, 0 warnings, 0 notes.\n"));
        // The fix reaches the link's target, the link stays a link, and the target keeps mode
        // 0640.
        QCOMPARE(read("real.cog"), Fixed);
        QVERIFY(QFileInfo(folder_->filePath("link.cog")).isSymLink());
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(folder_->filePath("real.cog")).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));

        // A second run has nothing to make: no output lines, and the file is unchanged.
        run = check({"--fix", "link.cog"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringList());
        QCOMPARE(read("real.cog"), Fixed);
    }

    void diffShowsTheFix_data()
    {
        QTest::addColumn<QByteArray>("cog");
        QTest::addColumn<QByteArray>("fixed");
        QTest::addColumn<QByteArray>("diff");
        QTest::newRow("CR LF, bytes of the upper half")
            << Fixable << Fixed
            << QByteArray("--- one.cog\n+++ one.cog\n@@ -1,7 +1,7 @@\n symbols\r\n # caf\xe9 \x80\x9d\xff\r\n"
                          " message startup\r\n-flex speed 2.0 local\r\n+flex speed=2.0 local\r\n end\r\n code\r\n"
                          " startup:\r\n");
        QTest::newRow("last line without a line break")
            << QByteArray("symbols\nmessage startup\nflex speed 2.0 local")
            << QByteArray("symbols\nmessage startup\nflex speed=2.0 local")
            << QByteArray("--- one.cog\n+++ one.cog\n@@ -1,3 +1,3 @@\n symbols\n message startup\n"
                          "-flex speed 2.0 local\n\\ No newline at end of file\n"
                          "+flex speed=2.0 local\n\\ No newline at end of file\n");
        // Eight lines between the two changes leave two unshown lines between their contexts of
        // three, so the changes form two hunks.
        QByteArray between;
        for (int i = 1; i <= 8; ++i)
            between += "flex v" + QByteArray::number(i) + "=1\n";
        QTest::newRow("two hunks") << "symbols\nflex a 1.0 local\n" + between + "flex b 2.0 local\nend\n"
                                   << "symbols\nflex a=1.0 local\n" + between + "flex b=2.0 local\nend\n"
                                   << QByteArray("--- one.cog\n+++ one.cog\n@@ -1,5 +1,5 @@\n symbols\n"
                                                 "-flex a 1.0 local\n+flex a=1.0 local\n flex v1=1\n flex v2=1\n"
                                                 " flex v3=1\n@@ -8,5 +8,5 @@\n flex v6=1\n flex v7=1\n flex v8=1\n"
                                                 "-flex b 2.0 local\n+flex b=2.0 local\n end\n");
    }

    // --diff shows the fixes as patch takes them, and changes nothing.
    void diffShowsTheFix()
    {
        QFETCH(QByteArray, cog);
        QFETCH(QByteArray, fixed);
        QFETCH(QByteArray, diff);
        write("one.cog", cog);
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), {"--quiet", "--diff", "one.cog"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.readAllStandardOutput(), diff);
        // --diff only prints: the file keeps its bytes.
        QCOMPARE(read("one.cog"), cog);
        // patch -p0 applying the printed diff must give the fixed bytes, so the output is a patch
        // that patch accepts.
        write("fix.diff", diff);
        if (QStandardPaths::findExecutable(QStringLiteral("patch")).isEmpty())
            QSKIP("no patch here");
        QProcess patch;
        patch.setWorkingDirectory(folder_->path());
        patch.start(QStringLiteral("patch"), {"-p0", "-i", "fix.diff"});
        QVERIFY(patch.waitForFinished(30000));
        QCOMPARE(patch.exitCode(), 0);
        QCOMPARE(read("one.cog"), fixed);
    }

    // The real cogs through --fix: a cog without a fix keeps every byte, and a second run finds
    // nothing more to make.
    void fixOnRealCogs()
    {
        const QDir cogs(QStringLiteral(MIRLET_TEST_DATA "/cogs"));
        QVERIFY(QDir().mkpath(folder_->filePath("cogs")));
        for (const QString& name : cogs.entryList({"*.cog"}, QDir::Files))
            QVERIFY(QFile::copy(cogs.filePath(name), folder_->filePath("cogs/" + name)));
        // Status 1 stays possible where findings without a fix remain.
        const Run first = check({"--quiet", "--fix", "cogs"});
        QVERIFY(first.status == 0 || first.status == 1);
        for (const QString& name : cogs.entryList({"*.cog"}, QDir::Files)) {
            // A cog counts as fixed when any output line for it says ": fixed: ".
            const bool fixed = std::any_of(first.out.begin(), first.out.end(), [&](const QString& line) {
                return line.startsWith("cogs/" + name + ':') && line.contains(QLatin1String(": fixed: "));
            });
            QFile original(cogs.filePath(name));
            QVERIFY(original.open(QIODevice::ReadOnly));
            if (!fixed)
                QCOMPARE(read("cogs/" + name), original.readAll());
        }
        // Once every fix is made, --diff on the same folder prints nothing.
        const Run second = check({"--quiet", "--diff", "cogs"});
        QCOMPARE(second.out, QStringList());
    }

    void fixAndDiffOnStandardInput()
    {
        // check closes the input at once, but the refusal comes before any reading.
        Run run = check({"--fix", "-"});
        QCOMPARE(run.status, 2);
        QCOMPARE(
            run.err, QStringLiteral("mirlet-check: --fix cannot rewrite standard input (--diff shows its fixes).\n"));
        run = check({"--fix", "--diff", "x.cog"});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, QStringLiteral("mirlet-check: --fix and --diff cannot be used together.\n"));
        QProcess process;
        // --diff works on standard input, and its headers name "<stdin>".
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), {"--quiet", "--diff", "-"});
        QVERIFY(process.waitForStarted());
        process.write(Fixable);
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(process.readAllStandardOutput().startsWith("--- <stdin>\n+++ <stdin>\n@@ -1,7 +1,7 @@\n"));
    }

    void helpAndVersion()
    {
        Run run = check({"--help"});
        QCOMPARE(run.status, 0);
        // Help and version go to standard output with status 0.
        QVERIFY(run.out.join('\n').contains(QStringLiteral("--game <jk|mots|detect>")));
        QVERIFY(run.out.join('\n').contains(QStringLiteral("--fix")));
        QVERIFY(run.out.join('\n').contains(QStringLiteral("--diff")));
        run = check({"--version"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.value(0).startsWith(QStringLiteral("mirlet-check ")));
    }

private:
    // Makes the parent folders first; a failed QVERIFY here returns only from this helper.
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = folder_->filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QByteArray read(const QString& relative)
    {
        QFile file(folder_->filePath(relative));
        // A file that cannot be opened reads as "(unreadable)", so a comparison fails with a
        // visible value.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    Run check(const QStringList& arguments)
    {
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), arguments);
        // Closed input means a "-" argument reads empty input and never blocks the test.
        process.closeWriteChannel();
        Run run;
        // On a timeout the run comes back with status -1 and empty output.
        if (!process.waitForFinished(30000))
            return run;
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_GUILESS_MAIN(TestMirletCheck)
#include "tst_mirletcheck.moc"
