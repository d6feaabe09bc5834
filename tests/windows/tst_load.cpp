/*
 * Times how the editor copes with a cog of about 50 MB and with a Replace All over 100,000
 * matches. Each test gets a fresh WindowTest whose frame window opens the cog. The first test
 * builds the file from repeated copies of a real cog, then opens it, types one character, saves,
 * and checks the bytes on disk. The second fills a cog with two matches per line, replaces them
 * all through the Find window, and undoes that in one step. Only results are asserted; the elapsed
 * times go to qInfo.
 */
#include "WindowTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/FindWindow.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Cogs far beyond any real one: a 50 MB cog and a Replace All of 100,000 occurrences. The times are
// printed for the record, never checked.
class TestLoad : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A new WindowTest for every test, so no window, cog or setting carries over from the one
        // before.
        test_ = std::make_unique<WindowTest>();
        test_->showErrorsInStatusBar();
        frame_ = test_->startFrame();
        QVERIFY(frame_);
    }
    // Destroying the WindowTest before the next init closes this test's windows.
    void cleanup() { test_.reset(); }

    void fiftyMegabyteCogTakesATypedCharacter()
    {
        // A real cog with CR LF breaks, over and over.
        const QByteArray unit = TestData::bytes(QStringLiteral("cogs/clock.cog"));
        QVERIFY(unit.contains("\r\n") && !unit.contains("\r\r"));
        // For a 4,000-byte unit: 52,428,800 / 4,000 is 13,107 by integer division, plus 1 gives
        // 13,108 copies, just over 50 MB.
        const int units = 50 * 1024 * 1024 / int(unit.size()) + 1;
        const QByteArray original = unit.repeated(units);
        const QString path = test_->environment.write(QStringLiteral("huge.cog"), original);
        // A 10-byte unit holding 2 CR LF pairs counts 8 characters in the editor.
        const int unitCharacters = int(unit.size() - unit.count("\r\n"));

        QElapsedTimer clock;
        clock.start();
        openCog(*frame_, path);
        frmCog* cog = frame_->activeCog();
        QVERIFY(cog);
        // Lets queued work from opening finish before the open time is read.
        QCoreApplication::processEvents();
        const qint64 opened = clock.restart();
        // The length must equal characters per copy times copies, so every copy loaded and every
        // break was folded to one character.
        QCOMPARE(qint64(cog->txtMain->plainText().size()), qint64(unitCharacters) * units);

        // At the start of the middle copy, a character typed.
        cog->txtMain->select((units / 2) * unitCharacters, 0);
        // The selection just made puts the caret, in characters, at the start of copy units / 2.
        QTest::keyClicks(cog->txtMain, QStringLiteral("x"));
        QCoreApplication::processEvents();
        const qint64 typed = clock.restart();
        QVERIFY(cog->document().Modified());

        ::trigger(*frame_, QStringLiteral("mnuFileSave"));
        const qint64 saved = clock.restart();
        QCOMPARE(frame_->statusText(), Texts::updated(path));
        // The same place in bytes, where each CR LF counts twice: with 13,108 copies it lies after
        // 6,554 whole units.
        const qsizetype at = qsizetype(units / 2) * unit.size();
        const QByteArray written = TestEnvironment::read(path);
        QCOMPARE(written.size(), original.size() + 1);
        // The saved file is the original with 'x' spliced in at that byte offset, so every other
        // CR LF is kept as it was.
        QVERIFY(written == original.left(at) + 'x' + original.mid(at));
        qInfo("%lld bytes: opened in %lld ms, a character typed in %lld ms, saved in %lld ms", qint64(original.size()),
            opened, typed, saved);
    }

    void replaceAllOfAHundredThousandAndOneUndo()
    {
        QByteArray original;
        for (int i = 0; i < 50000; ++i)
            original += "    Sleep(0.1); sleep(0.2);\r\n";
        const QString path = test_->environment.write(QStringLiteral("sleepy.cog"), original);
        openCog(*frame_, path);
        CogDocument& cog = frame_->activeCog()->document();

        ::trigger(*frame_, QStringLiteral("mnuEditFind"));
        FindWindow* find = test_->program.forms().loadedFind();
        QVERIFY(find);
        // "SLEEP" must match both "Sleep" and "sleep", so the search ignores case.
        find->txtFind->setText(QStringLiteral("SLEEP"));
        find->txtReplace->setText(QStringLiteral("Wait"));
        find->radFirstInCog->click();
        QElapsedTimer clock;
        clock.start();
        find->cmdSearch->click();
        const qint64 replaced = clock.restart();

        QCOMPARE(test_->history().last(), Texts::replaced(100000, QStringLiteral("SLEEP"), QStringLiteral("Wait")));
        QString expected;
        for (int i = 0; i < 50000; ++i)
            expected += QStringLiteral("    Wait(0.1); Wait(0.2);\n");
        // The editor's text uses "\n" breaks, while the file on disk has CR LF.
        QCOMPARE(cog.plainText(), expected);

        ::trigger(*frame_, QStringLiteral("mnuCogPopupUndo"));
        const qint64 undone = clock.restart();
        // A single undo must restore all 100,000 replacements, byte for byte, CR LF included.
        QCOMPARE(cog.encoded().bytes, original);
        qInfo("100000 occurrences replaced in %lld ms, undone in %lld ms", replaced, undone);
    }

private:
    std::unique_ptr<WindowTest> test_;
    // Set in init from the WindowTest's frame.
    mdiMain* frame_ = nullptr;
};

QTEST_MAIN(TestLoad)
#include "tst_load.moc"
