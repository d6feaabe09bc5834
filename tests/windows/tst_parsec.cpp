/*
 * Exercises the Parsec command of both main-window styles. The current text is encoded and written
 * to Parsec.cog in the private runtime folder. The configured program is then started with that
 * path, without saving the cog's own file. Each test calls start for its own WindowTest, whose
 * launcher records every start and whose prompter answers dialogs. init and cleanup remove the
 * hand-over file so that one test's file cannot satisfy another's checks. The last two tests call
 * ParsecHandOver and PrivateFolder directly to check permissions, the refusal of a planted link,
 * and the fallback folder under TMPDIR.
 */
#include "WindowTest.h"

#include "core/PrivateFolder.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/MainWindow.h"
#include "windows/ParsecLaunch.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <unistd.h>

// Handing a cog to Parsec from both main windows: the hand-over file and the program started.
class TestParsec : public QObject {
    Q_OBJECT
private slots:
    void init() { QFile::remove(handOverPath()); }
    void cleanup()
    {
        test_.reset();
        QFile::remove(handOverPath());
    }

    // The rows cover CR LF breaks, LF with a non-ASCII byte, and a file with no final break. Each
    // must reach Parsec encoded as it would be saved.
    void handsOverTheSavedBytes_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("cog");
        QTest::newRow("frame, CR LF") << "MDI"
                                      << "clock.cog";
        QTest::newRow("frame, LF and byte 0xa9") << "MDI"
                                                 << "h0_sd2.cog";
        QTest::newRow("Classic, no final break") << "Classic"
                                                 << "teleport.cog";
    }
    void handsOverTheSavedBytes()
    {
        QFETCH(QString, style);
        QFETCH(QString, cog);
        start(style);
        const QString parsec = QStringLiteral("/opt/Parsec Checker/Parsec.exe");
        test_->set(Pref::Parsec.key, parsec);
        // Copies the test cog into the test folder, so the original data file is never changed.
        const QString path = test_->environment.write(cog, TestData::bytes(QStringLiteral("cogs/") + cog));
        CogDocument* document = open(path);
        document->text().select(0, 0);
        // Typing at the very start leaves the cog modified but unsaved.
        QTest::keyClicks(&document->text(), QStringLiteral("# edited"));
        QTest::keyClick(&document->text(), Qt::Key_Return);

        main_->setStatusText(Texts::FamilyPrefix + Texts::ErrLoadingParsec);
        trigger("mnuToolsParsec");

        // Exactly one start, of the program named in the preference, with the hand-over path as
        // its only argument.
        QCOMPARE(test_->launcher.starts.size(), 1);
        QCOMPARE(test_->launcher.starts.first().program, parsec);
        QCOMPARE(main_->statusText(), Texts::programStarted(parsec));
        QCOMPARE(test_->launcher.starts.first().arguments, QStringList{handOverPath()});
        // Launching does not save: the cog is still modified and its file on disk is unchanged.
        QVERIFY(document->Modified());
        QCOMPARE(document->LocalFile(), path);
        QCOMPARE(TestEnvironment::read(path), TestData::bytes(QStringLiteral("cogs/") + cog));

        const QString saved = test_->environment.file(QStringLiteral("saved.cog"));
        test_->prompter.saveFiles.enqueue(saved);
        trigger("mnuFileSaveAs");
        // The hand-over file matches what Save As writes for the same text, so Parsec got the edit
        // in the cog's own encoding and breaks.
        QCOMPARE(TestEnvironment::read(handOverPath()), TestEnvironment::read(saved));
        QVERIFY(TestEnvironment::read(handOverPath()).startsWith("# edited"));
    }

    // A second launch overwrites the file: it must hold "two", not "first" or both.
    void launchingAgainRewritesTheFile()
    {
        start(QStringLiteral("MDI"));
        test_->set(Pref::Parsec.key, QStringLiteral("parsec"));
        CogDocument* document = newCog(QStringLiteral("first"));
        trigger("mnuToolsParsec");
        document->text().selectAll();
        QTest::keyClicks(&document->text(), QStringLiteral("two"));
        trigger("mnuToolsParsec");
        QCOMPARE(TestEnvironment::read(handOverPath()), QByteArray("two"));
        QCOMPARE(test_->launcher.starts.size(), 2);
    }

    void emptyCog_data() { addStyleRows(); }
    // An empty cog is refused before anything is written or started.
    void emptyCog()
    {
        QFETCH(QString, style);
        start(style);
        test_->set(Pref::Parsec.key, QStringLiteral("parsec"));
        newCog(QString());
        trigger("mnuToolsParsec");
        QCOMPARE(test_->history().last(), QStringLiteral("There is no cog!  Code some, then try again."));
        QVERIFY(test_->launcher.starts.isEmpty());
        QVERIFY(!QFile::exists(handOverPath()));

        // A single blank is a cog.
        newCog(QStringLiteral(" "));
        trigger("mnuToolsParsec");
        QCOMPARE(test_->launcher.starts.size(), 1);
        QCOMPARE(TestEnvironment::read(handOverPath()), QByteArray(" "));
    }

    void locationUnknown_data() { addStyleRows(); }
    // With no Parsec preference set, the hand-over file is still written, then the missing
    // location is reported.
    void locationUnknown()
    {
        QFETCH(QString, style);
        start(style);
        newCog(QStringLiteral("symbols"));
        trigger("mnuToolsParsec");
        QCOMPARE(test_->history().last(), QStringLiteral("Parsec's location unknown, set in options."));
        // The status bar keeps the loading error, and the reason goes to the history.
        QCOMPARE(main_->statusText(), Texts::FamilyPrefix + QStringLiteral("loading Parsec."));
        QCOMPARE(TestEnvironment::read(handOverPath()), QByteArray("symbols"));
        QVERIFY(test_->launcher.starts.isEmpty());
    }

    void failedStartIsReported()
    {
        // launcher.succeed = false makes the recorded start report failure.
        start(QStringLiteral("Classic"));
        test_->set(Pref::Parsec.key, QStringLiteral("/nowhere/Parsec.exe"));
        test_->launcher.succeed = false;
        newCog(QStringLiteral("symbols"));
        trigger("mnuToolsParsec");
        // The start is still attempted once.
        QCOMPARE(test_->launcher.starts.size(), 1);
        // The error, then why, which stays in the status bar.
        QCOMPARE(test_->history().last(), Texts::programMissing(QStringLiteral("/nowhere/Parsec.exe")));
        QCOMPARE(main_->statusText(), Texts::programMissing(QStringLiteral("/nowhere/Parsec.exe")));
        test_->set(Pref::ErrorStyle.key, QStringLiteral("MessageBox"));
        // In MessageBox style the error is asked through the prompter, so one Ok answer is queued
        // for the box.
        test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        trigger("mnuToolsParsec");
        QCOMPARE(test_->prompter.titles(), QStringList{Texts::ErrorTitle});
        // The box shows the loading error, while the reason stays in the status bar.
        QCOMPARE(test_->prompter.asked.first().prompt, Texts::FamilyPrefix + QStringLiteral("loading Parsec."));
        QCOMPARE(main_->statusText(), Texts::programMissing(QStringLiteral("/nowhere/Parsec.exe")));
    }

    void characterWithoutByteIsNotHandedOver()
    {
        start(QStringLiteral("MDI"));
        test_->set(Pref::Parsec.key, QStringLiteral("parsec"));
        CogDocument* document = newCog(QStringLiteral("one\ntwo"));
        document->text().replaceSelection(QStringLiteral("\u2192"));
        trigger("mnuToolsParsec");
        QCOMPARE(test_->history().last(), Texts::unsavableCharacter(2, U'\u2192'));
        QCOMPARE(main_->statusText(), Texts::FamilyPrefix + QStringLiteral("loading Parsec."));
        // A character that cannot be encoded stops the launch before any file is written or
        // program started.
        QVERIFY(!QFile::exists(handOverPath()));
        QVERIFY(test_->launcher.starts.isEmpty());
    }

    // The file goes to a folder only this user can reach, is readable by no one else, and a link
    // planted at its name is not followed.
    void handOverFileIsPrivate()
    {
        TestEnvironment environment;
        const QString folder = PrivateFolder::runtime();
        QVERIFY(!folder.isEmpty());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        // No group or other permission bit may be set on the folder.
        QCOMPARE(QFileInfo(folder).permissions() & others, QFile::Permissions());
        // Returns the full path written, or an empty string when it refuses.
        const QString written = ParsecHandOver::write("cog", folder);
        QCOMPARE(written, folder + QStringLiteral("/Parsec.cog"));
        QCOMPARE(TestEnvironment::read(written), QByteArray("cog"));
        QCOMPARE(QFileInfo(written).permissions() & others, QFile::Permissions());

        const QString victim = environment.write(QStringLiteral("victim.cog"), "keep");
        QVERIFY(QFile::remove(written));
        // Plants a symbolic link at the hand-over name that points to another file.
        QVERIFY(QFile::link(victim, written));
        // write refuses the link; the file it points to keeps "keep".
        QCOMPARE(ParsecHandOver::write("evil", folder), QString());
        QCOMPARE(TestEnvironment::read(victim), QByteArray("keep"));
        // An empty folder gives an empty path and no write.
        QCOMPARE(ParsecHandOver::write("cog", QString()), QString());
    }

    // Without a private runtime folder of the user's, the program makes one in the temporary
    // folder, and refuses a folder there that someone else made.
    void privateFolderFallback()
    {
        TestEnvironment environment;
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray temporary = qgetenv("TMPDIR");
        // The fallback folder is created in TMPDIR, so pointing TMPDIR at the test folder keeps it
        // there.
        qputenv("TMPDIR", QFile::encodeName(environment.folder()));
        const QString open = environment.file(QStringLiteral("open"));
        QDir().mkpath(open);
        // 0x7777 sets every read, write and execute flag for owner, user, group and others, giving
        // a folder anyone can write.
        QFile::setPermissions(open, QFile::Permissions(0x7777));
        // Unset, writable by others, and relative: each XDG_RUNTIME_DIR value is rejected and
        // falls back to mirlet2-<euid> in TMPDIR.
        for (const QByteArray& unsafe : {QByteArray(), QFile::encodeName(open), QByteArray("relative")}) {
            qputenv("XDG_RUNTIME_DIR", unsafe);
            const QString expected = environment.file(QStringLiteral("mirlet2-%1").arg(::geteuid()));
            QCOMPARE(PrivateFolder::runtime(), expected);
        }
        // Removes the fallback so the planted folder below is the only one with that name.
        QDir(environment.file(QStringLiteral("mirlet2-%1").arg(::geteuid()))).removeRecursively();
        // Only a process running as user 0 can give the folder to another owner, and its own
        // fallback name is then mirlet2-0.
        if (::geteuid() == 0) {
            // Planted by another user: refused, so there is no private folder at all.
            const QString planted = environment.file(QStringLiteral("mirlet2-0"));
            QDir().mkpath(planted);
            // Makes the folder belong to owner and group 65534 rather than the running user.
            QVERIFY(::chown(QFile::encodeName(planted).constData(), 65534, 65534) == 0);
            QCOMPARE(PrivateFolder::runtime(), QString());
        }
        // Restores both variables so later tests see the environment as it was.
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("TMPDIR", temporary);
    }

