/*
 * Tests Clippy windows (frmClip) inside an mdiMain frame. Each case opens a new cog holding two
 * lines, creates clip windows with the frame's Float or Paste to Rodazar handler, and sends text
 * back through mnuSend. Clip windows are found as children of the frame. Sending and closing
 * delete them later, so cases flush deferred deletes before counting.
 */
#include "WindowTest.h"

#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/frmClip.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QtTest>

// Clippy scratch windows: Float, Paste to Rodazar and Send to Cog.
class TestClip : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<WindowTest>();
        frame_ = test_->startFrame();
        frame_->mnuFileNew_Click();
        box()->setText(QStringLiteral("first line\nsecond line\n"));
    }
    void cleanup() { test_.reset(); }

    void floatWithoutSelectionOpensNothing()
    {
        // Nothing is selected, so Float opens no clip.
        frame_->mnuEditFloat_Click();
        QVERIFY(clips().isEmpty());
    }

    void floatThenSendBack()
    {
        // "first line\n" is 11 characters, so this selects the whole first line including its
        // break.
        box()->select(0, 11);
        const QString selected = box()->selectedPlainText();
        // Float moves the selection out of the cog into a new clip and marks the cog modified.
        frame_->mnuEditFloat_Click();
        QCOMPARE(clips().size(), 1);
        frmClip* clip = clips().first();
        QCOMPARE(clip->windowTitle(), QStringLiteral("Clippy"));
        QCOMPARE(clip->text(), selected);
        QCOMPARE(document().plainText(), QStringLiteral("second line\n"));
        QVERIFY(frame_->activeCog()->windowTitle().contains(QStringLiteral(" [modified]")));

        // Send puts the clip's text back at the caret, selects it, and schedules the clip for
        // deletion.
        clip->mnuSend->trigger();
        QCOMPARE(document().plainText(), QStringLiteral("first line\nsecond line\n"));
        QCOMPARE(box()->selectedPlainText(), selected);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(clips().isEmpty());
    }

    void sendInsertsBeforeSelection()
    {
        frame_->mnuEditRodazar_Click();
        frmClip* clip = clips().first();
        clip->setText(QStringLiteral(">>"));
        box()->select(6, 4);
        clip->mnuSend->trigger();
        // ">>" goes in at the selection start, 6, ahead of the selected "line", and the new
        // selection covers only the two inserted characters.
        QCOMPARE(document().plainText(), QStringLiteral("first >>line\nsecond line\n"));
        QCOMPARE(box()->selectionStart(), 6);
        QCOMPARE(box()->selectionLength(), 2);
    }

    void sendWithoutCogKeepsWindow()
    {
        frame_->mnuEditRodazar_Click();
        frmClip* clip = clips().first();
        // No to the save question closes the only cog, which leaves the clip with nowhere to send.
        test_->prompter.answers.enqueue(Prompter::Answer::No);
        QVERIFY(frame_->activeCog()->subWindow()->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clip->mnuSend->trigger();
        QVERIFY(clip->isVisible());
    }

    void separateWindowsSeparateTexts()
    {
        // Each Rodazar clip takes the clipboard text when it is created, so the second one, made
        // after clearing, starts empty.
        QApplication::clipboard()->setText(QStringLiteral("from clipboard"));
        frame_->mnuEditRodazar_Click();
        QApplication::clipboard()->clear();
        frame_->mnuEditRodazar_Click();
        const QList<frmClip*> windows = clips();
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows.at(0)->text(), QStringLiteral("from clipboard"));
        QCOMPARE(windows.at(1)->text(), QString());
        windows.at(1)->setText(QStringLiteral("b"));
        // Sending from one clip removes only that clip.
        windows.at(1)->mnuSend->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(clips().size(), 1);
        QCOMPARE(clips().first()->text(), QStringLiteral("from clipboard"));
    }

    void placementIsShared()
    {
        frame_->mnuEditRodazar_Click();
        frmClip* clip = clips().first();
        clip->move(40, 50);
        clip->resize(300, 120);
        clip->close();
        // The clip's placement is saved under "frmClip" when it closes, and the next clip starts
        // with that size.
        QVERIFY(!test_->settings().get(QStringLiteral("frmClip"), QStringLiteral("Width")).isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame_->mnuEditRodazar_Click();
        // QTRY_COMPARE polls because the saved size may only apply after events are processed.
        QTRY_COMPARE(clips().first()->size(), QSize(300, 120));
    }

private:
    QList<frmClip*> clips() const { return frame_->findChildren<frmClip*>(); }
    CogTextEdit* box() const { return frame_->activeCog()->txtMain; }
    CogDocument& document() const { return frame_->activeCog()->document(); }

    std::unique_ptr<WindowTest> test_;
    mdiMain* frame_ = nullptr;
};

QTEST_MAIN(TestClip)
#include "tst_clip.moc"
