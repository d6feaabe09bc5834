/*
 * Tests the Parsec command in both main windows. Each case builds a fresh TestProgram, sets the
 * Parsec location, types a cog and triggers mnuToolsParsec. It then checks the hand-over file
 * Parsec.cog in the program's folder, the recorded start and the messages in the history and
 * status bar. handOverFolders calls ParsecHandOver directly to check where the file may go.
 */
#include "TestProgram.h"

#include "app/Texts.h"
#include "document/CogDocument.h"
#include "document/CogTextEdit.h"
#include "tools/ParsecLaunch.h"
#include "windows/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

// Handing a cog to Parsec from both main windows: the hand-over file and the program started.
class TestParsec : public QObject {
    Q_OBJECT
private slots:
    // Removing the file before each case keeps a case that expects no hand-over file from seeing
    // an earlier one.
    void init() { QFile::remove(handOverPath()); }
    void cleanup()
    {
        // The program and its window end first, then the file it may have written is removed.
        test_.reset();
        QFile::remove(handOverPath());
    }

    // Each row pairs a view style with a test cog whose bytes end their lines differently, so the
    // hand-over is compared with what a save writes.
    void handsOverTheSavedBytes_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("cog");
        QTest::newRow("frame, CR LF") << "MDI" << "clock.cog";
        QTest::newRow("frame, LF and byte 0xa9") << "MDI" << "h0_sd2.cog";
        QTest::newRow("Classic, no final break") << "Classic" << "teleport.cog";
    }
    void handsOverTheSavedBytes()
    {
        QFETCH(QString, style);
        QFETCH(QString, cog);
        start(style);
        // A location containing blanks must reach the launcher as one unsplit program name.
        const QString parsec = QStringLiteral("/opt/Parsec Checker/Parsec.exe");
        test_->set(Key::Parsec, parsec);
        const QString path = test_->environment.write(cog, TestData::bytes(QStringLiteral("cogs/") + cog));
        CogDocument* document = open(path);
        // The caret goes to the very start, so the typed line comes first and the cog becomes
        // modified.
        document->text().select(0, 0);
        QTest::keyClicks(&document->text(), QStringLiteral("# edited"));
        QTest::keyClick(&document->text(), Qt::Key_Return);

        trigger("mnuToolsParsec");

        QCOMPARE(test_->launcher.starts.size(), 1);
        QCOMPARE(test_->launcher.starts.first().program, parsec);
        QCOMPARE(test_->launcher.starts.first().arguments, QStringList{handOverPath()});
        // Handing over leaves the cog modified, its file name the same and its file on disk
        // untouched.
        QVERIFY(document->Modified());
        QCOMPARE(document->LocalFile(), path);
        QCOMPARE(TestEnvironment::read(path), TestData::bytes(QStringLiteral("cogs/") + cog));

        // Save As writes the edited cog; the hand-over file must hold exactly those bytes, edit
        // included.
        const QString saved = test_->environment.file(QStringLiteral("saved.cog"));
        test_->prompter.saveFiles.enqueue(saved);
        trigger("mnuFileSaveAs");
        QCOMPARE(TestEnvironment::read(handOverPath()), TestEnvironment::read(saved));
        QVERIFY(TestEnvironment::read(handOverPath()).startsWith("# edited"));
    }

    void launchingAgainRewritesTheFile()
    {
        start(QStringLiteral("MDI"));
        test_->set(Key::Parsec, QStringLiteral("parsec"));
        CogDocument* document = newCog(QStringLiteral("first"));
        trigger("mnuToolsParsec");
        document->text().selectAll();
        QTest::keyClicks(&document->text(), QStringLiteral("two"));
        // The second hand-over rewrites the file with the cog as it is now, with no trace of
        // "first", and starts the program again.
        trigger("mnuToolsParsec");
        QCOMPARE(TestEnvironment::read(handOverPath()), QByteArray("two"));
        QCOMPARE(test_->launcher.starts.size(), 2);
    }

    void emptyCog_data() { addStyles(); }
    void emptyCog()
    {
        QFETCH(QString, style);
        start(style);
        test_->set(Key::Parsec, QStringLiteral("parsec"));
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

    void locationUnknown_data() { addStyles(); }
    void locationUnknown()
    {
        QFETCH(QString, style);
        start(style);
        newCog(QStringLiteral("symbols"));
        trigger("mnuToolsParsec");
        QCOMPARE(test_->history().last(), QStringLiteral("Parsec's location unknown, set in options."));
        QCOMPARE(main_->statusText(), Texts::FamilyPrefix + QStringLiteral("loading Parsec."));
        // The hand-over file is written even with the location unknown; only the start is skipped.
        QCOMPARE(TestEnvironment::read(handOverPath()), QByteArray("symbols"));
        QVERIFY(test_->launcher.starts.isEmpty());
    }

    void failedStartIsReported()
    {
        start(QStringLiteral("Classic"));
        test_->set(Key::Parsec, QStringLiteral("/nowhere/Parsec.exe"));
        // The launcher answers false, as when the program cannot be started.
        test_->launcher.succeed = false;
        newCog(QStringLiteral("symbols"));
        trigger("mnuToolsParsec");
        QCOMPARE(test_->launcher.starts.size(), 1);
        QCOMPARE(main_->statusText(), Texts::FamilyPrefix + QStringLiteral("loading Parsec."));
    }

    void characterWithoutByteIsNotHandedOver()
    {
        start(QStringLiteral("MDI"));
        test_->set(Key::Parsec, QStringLiteral("parsec"));
        CogDocument* document = newCog(QStringLiteral("one\ntwo"));
        // The character goes in at the caret, which newCog's typing left at the end of the second
        // line.
        document->text().insertPlainText(QStringLiteral("\u20ac"));
        trigger("mnuToolsParsec");
        QCOMPARE(test_->history().last(), Texts::unsavableCharacter(2));
        QCOMPARE(main_->statusText(), Texts::FamilyPrefix + QStringLiteral("loading Parsec."));
        QVERIFY(!QFile::exists(handOverPath()));
        QVERIFY(test_->launcher.starts.isEmpty());
    }

    void handOverFolders()
    {
        const QStringList folders = ParsecHandOver::folders();
        QCOMPARE(folders.size(), 2);
        QCOMPARE(folders.first(), QCoreApplication::applicationDirPath());

        // A folder that cannot take the file (here a file stands where the folder should be)
        // passes it on to the next, which is made when missing.
        TestEnvironment environment;
        const QString blocked = environment.write(QStringLiteral("blocked"), "a file");
        const QString userData = environment.file(QStringLiteral("data/Mirlet2"));
        // blocked is a file, so no folder can hold the hand-over there; userData does not exist
        // yet.
        const QString written = ParsecHandOver::write("cog", {blocked, userData});
        QCOMPARE(written, QDir(userData).absoluteFilePath(QStringLiteral("Parsec.cog")));
        QCOMPARE(TestEnvironment::read(written), QByteArray("cog"));
        QCOMPARE(ParsecHandOver::write("cog", {blocked}), QString());
    }

private:
    // The hand-over file in the program's own folder, the first of ParsecHandOver::folders().
    static QString handOverPath()
    {
        return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("Parsec.cog"));
    }

    void addStyles()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("frame") << "MDI";
        QTest::newRow("Classic") << "Classic";
    }

    void start(const QString& style)
    {
        // A fresh TestProgram replaces any earlier one; errors are set to show in the status bar
        // before the window is made.
        test_ = std::make_unique<TestProgram>();
        test_->showErrorsInStatusBar();
        main_ = test_->start(style);
        QVERIFY(main_);
    }

    void trigger(const char* name) { main_->findChild<QAction*>(QLatin1String(name))->trigger(); }

    CogDocument* open(const QString& path)
    {
        QString file = path;
        main_->OpenFile(file);
        return main_->activeDocument();
    }

    // A new cog holding typed text.
    CogDocument* newCog(const QString& text)
    {
        // Only the frame gets a new cog through New; in the Classic window the active cog is
        // emptied and refilled.
        if (main_->style() == MainWindow::Style::Frame)
            trigger("mnuFileNew");
        CogDocument* document = main_->activeDocument();
        // Selecting all and deleting empties the box, whatever it held before.
        document->text().selectAll();
        QTest::keyClick(&document->text(), Qt::Key_Delete);
        // split gives one empty line for an empty text, so nothing is typed; each later line is
        // preceded by Return, as a user would type it.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(&document->text(), Qt::Key_Return);
            QTest::keyClicks(&document->text(), lines.at(i));
        }
        return document;
    }

    std::unique_ptr<TestProgram> test_;
    QPointer<MainWindow> main_;
};

QTEST_MAIN(TestParsec)
#include "tst_parsec.moc"