private:
    // The tests expect the hand-over file as Parsec.cog in the private runtime folder.
    static QString handOverPath() { return PrivateFolder::runtime() + QStringLiteral("/Parsec.cog"); }

    // Each test calls this once; it replaces any earlier WindowTest.
    void start(const QString& style)
    {
        test_ = std::make_unique<WindowTest>();
        test_->showErrorsInStatusBar();
        main_ = test_->start(style);
        QVERIFY(main_);
    }

    void trigger(const char* name) { ::trigger(*main_, QLatin1String(name)); }

    CogDocument* open(const QString& path) { return openCog(*main_, path); }

    // A new cog holding typed text.
    CogDocument* newCog(const QString& text)
    {
        // The frame starts with no cog, so File New makes one; the Classic window's own document
        // is used as it is.
        if (qobject_cast<mdiMain*>(main_))
            trigger("mnuFileNew");
        CogDocument* document = main_->activeDocument();
        // Clears what the document already holds, so only the typed text remains.
        document->text().selectAll();
        QTest::keyClick(&document->text(), Qt::Key_Delete);
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Lines are typed with Return between them. An empty text splits into one empty string, so
        // nothing is typed.
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(&document->text(), Qt::Key_Return);
            QTest::keyClicks(&document->text(), lines.at(i));
        }
        return document;
    }

    std::unique_ptr<WindowTest> test_;
    // A QPointer, so it reads null if the window is destroyed.
    QPointer<MainWindow> main_;
};

QTEST_MAIN(TestParsec)
#include "tst_parsec.moc"
