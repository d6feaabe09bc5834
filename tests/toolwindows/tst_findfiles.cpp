#include "TestProgram.h"

#include "core/Search.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmFindFiles.h"
#include "windows/MainWindow.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The lines of the test cogs that hold a search, found without the program: file name and line
// number; the number of matches besides.
QStringList expectedRows(const QString& folder, const QString& search, qsizetype& matches)
{
    matches = 0;
    QStringList rows;
    QDir cogs(folder, QStringLiteral("*.cog"), QDir::Name | QDir::IgnoreCase, QDir::Files);
    for (const QString& name : cogs.entryList()) {
        QFile file(cogs.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines =
            QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (int i = 0; i < lines.size(); ++i) {
            const qsizetype onLine = lines.at(i).count(search, Qt::CaseInsensitive);
            if (onLine > 0)
                rows.append(QStringLiteral("%1:%2").arg(name).arg(i + 1));
            matches += onLine;
        }
    }
    return rows;
}

QStringList shownRows(const QTreeWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        rows.append(list.topLevelItem(i)->text(0) + QLatin1Char(':') + list.topLevelItem(i)->text(1));
    return rows;
}

void doubleClick(QTreeWidget& list, int row)
{
    QTreeWidgetItem* item = list.topLevelItem(row);
    list.scrollToItem(item);
    const QPoint at = list.visualItemRect(item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

}

// Edit > Find in Files in both main windows, on a folder of real cogs.
class TestFindFiles : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { test_.reset(); }

    void searchAndOpen_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("frame") << "MDI";
        QTest::newRow("Classic") << "Classic";
    }
    void searchAndOpen()
    {
        QFETCH(QString, style);
        start(style);
        // A copy of the test cogs, so that opening and the recent list touch nothing of the tree.
        const QString folder = copyOfTestCogs();
        QString first = QDir(folder).filePath(QStringLiteral("00_camera.cog"));
        main_->OpenFile(first);
        frmFindFiles* window = showFindFiles();
        QCOMPARE(window->objectName(), QStringLiteral("frmFindFiles"));
        QCOMPARE(window->windowTitle(), Texts::FindFilesTitle);
        QCOMPARE(window->txtFolder->text(), QDir::toNativeSeparators(folder));

        QTest::keyClicks(window->txtSearch, QStringLiteral("SLEEP"));
        QTest::keyClick(window->txtSearch, Qt::Key_Return);
        qsizetype matches = 0;
        const QStringList expected = expectedRows(folder, QStringLiteral("sleep"), matches);
        QVERIFY(matches > expected.size());
        QVERIFY(expected.size() > 5);
        QCOMPARE(shownRows(*window->lstResults), expected);
        QSet<QString> files;
        for (const QString& row : expected)
            files.insert(row.section(QLatin1Char(':'), 0, 0));
        QCOMPARE(
            window->lblSummary->text(), Texts::findFilesSummary(matches, int(files.size()), cogCount(folder), 0, -1));
        for (int i = 0; i < window->lstResults->topLevelItemCount(); ++i) {
            const QString text = window->lstResults->topLevelItem(i)->text(2);
            QVERIFY2(text.contains(QStringLiteral("sleep"), Qt::CaseInsensitive) && text == text.simplified(),
                qPrintable(text));
        }

        // A match in another cog: it opens with the match selected, its line at the caret.
        const int before = int(openCogs());
        const int row = int(expected.indexOf(QRegularExpression(QStringLiteral("^(?!00_camera).*"))));
        QVERIFY(row >= 0);
        const QString name = expected.at(row).section(QLatin1Char(':'), 0, 0);
        const int line = expected.at(row).section(QLatin1Char(':'), 1).toInt();
        doubleClick(*window->lstResults, row);
        CogDocument* cog = main_->activeDocument();
        QCOMPARE(QFileInfo(cog->LocalFile()).fileName(), name);
        QCOMPARE(cog->text().selectedPlainText().toLower(), QStringLiteral("sleep"));
        QCOMPARE(cog->text().caretLine(), line - 1);
        // The match stands near the top of the view, clear of this window (as near as the end of
        // the cog lets it).
        const int shownLines = int(cog->text().SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        QCOMPARE(
            cog->text().firstVisibleLine(), qMin(qMax(0, line - 3), qMax(0, cog->text().lineCount() - shownLines)));
        QCOMPARE(openCogs(), before + (style == QLatin1String("MDI") ? 1 : 0));

        // Another match in the cog that is now active: no second copy, the selection moves.
        const int sameCog = int(expected.lastIndexOf(QRegularExpression(QStringLiteral("^%1:.*").arg(name))));
        doubleClick(*window->lstResults, sameCog);
        QCOMPARE(openCogs(), before + (style == QLatin1String("MDI") ? 1 : 0));
        QCOMPARE(main_->activeDocument(), cog);
        QCOMPARE(cog->text().caretLine(), expected.at(sameCog).section(QLatin1Char(':'), 1).toInt() - 1);

        // Enter on a row opens it too, and does not search again; Esc closes the window.
        QTreeWidgetItem* item = window->lstResults->topLevelItem(0);
        window->activateWindow();
        window->lstResults->setFocus();
        window->lstResults->setCurrentItem(item);
        QTest::keyClick(window->lstResults, Qt::Key_Return);
        QCOMPARE(QFileInfo(main_->activeDocument()->LocalFile()).fileName(), expected.first().section(':', 0, 0));
        QCOMPARE(window->lstResults->currentItem(), item);

        // The cog edited since the search: the user is told, nothing else is selected in its place.
        cog->text().select(0, 0);
        cog->text().replaceSelection(QStringLiteral("x"));
        doubleClick(*window->lstResults, sameCog);
        QCOMPARE(test_->history().last(), Texts::findFilesMoved(cog->LocalFile()));

        QTest::keyClick(window->txtSearch, Qt::Key_Escape);
        QTRY_VERIFY(!test_->program.forms().loaded<frmFindFiles>());
    }

    void wholeWordSubfoldersAndSpecialFiles()
    {
        start(QStringLiteral("Classic"));
        const QString folder = test_->environment.folder();
        test_->environment.write(QStringLiteral("a.cog"), "door doors\r\ndoor_1 DOOR\r\n");
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        test_->environment.write(QStringLiteral("sub/b.cog"), "door\r\n");
        QVERIFY(
            ::mkfifo(QFile::encodeName(test_->environment.file(QStringLiteral("pipe.cog"))).constData(), 0600) == 0);
        frmFindFiles* window = showFindFiles();
        window->txtFolder->setText(folder);
        window->txtSearch->setText(QStringLiteral("door"));
        window->chkWholeWord->setChecked(true);
        window->cmdFind->click();
        QCOMPARE(shownRows(*window->lstResults), QStringList({"a.cog:1", "a.cog:2", "pipe.cog:"}));
        QCOMPARE(window->lstResults->topLevelItem(2)->text(2), Texts::FindFilesNotRegular);
        QCOMPARE(window->lblSummary->text(), Texts::findFilesSummary(2, 1, 1, 1, -1));
        // A row that is no match opens nothing.
        doubleClick(*window->lstResults, 2);
        QVERIFY(main_->activeDocument()->LocalFile().isEmpty());

        window->chkSubfolders->setChecked(true);
        window->cmdFind->click();
        QCOMPARE(shownRows(*window->lstResults),
            QStringList({"a.cog:1", "a.cog:2", QDir::toNativeSeparators("sub/b.cog") + ":1", "pipe.cog:"}));
    }

    void folderChoices()
    {
        start(QStringLiteral("Classic"));
        frmFindFiles* window = showFindFiles();
        // No cog with a file: no folder yet.
        QVERIFY(window->txtFolder->text().isEmpty());
        window->txtSearch->setText(QStringLiteral("door"));
        window->cmdFind->click();
        QCOMPARE(window->lblSummary->text(), Texts::findFilesNoFolder(QString()));

        const QString missing = test_->environment.file(QStringLiteral("gone"));
        window->txtFolder->setText(missing);
        window->cmdFind->click();
        QCOMPARE(window->lblSummary->text(), Texts::findFilesNoFolder(missing));
        QCOMPARE(test_->history().last(), Texts::findFilesNoFolder(missing));
        QCOMPARE(window->lstResults->topLevelItemCount(), 0);
        QCOMPARE(window->txtSearch->text(), QStringLiteral("door"));

        // Browse: the dialog starts in the folder typed; its choice becomes the folder.
        const QString chosen = test_->environment.folder();
        test_->prompter.folders.enqueue(chosen);
        window->cmdBrowse->click();
        QCOMPARE(test_->prompter.asked.last().kind, QStringLiteral("folder"));
        QCOMPARE(test_->prompter.asked.last().folder, missing);
        QCOMPARE(window->txtFolder->text(), QDir::toNativeSeparators(chosen));
        test_->prompter.folders.enqueue(QString());
        window->cmdBrowse->click();
        QCOMPARE(window->txtFolder->text(), QDir::toNativeSeparators(chosen));
        window->cmdFind->click();
        QCOMPARE(window->lblSummary->text(), Texts::findFilesSummary(0, 0, 0, 0, -1));

        // Closed and opened again over the untitled cog: the folder searched last.
        window->close();
        QTRY_VERIFY(!test_->program.forms().loaded<frmFindFiles>());
        // Its placement is kept like every tool window's.
        QVERIFY(test_->settings().get(QStringLiteral("frmFindFiles"), QStringLiteral("Width")).toDouble() > 0);
        window = showFindFiles();
        QCOMPARE(window->txtFolder->text(), chosen);
    }

private:
    void start(const QString& style)
    {
        test_ = std::make_unique<TestProgram>();
        test_->set(Pref::Caution.key, QStringLiteral("0"));
        main_ = test_->start(style);
        QVERIFY(main_);
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_));
    }

    QString copyOfTestCogs()
    {
        const QString folder = test_->environment.file(QStringLiteral("level"));
        QDir().mkpath(folder);
        QDir source(TestData::path(QStringLiteral("cogs")), QStringLiteral("*.cog"));
        for (const QString& name : source.entryList())
            QFile::copy(source.filePath(name), QDir(folder).filePath(name));
        return folder;
    }

    static int cogCount(const QString& folder)
    {
        return int(QDir(folder, QStringLiteral("*.cog"), QDir::Name, QDir::Files).count());
    }

    qsizetype openCogs() const
    {
        if (auto* frame = qobject_cast<mdiMain*>(main_.data()))
            return frame->GetNumChildren();
        return 1;
    }

    frmFindFiles* showFindFiles()
    {
        main_->findChild<QAction*>(QStringLiteral("mnuToolsFindFiles"))->trigger();
        frmFindFiles* window = test_->program.forms().loaded<frmFindFiles>();
        if (!window || !window->isVisible())
            qFatal("Find in Files did not open");
        return window;
    }

    std::unique_ptr<TestProgram> test_;
    QPointer<MainWindow> main_;
};

QTEST_MAIN(TestFindFiles)
#include "tst_findfiles.moc"
