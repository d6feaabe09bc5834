/*
 * Tests that Verify looks up the verb at the selection or caret and reports its signature in the
 * status bar and the history, without touching the cog. Each lookup row loads a fixed cog text,
 * marks it unmodified, selects a range and triggers a menu item. It then checks the new history
 * entries, and that text, selection, modified state and caption are unchanged. A second test
 * checks that Ctrl+X runs Verify instead of cutting.
 */
#include "WindowTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/frmCog.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QtTest>

// Verify in the frame and in the Classic window, from the Tools menu, the cog pop-up and Ctrl+X.
class TestVerify : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WindowTest> test_;
    MainWindow* window_ = nullptr;

    // In the frame, a cog window is created if none is open, so activeDocument() is non-null
    // afterwards in both styles.
    void startIn(bool frame)
    {
        test_ = std::make_unique<WindowTest>();
        window_ = test_->start(frame ? QStringLiteral("MDI") : QStringLiteral("Classic"));
        QVERIFY(window_);
        if (auto* mdi = qobject_cast<mdiMain*>(window_)) {
            if (mdi->GetNumChildren() == 0)
                mdi->mnuFileNew_Click();
        }
        QVERIFY(window_->activeDocument());
    }
    // Valid only after startIn(), since it dereferences the active document.
    CogTextEdit& box() const { return window_->activeDocument()->text(); }
    QString caption() const
    {
        auto* mdi = qobject_cast<mdiMain*>(window_);
        return mdi ? mdi->activeCog()->windowTitle() : window_->windowTitle();
    }

private slots:
    void cleanup() { test_.reset(); }

    // Offsets refer to cog: "SetPulse" spans 11 to 18, so 11/8 selects it exactly. 10/9 adds the
    // blank before it, and 6/13 starts at the line break. Caret 14 is inside the name and 19 is
    // just after it. Caret 3 is inside "pulse", which is no verb, and 7 is a blank with no name.
    // "SetSectorLight" starts at 30 and is 14 long.
    void lookup_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("shown");
        const QString cog = QStringLiteral("pulse:\n    SetPulse(0.5);\n    SetSectorLight(s, 1, 0);\n");
        const QString setPulse = QStringLiteral("SetPulse(flex_delay);");
        const QString sectorLight = QStringLiteral("SetSectorLight(sector, flex_light, flex_delay);");
        for (bool frame : {true, false}) {
            const char* window = frame ? "frame" : "classic";
            QTest::addRow("%s SetPulse", window)
                << frame << QStringLiteral("mnuToolsVerify") << cog << 11 << 8 << QStringList{setPulse};
            QTest::addRow("%s SetPulse from the pop-up", window)
                << frame << QStringLiteral("mnuCogPopupVerify") << cog << 11 << 8 << QStringList{setPulse};
            QTest::addRow("%s blanks around", window)
                << frame << QStringLiteral("mnuToolsVerify") << cog << 10 << 9 << QStringList{setPulse};
            QTest::addRow("%s blank and line break around", window)
                << frame << QStringLiteral("mnuToolsVerify") << cog << 6 << 13 << QStringList{setPulse};
            QTest::addRow("%s caret in a name", window)
                << frame << QStringLiteral("mnuToolsVerify") << cog << 14 << 0 << QStringList{setPulse};
            QTest::addRow("%s caret at the end of a name", window)
                << frame << QStringLiteral("mnuCogPopupVerify") << cog << 19 << 0 << QStringList{setPulse};
            QTest::addRow("%s caret on a name that is no verb", window)
                << frame << QStringLiteral("mnuToolsVerify") << cog << 3 << 0 << QStringList{Texts::VerbNotFound};
            QTest::addRow("%s setsectorlight twice", window) << frame << QStringLiteral("mnuToolsVerify") << cog << 30
                                                             << 14 << QStringList{sectorLight, sectorLight};
        }
        // At a blank caret the two styles differ: the frame reports both messages, the Classic
        // window only NothingSelected.
        QTest::newRow("frame nothing selected, no name at the caret")
            << true << QStringLiteral("mnuToolsVerify") << cog << 7 << 0
            << QStringList{Texts::VerbNotFound, Texts::NothingSelected};
        QTest::newRow("classic nothing selected, no name at the caret")
            << false << QStringLiteral("mnuToolsVerify") << cog << 7 << 0 << QStringList{Texts::NothingSelected};
    }
    void lookup()
    {
        QFETCH(bool, frame);
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QStringList, shown);
        startIn(frame);
        box().replaceSelection(text);
        // Makes the loaded text the unmodified state, so Modified() afterwards shows whether
        // Verify changed the cog.
        window_->activeDocument()->SetOriginal();
        box().select(start, length);
        const QString captionBefore = caption();
        // Snapshot of the history, so mid(before.size()) yields only the messages this trigger
        // added.
        const QStringList before = test_->history();

        ::trigger(*window_, item);

        QCOMPARE(test_->history().mid(before.size()), shown);
        // The last message added is the one left in the status bar.
        QCOMPARE(window_->statusText(), shown.last());
        QCOMPARE(window_->activeDocument()->plainText(), text);
        QCOMPARE(box().selectionStart(), start);
        QCOMPARE(box().selectionLength(), length);
        QVERIFY(!window_->activeDocument()->Modified());
        QCOMPARE(caption(), captionBefore);
    }

    void ctrlXVerifiesAndNeverCuts_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::newRow("frame") << true;
        QTest::newRow("classic") << false;
    }
    // The window is shown and active so that Ctrl+X goes through real key handling. The clipboard
    // is preset to a marker, so any cut would show up.
    void ctrlXVerifiesAndNeverCuts()
    {
        QFETCH(bool, frame);
        startIn(frame);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        box().setFocus();
        QTest::keyClicks(&box(), QStringLiteral("SetPulse"));
        box().select(0, 8);
        QApplication::clipboard()->setText(QStringLiteral("untouched"));

        QTest::keyClick(&box(), Qt::Key_X, Qt::ControlModifier);

        QCOMPARE(window_->statusText(), QStringLiteral("SetPulse(flex_delay);"));
        QCOMPARE(test_->history().last(), QStringLiteral("SetPulse(flex_delay);"));
        // The text is unchanged and the selection keeps all 8 characters, so nothing was cut.
        QCOMPARE(window_->activeDocument()->plainText(), QStringLiteral("SetPulse"));
        QCOMPARE(box().selectionLength(), 8);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
    }
};

QTEST_MAIN(TestVerify)
#include "tst_verify.moc"
