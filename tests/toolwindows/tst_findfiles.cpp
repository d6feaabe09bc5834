#include "AsOrdinaryUser.h"
#include "ListClicks.h"
#include "NativeNames.h"
#include "ToolTest.h"

#include "core/CogFile.h"
#include "core/Search.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmFindFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A file's text with '\n' between lines, as a cog's text counts places.
QString plainTextOf(const QString& file)
{
    return QString::fromLatin1(TestEnvironment::read(file))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The lines of the test cogs that hold a search, found without the program: file name and line
// number; the number of matches besides.
QStringList expectedRows(const QString& folder, const QString& search, qsizetype& matches)
{
    matches = 0;
    QStringList rows;
    QDir cogs(folder, QStringLiteral("*.cog"), QDir::Name | QDir::IgnoreCase, QDir::Files);
    for (const QString& name : cogs.entryList()) {
        const QStringList lines = plainTextOf(cogs.filePath(name)).split(QLatin1Char('\n'));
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

}

// Find in Files over a main window that stands in for the frame or the Classic window, on a folder
// of real cogs: what it lists, and the places it asks the main window to open.
class TestFindFiles : public QObject {
    Q_OBJECT
private slots:
    void init() { test_ = std::make_unique<ToolTest>(); }
    void cleanup() { test_.reset(); }

    void searchAndOpen()
    {
        // A copy of the test cogs, so that nothing of the tree is touched.
        const QString folder = test_->environment.copyOfTestCogs();
        test_->host.openFile(QDir(folder).filePath(QStringLiteral("00_camera.cog")));
        QPointer<frmFindFiles> window = test_->show<frmFindFiles>();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->objectName(), QStringLiteral("frmFindFiles"));
        QCOMPARE(window->windowTitle(), Texts::FindFilesTitle);
        QCOMPARE(window->txtFolder->text(), QDir::toNativeSeparators(folder));

        QTest::keyClicks(window->txtSearch, QStringLiteral("SLEEP"));
        QTest::keyClick(window->txtSearch, Qt::Key_Return);
        QTRY_VERIFY(!window->searching());
        qsizetype matches = 0;
        const QStringList expected = expectedRows(folder, QStringLiteral("sleep"), matches);
        QVERIFY(matches > expected.size());
        QVERIFY(expected.size() > 5);
        QCOMPARE(shownRows(*window->lstResults), expected);
        QSet<QString> files;
        for (const QString& row : expected)
            files.insert(row.section(QLatin1Char(':'), 0, 0));
        QCOMPARE(window->lblSummary->text(),
            Texts::findFilesSummary(matches, int(files.size()), cogCount(folder), 0, 0, -1));
        for (int i = 0; i < window->lstResults->topLevelItemCount(); ++i) {
            const QString text = window->lstResults->topLevelItem(i)->text(2);
            QVERIFY2(text.contains(QStringLiteral("sleep"), Qt::CaseInsensitive) && text == text.simplified(),
                qPrintable(text));
        }

        // A match in another cog: the main window is asked to open it with the match selected.
        const int row = int(expected.indexOf(QRegularExpression(QStringLiteral("^(?!00_camera).*"))));
        QVERIFY(row >= 0);
        const QString name = expected.at(row).section(QLatin1Char(':'), 0, 0);
        const int line = expected.at(row).section(QLatin1Char(':'), 1).toInt();
        ListClicks::doubleClick(*window->lstResults, row);
        QCOMPARE(test_->host.opened.size(), 1);
        const FakeToolHost::OpenedAt hit = test_->host.opened.last();
        QCOMPARE(QFileInfo(hit.file).absoluteFilePath(), QDir(folder).absoluteFilePath(name));
        const QString text = plainTextOf(hit.file);
        QCOMPARE(text.mid(hit.start, hit.length).toLower(), QStringLiteral("sleep"));
        QCOMPARE(text.left(hit.start).count(QLatin1Char('\n')), line - 1);

        // Enter on a row opens it too, and does not search again.
        QTreeWidgetItem* item = window->lstResults->topLevelItem(0);
        window->activateWindow();
        window->lstResults->setFocus();
        window->lstResults->setCurrentItem(item);
        QTest::keyClick(window->lstResults, Qt::Key_Return);
        QCOMPARE(test_->host.opened.size(), 2);
        QCOMPARE(QFileInfo(test_->host.opened.last().file).fileName(), expected.first().section(':', 0, 0));
        QCOMPARE(window->lstResults->currentItem(), item);

        // The cog opened shows the match selected: nothing to say. Edited since the search, it
        // shows something else there: the user is told, nothing else is selected in its place.
        CogDocument& opened = test_->host.openCog(QStringLiteral("x Sleep(1);"));
        test_->host.openAnswer = &opened;
        opened.text().select(2, 5);
        const QStringList historyBefore = test_->host.history;
        ListClicks::doubleClick(*window->lstResults, row);
        QCOMPARE(test_->host.history, historyBefore);
        opened.text().select(0, 5);
        ListClicks::doubleClick(*window->lstResults, row);
        QCOMPARE(test_->host.history.last(), Texts::findFilesMoved(hit.file));
        QCOMPARE(opened.text().selectionStart(), 0);
        QCOMPARE(opened.text().selectionLength(), 5);

        QTest::keyClick(window->txtSearch, Qt::Key_Escape);
        QTRY_VERIFY(!window);
    }

    void wholeWordSubfoldersAndSpecialFiles()
    {
        const QString folder = test_->environment.folder();
        test_->environment.write(QStringLiteral("a.cog"), "door doors\r\ndoor_1 DOOR\r\n");
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        test_->environment.write(QStringLiteral("sub/b.cog"), "door\r\n");
        QVERIFY(
            ::mkfifo(QFile::encodeName(test_->environment.file(QStringLiteral("pipe.cog"))).constData(), 0600) == 0);
        frmFindFiles* window = test_->show<frmFindFiles>();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->txtFolder->setText(folder);
        window->txtSearch->setText(QStringLiteral("door"));
        window->chkWholeWord->setChecked(true);
        window->cmdFind->click();
        QTRY_VERIFY(!window->searching());
        QCOMPARE(shownRows(*window->lstResults), QStringList({"a.cog:1", "a.cog:2", "pipe.cog:"}));
        QCOMPARE(window->lstResults->topLevelItem(2)->text(2), Texts::FindFilesNotRegular);
        QCOMPARE(window->lblSummary->text(), Texts::findFilesSummary(2, 1, 1, 1, 0, -1));
        // A row that is no match opens nothing.
        ListClicks::doubleClick(*window->lstResults, 2);
        QVERIFY(test_->host.opened.isEmpty());

        window->chkSubfolders->setChecked(true);
        window->cmdFind->click();
        QTRY_VERIFY(!window->searching());
        QCOMPARE(shownRows(*window->lstResults),
            QStringList({"a.cog:1", "a.cog:2", QDir::toNativeSeparators("sub/b.cog") + ":1", "pipe.cog:"}));
    }

    // The cogs open in the main window are searched in their current text, unsaved edits and all:
    // a match is listed where it is now, and a double-click selects it there.
    void openCogsAreSearchedInTheirCurrentText()
    {
        const QString folder = test_->environment.folder();
        const QString edited = test_->environment.write(QStringLiteral("edited.cog"), "door = 1;\r\n");
        const QString emptied = test_->environment.write(QStringLiteral("emptied.cog"), "door\r\n");
        CogDocument& cleared = test_->host.openFile(emptied);
        cleared.text().selectAll();
        cleared.text().replaceSelection(QStringLiteral("nothing here"));
        CogDocument& cog = test_->host.openFile(edited);
        cog.text().select(0, 0);
        cog.text().replaceSelection(QStringLiteral("the "));
        auto* window = test_->show<frmFindFiles>();
        QCOMPARE(window->txtFolder->text(), QDir::toNativeSeparators(folder));
        window->txtSearch->setText(QStringLiteral("door"));
        window->cmdFind->click();
        QTRY_VERIFY(!window->searching());
        QCOMPARE(shownRows(*window->lstResults), QStringList({"edited.cog:1"}));
        QCOMPARE(window->lstResults->topLevelItem(0)->text(2), QStringLiteral("the door = 1;"));
        QCOMPARE(window->lblSummary->text(), Texts::findFilesSummary(1, 1, 2, 0, 0, -1));

        test_->host.openAnswer = &cog;
        ListClicks::doubleClick(*window->lstResults, 0);
        QCOMPARE(test_->host.opened.size(), 1);
        const FakeToolHost::OpenedAt hit = test_->host.opened.last();
        QCOMPARE(cog.plainText().mid(hit.start, hit.length), QStringLiteral("door"));
    }

    // A cog whose name is not UTF-8 is listed readably, and the path its row opens reads that cog.
    void nameThatIsNotUtf8()
    {
        const QByteArray folder = QFile::encodeName(test_->environment.folder());
        NativeNames names;
        QVERIFY(names.file(folder + "/\351t\351.cog", "summer door\r\n"));
        auto* window = test_->show<frmFindFiles>();
        window->txtFolder->setText(test_->environment.folder());
        window->txtSearch->setText(QStringLiteral("door"));
        window->cmdFind->click();
        QTRY_VERIFY(!window->searching());
        QCOMPARE(shownRows(*window->lstResults), QStringList({QStringLiteral("\u00e9t\u00e9.cog:1")}));
        ListClicks::doubleClick(*window->lstResults, 0);
        QCOMPARE(test_->host.opened.size(), 1);
        QCOMPARE(CogFile::readBytes(test_->host.opened.last().file).bytes, QByteArray("summer door\r\n"));
    }

    // Subfolders that cannot be read and links back to a folder already searched are listed with
    // their reason, and counted apart from the files.
    void foldersPassedOver()
    {
        const QString folder = test_->environment.folder();
        test_->environment.write(QStringLiteral("a.cog"), "door\r\n");
        QVERIFY(QDir(folder).mkdir(QStringLiteral("closed")));
        QVERIFY(QFile::link(QStringLiteral("."), test_->environment.file(QStringLiteral("loop"))));
        const AsOrdinaryUser user(folder);
        QVERIFY(user.ready());
        QVERIFY(QFile::setPermissions(test_->environment.file(QStringLiteral("closed")), {}));
        auto* window = test_->show<frmFindFiles>();
        window->txtFolder->setText(folder);
        window->txtSearch->setText(QStringLiteral("door"));
        window->chkSubfolders->setChecked(true);
        window->cmdFind->click();
        QTRY_VERIFY(!window->searching());
        QCOMPARE(shownRows(*window->lstResults), QStringList({"a.cog:1", "closed:", "loop:"}));
        QCOMPARE(window->lstResults->topLevelItem(1)->text(2), Texts::FindFilesFolderUnreadable);
        QCOMPARE(window->lstResults->topLevelItem(2)->text(2), Texts::FindFilesFolderSeenBefore);
        QCOMPARE(window->lblSummary->text(), Texts::findFilesSummary(1, 1, 1, 0, 2, -1));
        QVERIFY(QFile::setPermissions(
            test_->environment.file(QStringLiteral("closed")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // The search runs in the background. Stop ends it at once, keeping what it listed; a new search
    // stops the one that runs and lists only its own matches.
    void stopAndSearchAgain()
    {
        QDir top(test_->environment.folder());
        QVERIFY(top.mkdir(QStringLiteral("many")) && top.mkdir(QStringLiteral("one")));
        for (int i = 0; i < 2000; ++i)
            test_->environment.write(QStringLiteral("many/cog%1.cog").arg(i), "door\r\n");
        test_->environment.write(QStringLiteral("one/a.cog"), "the door\r\n");
        auto* window = test_->show<frmFindFiles>();
        window->txtSearch->setText(QStringLiteral("door"));
        QVERIFY(!window->cmdStop->isEnabled());

        window->txtFolder->setText(top.filePath(QStringLiteral("many")));
        window->cmdFind->click();
        QVERIFY(window->searching());
        QVERIFY(window->cmdStop->isEnabled());
        QCOMPARE(window->lblSummary->text(), Texts::findFilesProgress(0, 0));
        window->cmdStop->click();
        QVERIFY(!window->searching());
        QVERIFY(!window->cmdStop->isEnabled());
        QCOMPARE(window->lblSummary->text(),
            Texts::findFilesSummary(0, 0, 0, 0, 0, -1) + QLatin1Char(' ') + Texts::findFilesStopped(0, 0));

        window->cmdFind->click();
        QVERIFY(window->searching());
        window->txtFolder->setText(top.filePath(QStringLiteral("one")));
        window->cmdFind->click();
        QTRY_VERIFY(!window->searching());
        QCOMPARE(shownRows(*window->lstResults), QStringList({"a.cog:1"}));
        QCOMPARE(window->lblSummary->text(), Texts::findFilesSummary(1, 1, 1, 0, 0, -1));

        // Run to its end, the whole folder is listed; a search in it again clears the list first.
        window->txtFolder->setText(top.filePath(QStringLiteral("many")));
        window->cmdFind->click();
        QCOMPARE(window->lstResults->topLevelItemCount(), 0);
        QTRY_VERIFY(!window->searching());
        QCOMPARE(window->lstResults->topLevelItemCount(), 2000);
        QCOMPARE(window->lblSummary->text(), Texts::findFilesSummary(2000, 2000, 2000, 0, 0, -1));
    }

    void folderChoices()
    {
        // An untitled cog, with no file and so no folder.
        test_->host.openCog();
        QPointer<frmFindFiles> window = test_->show<frmFindFiles>();
        QCOMPARE(window->txtFolder->text(), QString());
        window->txtSearch->setText(QStringLiteral("door"));
        window->cmdFind->click();
        QTRY_VERIFY(!window->searching());
        QCOMPARE(window->lblSummary->text(), Texts::findFilesNoFolder(QString()));

        const QString missing = test_->environment.file(QStringLiteral("gone"));
        window->txtFolder->setText(missing);
        window->cmdFind->click();
        QTRY_VERIFY(!window->searching());
        QCOMPARE(window->lblSummary->text(), Texts::findFilesNoFolder(missing));
        QCOMPARE(test_->host.history.last(), Texts::findFilesNoFolder(missing));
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
        QTRY_VERIFY(!window->searching());
        QCOMPARE(window->lblSummary->text(), Texts::findFilesSummary(0, 0, 0, 0, 0, -1));
        // The main window's status says so too, instead of the missing folder.
        QCOMPARE(test_->host.statusText, Texts::findFilesSummary(0, 0, 0, 0, 0, -1));

        // Closed and made again over the untitled cog: the folder searched last.
        window->close();
        QTRY_VERIFY(!window);
        // Its placement is kept like every tool window's.
        QVERIFY(test_->settings.get(QStringLiteral("frmFindFiles"), QStringLiteral("Width")).toDouble() > 0);
        window = test_->show<frmFindFiles>();
        QCOMPARE(window->txtFolder->text(), chosen);
    }

private:
    static int cogCount(const QString& folder)
    {
        return int(QDir(folder, QStringLiteral("*.cog"), QDir::Name, QDir::Files).count());
    }

    std::unique_ptr<ToolTest> test_;
};

QTEST_MAIN(TestFindFiles)
#include "tst_findfiles.moc"
