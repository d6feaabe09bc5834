#include "ToolTest.h"

#include "editor/CogDocument.h"
#include "editor/CogFinder.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
#include "toolwindows/frmFind.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Dismisses the next modal dialog with Enter once it is up, as a user does.
void answerNextDialogWithEnter()
{
    auto* waiting = new QTimer(qApp);
    waiting->setInterval(10);
    QObject::connect(waiting, &QTimer::timeout, waiting, [waiting] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        waiting->deleteLater();
        waiting->stop();
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
    });
    waiting->start();
}

}

// The real dialogs give the keyboard back to the window and the field the user was in, whichever
// window they belong to: the next keys must not reach a cog the user was not typing in.
class TestFocusReturn : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        test_ = std::make_unique<ToolTest>();
        cog_ = &test_->host.openCog(QStringLiteral("Sleep(1);"));
        finder_ = std::make_unique<CogFinder>(test_->status, prompter_);
        test_->host.show();
        QVERIFY(QTest::qWaitForWindowActive(&test_->host));
        cog_->text().setFocus();
        find_ = test_->show<frmFind>(test_->host, *finder_);
        QVERIFY(QTest::qWaitForWindowActive(find_));
        find_->txtFind->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), find_->txtFind);
    }
    void cleanup()
    {
        delete find_.data();
        finder_.reset();
        test_.reset();
    }

    void messageBoxOfAToolWindow_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::newRow("over the tool window") << "tool";
        QTest::newRow("over the main window") << "main";
        QTest::newRow("without parent") << "none";
    }
    void messageBoxOfAToolWindow()
    {
        QFETCH(QString, parent);
        QWidget* over = parent == QLatin1String("tool") ? static_cast<QWidget*>(find_.data())
            : parent == QLatin1String("main")           ? &test_->host
                                                        : nullptr;
        answerNextDialogWithEnter();
        QCOMPARE(prompter_.ask(over, QStringLiteral("Something to say."), QStringLiteral("Mirlet"),
                     Prompter::Buttons::Ok, Prompter::Icon::Warning),
            Prompter::Answer::Ok);
        typeAfterTheBox();
    }

    // Find's "not found" box, from a search started with Enter in its field.
    void notFoundInFind()
    {
        QTest::keyClicks(find_->txtFind, QStringLiteral("absent"));
        answerNextDialogWithEnter();
        QTest::keyClick(find_->txtFind, Qt::Key_Return);
        QCOMPARE(find_->txtFind->text(), QStringLiteral("absent"));
        typeAfterTheBox();
        QCOMPARE(find_->txtFind->text(), QStringLiteral("absentxy"));
    }

private:
    // The field has the keyboard again: keys typed now land there, the cog is left as it was.
    void typeAfterTheBox()
    {
        QTRY_COMPARE(QApplication::activeWindow(), find_.data());
        QTRY_COMPARE(QApplication::focusWidget(), find_->txtFind);
        const QString before = find_->txtFind->text();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
        QCOMPARE(find_->txtFind->text(), before + QStringLiteral("xy"));
        QCOMPARE(cog_->plainText(), QStringLiteral("Sleep(1);"));
        QVERIFY(!cog_->Modified());
    }

    DialogPrompter prompter_;
    std::unique_ptr<ToolTest> test_;
    std::unique_ptr<CogFinder> finder_;
    CogDocument* cog_ = nullptr;
    QPointer<frmFind> find_;
};

QTEST_MAIN(TestFocusReturn)
#include "tst_focusreturn.moc"
