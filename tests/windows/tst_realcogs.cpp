#include "WindowTest.h"

#include "core/PrivateFolder.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
#include "windows/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTextBlock>
#include <QtTest>

// Every community cog in the test data, in both view styles, down every road a cog's bytes take:
// save, edit and save, Save As, Revert, the Parsec hand-over and Copy All. None may change a byte.
class TestRealCogs : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        test_.reset();
        QFile::remove(handOverPath());
    }

    void everyRoadKeepsTheBytes_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("file");
        const QStringList cogs =
            QDir(TestData::path(QStringLiteral("cogs"))).entryList({QStringLiteral("*.cog")}, QDir::Files, QDir::Name);
        QVERIFY(!cogs.isEmpty());
        for (const char* style : {"MDI", "Classic"}) {
            for (const QString& cog : cogs)
                QTest::addRow("%s %s", style, qPrintable(cog)) << QString::fromLatin1(style) << cog;
        }
    }
    void everyRoadKeepsTheBytes()
    {
        QFETCH(QString, style);
        QFETCH(QString, file);
        const QByteArray original = TestData::bytes(QStringLiteral("cogs/") + file);
        QVERIFY(!original.isEmpty());
        const QString text = textOf(original);
        start(style);
        const QString path = test_->environment.write(file, original);

        test_->prompter.openFiles.enqueue(path);
        trigger("mnuFileOpen");
        CogDocument* cog = main_->activeDocument();
        QVERIFY(cog);
        QCOMPARE(cog->LocalFile(), path);
        QCOMPARE(cog->plainText(), text);

        // Saved unchanged (the frame writes the file again, the Classic window leaves it).
        trigger("mnuFileSave");
        QCOMPARE(TestEnvironment::read(path), original);

        // A character typed and deleted again.
        placeCaretMidway(*cog);
        QTest::keyClicks(&cog->text(), QStringLiteral("x"));
        QTest::keyClick(&cog->text(), Qt::Key_Backspace);
        QVERIFY(cog->Modified());
        trigger("mnuFileSave");
        QVERIFY(!cog->Modified());
        QCOMPARE(TestEnvironment::read(path), original);

        // Save As to a new name.
        const QString copy = test_->environment.file(QStringLiteral("copy of ") + file);
        test_->prompter.saveFiles.enqueue(copy);
        trigger("mnuFileSaveAs");
        QCOMPARE(cog->LocalFile(), copy);
        QCOMPARE(TestEnvironment::read(copy), original);

        // Revert after edits that add a line and delete across a line break.
        placeCaretMidway(*cog);
        QTest::keyClicks(&cog->text(), QStringLiteral("abc"));
        QTest::keyClick(&cog->text(), Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&cog->text(), Qt::Key_Backspace);
        cog->text().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QTest::keyClick(&cog->text(), Qt::Key_Return);
        QVERIFY(cog->plainText() != text);
        test_->prompter.answers.enqueue(Prompter::Answer::Ok);
        trigger("mnuFileRevert");
        QCOMPARE(cog->plainText(), text);
        QVERIFY(!cog->Modified());
        QCOMPARE(cog->encoded().bytes, original);

        // The Parsec hand-over file.
        test_->set(Pref::Parsec.key, QStringLiteral("parsec"));
        trigger("mnuToolsParsec");
        QCOMPARE(test_->launcher.starts.size(), 1);
        QCOMPARE(test_->launcher.starts.first().arguments, QStringList{handOverPath()});
        QCOMPARE(TestEnvironment::read(handOverPath()), original);

        // Copy All: the platform's clipboard carries '\n' line breaks.
        trigger("mnuEditCopyAll");
        QCOMPARE(QApplication::clipboard()->text(), text);

        QVERIFY2(test_->prompter.unexpected.isEmpty(), qPrintable(test_->prompter.unexpected.join(QLatin1Char(','))));
        QCOMPARE(TestEnvironment::read(path), original);
    }

private:
    // The text the box holds: every byte one character, CR LF and a lone CR read as one break.
    static QString textOf(const QByteArray& bytes)
    {
        QString text;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char byte = bytes.at(i);
            if (byte == '\r') {
                text += QLatin1Char('\n');
                if (i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                    ++i;
            } else {
                text += QChar(uchar(byte));
            }
        }
        return text;
    }

    static QString handOverPath() { return PrivateFolder::runtime() + QStringLiteral("/Parsec.cog"); }

    // At the start of the middle line, where a typed letter starts no word to complete.
    static void placeCaretMidway(CogDocument& cog) { cog.text().setCursorPosition(cog.text().lineCount() / 2, 0); }

    void start(const QString& style)
    {
        test_ = std::make_unique<WindowTest>();
        test_->showErrorsInStatusBar();
        main_ = test_->start(style);
        QVERIFY(main_);
    }

    void trigger(const char* name) { ::trigger(*main_, QLatin1String(name)); }

    std::unique_ptr<WindowTest> test_;
    QPointer<MainWindow> main_;
};

QTEST_MAIN(TestRealCogs)
#include "tst_realcogs.moc"
