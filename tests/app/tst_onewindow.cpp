#include "TestProgram.h"

#include "app/HandOff.h"
#include "core/Preferences.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

// A file already open in the frame is brought forward, however it is named and whichever way
// it is opened again, and the recent list holds it once.
class TestOneWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<TestProgram>();
        test_->showErrorsInStatusBar();
        test_->set(Pref::ViewStyle.key, QStringLiteral("MDI"));
        QDir folder(test_->environment.folder());
        folder.mkdir(QStringLiteral("cogs"));
        door_ = test_->environment.write(QStringLiteral("cogs/door.cog"), "door\r\n");
        lift_ = test_->environment.write(QStringLiteral("cogs/lift.cog"), "lift\r\n");
        QVERIFY(QFile::link(door_, folder.filePath(QStringLiteral("door-link.cog"))));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("cogs")), folder.filePath(QStringLiteral("cogs-link"))));
        working_ = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void cleanup()
    {
        QDir::setCurrent(working_);
        test_.reset();
    }

    void openedAgain_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("again");
        const char* names[] = {"cogs/door.cog", "door-link.cog", "cogs-link/door.cog", "cogs/../cogs/./door.cog"};
        for (const char* route : {"Open", "Open Direct", "recent list", "drop", "hand-off", "command line"}) {
            for (const char* name : names) {
                // What a route is given relative, it takes from the working folder.
                const bool absolute = QLatin1String(route) == QLatin1String("hand-off")
                    || QLatin1String(route) == QLatin1String("drop") || QLatin1String(route) == QLatin1String("Open")
                    || QLatin1String(route) == QLatin1String("recent list");
                const QString row = QStringLiteral("%1, %2%3")
                                        .arg(QLatin1String(route), QLatin1String(name),
                                            absolute ? QString() : QStringLiteral(" (relative)"));
                QTest::newRow(qPrintable(row))
                    << route << (absolute ? QStringLiteral("<folder>/") + QLatin1String(name) : QLatin1String(name));
            }
        }
    }
    void openedAgain()
    {
        QFETCH(QString, route);
        QFETCH(QString, again);
        again.replace(QStringLiteral("<folder>"), test_->environment.folder());
        mdiMain* frame = nullptr;
        if (route == QLatin1String("command line")) {
            frame = qobject_cast<mdiMain*>(test_->program.Main(QStringList{door_, lift_, again}).window);
            QVERIFY(frame);
        } else {
            frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
            QVERIFY(frame);
            for (const QString& path : {door_, lift_}) {
                openCog(*frame, path);
            }
            QCOMPARE(frame->activeCog()->document().LocalFile(), lift_);
            if (route == QLatin1String("Open")) {
                test_->prompter.openFiles.enqueue(again);
                ::trigger(*frame, QStringLiteral("mnuFileOpen"));
            } else if (route == QLatin1String("Open Direct")) {
                test_->prompter.inputs.enqueue(again);
                ::trigger(*frame, QStringLiteral("mnuFileOpenDirect"));
            } else if (route == QLatin1String("recent list")) {
                frame->AddRecent(again);
                ::trigger(*frame, QStringLiteral("mnuFileRecentFile0"));
            } else if (route == QLatin1String("drop")) {
                frame->DaD({again});
            } else {
                QVERIFY(HandOff::sendToRunning(again));
                QTRY_COMPARE(test_->history().last(), Texts::alreadyOpen(door_));
            }
        }
        QCOMPARE(frame->cogWindows().size(), 2);
        QCOMPARE(frame->activeCog()->document().LocalFile(), door_);
        QCOMPARE(frame->mdiArea->currentSubWindow(), frame->activeCog()->subWindow());
        QCOMPARE(frame->statusText(), Texts::alreadyOpen(door_));
        QVERIFY(test_->prompter.unexpected.isEmpty());
    }

    // A minimized window comes back; an unsaved cog of the same caption is no file.
    void bringsBackMinimizedWindow()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        QString file = door_;
        frame->OpenFile(file);
        frmCog* door = frame->activeCog();
        door->subWindow()->showMinimized();
        frame->mnuFileNew_Click();
        file = QStringLiteral("door-link.cog");
        frame->OpenFile(file);
        QCOMPARE(frame->cogWindows().size(), 2);
        QCOMPARE(frame->activeCog(), door);
        QVERIFY(!door->subWindow()->isMinimized());
    }

    void recentListHoldsEachFileOnce()
    {
        auto* frame = qobject_cast<mdiMain*>(test_->program.Main(QString()).window);
        const QString link = test_->environment.folder() + QStringLiteral("/door-link.cog");
        for (const QString& path : {door_, lift_, link}) {
            test_->prompter.openFiles.enqueue(path);
            ::trigger(*frame, QStringLiteral("mnuFileOpen"));
        }
        const Preferences& preferences = test_->program.preferences();
        QCOMPARE(preferences.get(Pref::recentFile(0)), link);
        QCOMPARE(preferences.get(Pref::recentFile(1)), lift_);
        QCOMPARE(preferences.get(Pref::recentFile(2)), QString());
        QVERIFY(frame->mnuFileRecentFile.at(1)->isVisible());
        QVERIFY(!frame->mnuFileRecentFile.at(2)->isVisible());
    }

private:
    std::unique_ptr<TestProgram> test_;
    QString door_;
    QString lift_;
    QString working_;
};

QTEST_MAIN(TestOneWindow)
#include "tst_onewindow.moc"
