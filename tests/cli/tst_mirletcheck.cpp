#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An unknown verb on line 6: a warning.
const QByteArray Warned =
    "symbols\r\nmessage startup\r\nend\r\ncode\r\nstartup:\r\n  Frobnicate(1);\r\n  return;\r\nend\r\n";
// A counter that starts from the 0 of a local without a default: a note.
const QByteArray Noted =
    "symbols\nmessage activated\nint count local\nend\ncode\nactivated:\n  count = count + 1;\n  return;\nend\n";
const QByteArray Clean = "symbols\nmessage startup\nend\ncode\nstartup:\n  Sleep(1);\n  return;\nend\n";
// A missing ";": the engine rejects the script.
const QByteArray Rejected = "symbols\nend\ncode\n  Sleep(1)\nend\n";
// Written for the expansion, with one of its verbs and one of its messages.
const QByteArray Expansion =
    "symbols\nmessage playeraction\nend\ncode\nplayeraction:\n  Sleep(Cos(1) + Sin(2));\n  return;\nend\n";
// A Jedi Knight cog that kept one verb of the expansion.
const QByteArray KeptExpansionVerb = "symbols\nend\ncode\n  Sleep(Cos(1));\n  Sleep(Cos(2));\nend\n";

const QString WarnedLine =
    QStringLiteral("warned.cog:6:3: warning: Unknown verb \"Frobnicate\": the engine ignores the call. [unknown-verb]");

struct Run {
    int status = -1;
    QStringList out; // lines
    QString err;
};

}

class TestMirletCheck : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void foldersInPathOrder()
    {
        write("level/warned.cog", Warned);
        write("level/b/noted.cog", Noted);
        write("level/a/clean.COG", Clean);
        write("level/readme.txt", Warned);
        const Run run = check({"level"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out,
            QStringList({"level/b/noted.cog:7:11: note: The local \"count\" has no default and is read before "
                         "this handler sets it: it reads 0 the first time, then what the last event left "
                         "in it. [local-read-before-set]",
                "level/" + WarnedLine}));
        QCOMPARE(run.err, QStringLiteral("mirlet-check: 3 cogs checked: 0 errors, 1 warning, 1 note.\n"));
    }

    void exitStatus_data()
    {
        QTest::addColumn<QByteArray>("cog");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("lines");

        QTest::newRow("clean") << Clean << QStringList{} << 0 << 0;
        QTest::newRow("notes only") << Noted << QStringList{} << 0 << 1;
        QTest::newRow("notes only, quiet") << Noted << QStringList{"--quiet"} << 0 << 0;
        QTest::newRow("warning") << Warned << QStringList{} << 1 << 1;
        QTest::newRow("warning, quiet") << Warned << QStringList{"--quiet"} << 1 << 1;
        QTest::newRow("error") << Rejected << QStringList{} << 1 << 1;
        QTest::newRow("expansion cog, detected") << Expansion << QStringList{} << 0 << 0;
        QTest::newRow("expansion cog for the expansion") << Expansion << QStringList{"--game=mots"} << 0 << 0;
        QTest::newRow("expansion cog for Jedi Knight") << Expansion << QStringList{"--game=jk"} << 1 << 3;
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
        const Run run = check(options << "one.cog");
        QCOMPARE(run.status, status);
        QCOMPARE(run.out.size(), lines);
        if (options.contains(QStringLiteral("--quiet")))
            QCOMPARE(run.err, QString());
    }

    void json()
    {
        write("warned.cog", Warned);
        write("noted.cog", Noted);
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), {"--format=json", "noted.cog", "warned.cog"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray findings = document.array();
        QCOMPARE(findings.size(), 2);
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

    void standardInput()
    {
        write("warned.cog", Warned);
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), {"--quiet", "-", "warned.cog"});
        QVERIFY(process.waitForStarted());
        process.write(Warned);
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QStringList({"<stdin>" + WarnedLine.mid(int(qstrlen("warned.cog"))), WarnedLine}));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no path") << QStringList{} << "mirlet-check: no PATH given (see --help).\n";
        QTest::newRow("unknown game") << QStringList{"--game=droids", "x.cog"}
                                      << "mirlet-check: unknown game \"droids\" (use jk, mots or detect).\n";
        QTest::newRow("unknown format") << QStringList{"--format=xml", "x.cog"}
                                        << "mirlet-check: unknown format \"xml\" (use text or json).\n";
        QTest::newRow("unknown option") << QStringList{"--fast", "x.cog"} << "mirlet-check: Unknown option 'fast'.\n";
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        write("x.cog", Warned);
        const Run run = check(arguments);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QStringList());
        QCOMPARE(run.err, message);
    }

    void unreadableFilesAreReportedAndTheOthersChecked()
    {
        write("level/warned.cog", Warned);
        // A link to nothing cannot be read, not even by root; a folder named like a cog is searched.
        QVERIFY(QFile::link(folder_->filePath("level/gone.cog"), folder_->filePath("level/broken.cog")));
        QVERIFY(QDir(folder_->path()).mkpath("level/folder.cog"));
        write("level/folder.cog/inner.cog", Clean);
        const Run run = check({"level", "missing.cog"});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QStringList{"level/" + WarnedLine});
        QCOMPARE(run.err,
            QStringLiteral("level/broken.cog: cannot read this file.\n"
                           "missing.cog: no such file or folder.\n"
                           "mirlet-check: 2 cogs checked: 0 errors, 1 warning, 0 notes.\n"));
    }

    void endlessInputStops()
    {
        // A device that never ends is no cog: reading stops far beyond any cog's size.
        if (!QFileInfo::exists(QStringLiteral("/dev/zero")))
            QSKIP("no /dev/zero here");
        write("warned.cog", Warned);
        const Run run = check({"--quiet", "/dev/zero", "warned.cog"});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QStringList{WarnedLine});
        QCOMPARE(run.err, QStringLiteral("/dev/zero: larger than 64 MB, no cog: not checked.\n"));
    }

    void helpAndVersion()
    {
        Run run = check({"--help"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.join('\n').contains(QStringLiteral("--game <jk|mots|detect>")));
        run = check({"--version"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.value(0).startsWith(QStringLiteral("mirlet-check ")));
    }

private:
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = folder_->filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    Run check(const QStringList& arguments)
    {
        QProcess process;
        process.setWorkingDirectory(folder_->path());
        process.start(QStringLiteral(MIRLET_CHECK_EXECUTABLE), arguments);
        process.closeWriteChannel();
        Run run;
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
