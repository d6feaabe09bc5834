#include "WindowTest.h"

#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/MainWindow.h"

#include <QAction>
#include <QtTest>

// Edit > Go to Line in both main windows: the box names the cog's lines, the caret goes to the
// start of the chosen line and the line is in view; a wrong number is explained and offered again.
class TestGoToLine : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { test_.reset(); }

    void goToLine_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QStringList>("typed"); // each answer of the box, in turn
        QTest::addColumn<bool>("cancelled");    // the last box is cancelled
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("caretLine");
        const QString notANumber = Texts::notALineNumber(QStringLiteral("abc"), 400);
        const QString noSuchLine = Texts::noSuchLine(QStringLiteral("401"), 400);
        for (const char* style : {"MDI", "Classic"}) {
            auto row = [style](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", style, name) << QString(style);
            };
            row("a line far down") << QStringList{"350"} << false << QStringList{} << 349;
            row("the first line") << QStringList{"1"} << false << QStringList{} << 0;
            row("the last line") << QStringList{" 400 "} << false << QStringList{} << 399;
            row("not a number, then a line") << QStringList{"abc", "200"} << false << QStringList{notANumber} << 199;
            row("past the end, then a line") << QStringList{"401", "3"} << false << QStringList{noSuchLine} << 2;
            row("zero, then cancelled") << QStringList{"0"} << true << QStringList{Texts::noSuchLine("0", 400)} << 10;
            row("cancelled at once") << QStringList{} << true << QStringList{} << 10;
        }
    }
    void goToLine()
    {
        QFETCH(QString, style);
        QFETCH(QStringList, typed);
        QFETCH(bool, cancelled);
        QFETCH(QStringList, messages);
        QFETCH(int, caretLine);
        test_ = std::make_unique<WindowTest>();
        MainWindow* window = test_->start(style);
        QVERIFY(window);
        // 400 lines, the last without a line break.
        QByteArray bytes;
        for (int line = 1; line <= 400; ++line)
            bytes += "line " + QByteArray::number(line) + (line < 400 ? "\r\n" : "");
        QString file = test_->environment.write(QStringLiteral("long.cog"), bytes);
        window->OpenFile(file);
        window->resize(600, 400);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        CogTextEdit& box = window->activeDocument()->text();
        box.setFocus();
        box.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 10);
        box.select(box.selectionStart() + 2, 3);
        for (const QString& answer : std::as_const(typed))
            test_->prompter.inputs.enqueue(answer);
        if (cancelled)
            test_->prompter.inputs.enqueue(std::nullopt);
        for (int i = 0; i < messages.size(); ++i)
            test_->prompter.answers.enqueue(Prompter::Answer::Ok);

        // Ctrl+L is the window's, not the text box's own line cut.
        QTest::keyClick(&box, Qt::Key_L, Qt::ControlModifier);

        QStringList inputs;
        QStringList asked;
        QStringList proposals;
        for (const auto& dialog : std::as_const(test_->prompter.asked)) {
            if (dialog.kind == QLatin1String("input")) {
                inputs.append(dialog.prompt + QLatin1Char('|') + dialog.title);
                proposals.append(dialog.proposal);
            } else {
                asked.append(dialog.prompt);
                QCOMPARE(dialog.title, Texts::GoToLineTitle);
            }
        }
        // The box asks again as long as the answer names no line, offering what was typed.
        QCOMPARE(inputs.size(), int(typed.size()) + (cancelled ? 1 : 0));
        QCOMPARE(inputs.first(), Texts::goToLinePrompt(400) + QLatin1Char('|') + Texts::GoToLineTitle);
        QCOMPARE(proposals.first(), QStringLiteral("11"));
        for (int i = 1; i < proposals.size(); ++i)
            QCOMPARE(proposals.at(i), typed.at(i - 1));
        QCOMPARE(asked, messages);
        QVERIFY(test_->prompter.unexpected.isEmpty());

        QCOMPARE(box.caretLine(), caretLine);
        QCOMPARE(box.plainText().count(QLatin1Char('\n')), 399);
        QVERIFY(!window->activeDocument()->Modified());
        if (cancelled) {
            // Cancelled: the selection is as it was.
            QCOMPARE(box.selectionLength(), 3);
            return;
        }
        QCOMPARE(box.caretColumn(), 0);
        QCOMPARE(box.selectionLength(), 0);
        // The line is in view.
        const long first = box.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        const long shown = box.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        QVERIFY2(caretLine >= first && caretLine < first + shown,
            qPrintable(QStringLiteral("line %1, view %2 + %3").arg(caretLine).arg(first).arg(shown)));
    }

private:
    std::unique_ptr<WindowTest> test_;
};

QTEST_MAIN(TestGoToLine)
#include "tst_gotoline.moc"
