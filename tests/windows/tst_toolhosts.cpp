#include "TestProgram.h"

#include "core/Preferences.h"
#include "toolwindows/frmHex.h"
#include "toolwindows/frmSelector.h"
#include "windows/Forms.h"
#include "windows/frmMain.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Tool windows in the running program: each is one instance made by its menu command, owned by
// the main window that opened it; what they show over another window goes over the main window
// ViewStyle names, which keeps its On Top state; their status messages reach that window.
class TestToolHosts : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<TestProgram>();
        frame_ = test_->startFrame();
        QVERIFY(frame_);
    }
    void cleanup() { test_.reset(); }

    // Hidden, the window is kept as the user left it; closed, it is forgotten.
    void menuCommandShowsTheOneInstance()
    {
        trigger(*frame_, QStringLiteral("mnuToolsHex"));
        QPointer<frmHex> hex = frame_->findChild<frmHex*>();
        QVERIFY(hex && hex->isVisible());
        QCOMPARE(hex->parentWidget(), frame_);
        QCOMPARE(test_->program.forms().loaded<frmHex>(), hex.data());
        hex->txtHexDec->setText(QStringLiteral("FF"));
        hex->cmdClose->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        trigger(*frame_, QStringLiteral("mnuToolsHex"));
        QCOMPARE(frame_->findChild<frmHex*>(), hex.data());
        QVERIFY(hex->isVisible());
        QCOMPARE(hex->txtHexDec->text(), QStringLiteral("FF"));

        QVERIFY(hex->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!hex);
        QVERIFY(!test_->program.forms().loaded<frmHex>());
        trigger(*frame_, QStringLiteral("mnuToolsHex"));
        QVERIFY(test_->program.forms().loaded<frmHex>());
        QCOMPARE(test_->program.forms().loaded<frmHex>()->txtHexDec->text(), QString());
    }

    void toolWindowShowsOverTheViewStyleWindow_data()
    {
        QTest::addColumn<QString>("viewStyle");
        QTest::addColumn<bool>("frameChosen");
        QTest::newRow("MDI") << "MDI" << true;
        QTest::newRow("Classic") << "Classic" << false;
        QTest::newRow("other case") << "mdi" << false;
    }
    void toolWindowShowsOverTheViewStyleWindow()
    {
        QFETCH(QString, viewStyle);
        QFETCH(bool, frameChosen);
        trigger(*frame_, QStringLiteral("mnuToolsHex"));
        auto* hex = frame_->findChild<frmHex*>();
        QVERIFY(hex);
        auto* classic = new frmMain(test_->program);
        classic->show();
        frame_->OnTop();
        classic->OnTop();
        test_->set(Pref::ViewStyle.key, viewStyle);
        QSignalSpy frameOnTop(&action(*frame_, QStringLiteral("mnuHelpOnTop")), &QAction::toggled);
        QSignalSpy classicOnTop(&action(*classic, QStringLiteral("mnuHelpOnTop")), &QAction::toggled);
        QTest::mouseClick(hex->cmdSelector, Qt::LeftButton);
        auto* selector = hex->findChild<frmSelector*>();
        QVERIFY(selector && selector->isVisible());
        // Off the top while the window is shown, and on it again.
        QCOMPARE(frameOnTop.size(), frameChosen ? 2 : 0);
        QCOMPARE(classicOnTop.size(), frameChosen ? 0 : 2);
        QVERIFY(frame_->onTopChecked());
        QVERIFY(classic->onTopChecked());
    }

    void statusReachesTheClassicWindow()
    {
        test_.reset();
        test_ = std::make_unique<TestProgram>();
        MainWindow* classic = test_->start(QStringLiteral("Classic"));
        QVERIFY(qobject_cast<frmMain*>(classic));
        trigger(*classic, QStringLiteral("mnuToolsHex"));
        auto* hex = classic->findChild<frmHex*>();
        QVERIFY(hex && hex->isVisible());
        hex->txtResult->setText(QStringLiteral("0x8"));
        hex->cmdCopy->click();
        QCOMPARE(classic->statusText(), QStringLiteral("Copied 0x8"));
        QCOMPARE(test_->history().last(), QStringLiteral("Copied 0x8"));
    }

private:
    std::unique_ptr<TestProgram> test_;
    mdiMain* frame_ = nullptr;
};

QTEST_MAIN(TestToolHosts)
#include "tst_toolhosts.moc"
