/*
 * Drives a CogTextEdit through a CogDocument built on it and checks the bytes the document hands
 * back. Each test loads bytes turned into box text by boxTextOf. It then edits the box the way a
 * user would, by key clicks, selection and paste, or through the document's own replaceWith, and
 * compares encoded().bytes with what the file should hold. init makes a fresh box and document for
 * every test, so no text, undo history or modified state carries over. Caret lines, change signals
 * and the line of a character that has no byte are checked on the same pair.
 */
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>

// One cog in its text box: the text goes in and comes out byte for byte, changes are noticed.
class TestCogDocument : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        box_ = std::make_unique<CogTextEdit>();
        // The document is built on the box it is given, so the box is made first, and cleanup
        // removes the document before the box.
        document_ = std::make_unique<CogDocument>(*box_);
    }
    void cleanup()
    {
        document_.reset();
        box_.reset();
    }

    void bytesSurviveTheBox_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Every byte value from 0 to 255 once, in order, so no control byte and no byte above 127
        // may be changed on its way through the box.
        QByteArray all;
        for (int value = 0; value < 256; ++value)
            all.append(char(value));
        QTest::newRow("all 256 bytes") << all;
        QTest::newRow("crlf, no final break") << QByteArray("symbols\r\nend\r\ncode\r\nend");
        QTest::newRow("lf with trailing tab") << QByteArray("a\nb\n\t");
        // A CR LF, a lone LF, a lone CR and a final CR LF: each break must come back as it was,
        // not as the file's usual break.
        QTest::newRow("mixed and lone cr") << QByteArray("a\r\nb\nc\rd\r\n");
        QTest::newRow("no-break space") << QByteArray("x\xa0y");
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n\r\n");
    }
    void bytesSurviveTheBox()
    {
        QFETCH(QByteArray, bytes);
        document_->load(boxTextOf(bytes));
        QCOMPARE(document_->encoded().bytes, bytes);
    }

    void typingAndDeletingKeepsMixedBreaks()
    {
        // Three kinds of break and no final break; typing x and deleting it again must leave every
        // break as loaded, including the ones away from the caret.
        const QByteArray bytes("one\r\ntwo\nthree\rfour");
        document_->load(boxTextOf(bytes));
        box_->select(5, 0);
        QTest::keyClicks(box_.get(), QStringLiteral("x"));
        QTest::keyClick(box_.get(), Qt::Key_Backspace);
        QCOMPARE(document_->encoded().bytes, bytes);
    }

    // A large text goes in in parts, with progress told after each; a CR LF and a character cut at
    // a part's end come out whole.
    void largeTextGoesInInPartsWithProgress()
    {
        // 17 MiB of 'a', enough to be loaded in more than one part. The CR sits at 8 388 607 and
        // the LF at 8 388 608, so the pair straddles the 8 MiB mark. The byte just before 16 MiB
        // is set above 127.
        QByteArray bytes(17 * 1024 * 1024, 'a');
        bytes[8 * 1024 * 1024 - 1] = '\r';
        bytes[8 * 1024 * 1024] = '\n';
        bytes[16 * 1024 * 1024 - 1] = char(0xE9);
        // 999 LF breaks at 4096, 8192, … 4 091 904, all before the CR LF; with it they make 1000
        // breaks, hence 1001 lines below.
        for (int line = 1; line < 1000; ++line)
            bytes[line * 4096] = '\n';
        const BoxText text = boxTextOf(bytes);
        QVector<int> told;
        // The callback collects every percentage the load reports; they must never fall and must
        // end at 100.
        document_->load(text, [&told](int percent) { told.append(percent); });
        QVERIFY(told.size() > 1);
        QVERIFY(std::is_sorted(told.cbegin(), told.cend()));
        QCOMPARE(told.last(), 100);
        // The box holds exactly the UTF-8 that boxTextOf produced, so no part was dropped, doubled
        // or split at a part's end.
        QCOMPARE(box_->boxText().toByteArray(), text.utf8);
        QCOMPARE(document_->encoded().bytes, bytes);
        QCOMPARE(box_->lineCount(), 1001);
    }

    // Return then BackSpace on a line start, in files whose new lines take a break that could merge
    // with the one before or after the caret.
    void editsThatCancelOutChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("lines");
        // The first text has six lines and the others four, so a Return that stood alone gives
        // seven and five. In the second row an LF typed after the lone CR could join it into one
        // CR LF. In the third row a CR typed before the LF could join it.
        QTest::newRow("after lf, crlf usual") << QByteArray("aa\r\nbb\ncc\rdd\r\nee\nff") << 1 << 7;
        QTest::newRow("after a lone cr, lf usual") << QByteArray("a\rb\nc\nd") << 1 << 5;
        QTest::newRow("before an lf, cr usual") << QByteArray("a\nb\rc\rd") << 0 << 5;
    }
    void editsThatCancelOutChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, downs);
        QFETCH(int, lines);
        document_->load(boxTextOf(bytes));
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(box_.get(), Qt::Key_Down);
        // One Down then Home puts the caret at the start of the second line; with no Down, End
        // puts it at the end of the first line, just before its break.
        QTest::keyClick(box_.get(), downs > 0 ? Qt::Key_Home : Qt::Key_End);
        QTest::keyClick(box_.get(), Qt::Key_Return);
        // Return made a line of its own.
        QCOMPARE(box_->lineCount(), lines);
        // BackSpace must remove the whole break Return made, so the bytes match the file again.
        QTest::keyClick(box_.get(), Qt::Key_Backspace);
        QCOMPARE(document_->encoded().bytes, bytes);
    }

    void newLinesTakeTheUsualBreak_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("typed");
        // An empty cog takes CR LF. Two CRs against one CR LF make CR the usual break, and two CR
        // LFs against one LF make CR LF.
        QTest::newRow("new cog") << QByteArray() << QByteArray("\r\n");
        QTest::newRow("lf file") << QByteArray("a\nb\n") << QByteArray("\n");
        QTest::newRow("mostly cr") << QByteArray("a\rb\rc\r\nd") << QByteArray("\r");
        QTest::newRow("mostly crlf") << QByteArray("a\r\nb\r\nc\nd") << QByteArray("\r\n");
    }
    void newLinesTakeTheUsualBreak()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, typed);
        document_->load(boxTextOf(bytes));
        box_->select(0, 0);
        QTest::keyClick(box_.get(), Qt::Key_Return);
        QCOMPARE(document_->encoded().bytes, typed + bytes);
        box_->select(0, 0);
        // A "\n" inside inserted text is written as the usual break too, so "x\n" becomes x plus
        // one more usual break, in front of the one Return made.
        box_->replaceSelection(QStringLiteral("x\n"));
        QCOMPARE(document_->encoded().bytes, "x" + typed + typed + bytes);
    }

    // On X11 an empty clipboard is a source without a single format.
    void pasteOfNothingIsIgnored()
    {
        document_->load(boxTextOf("keep"));
        // The paste of a source with no format must leave "keep" as it was.
        QApplication::clipboard()->setMimeData(new QMimeData);
        box_->paste();
        QCOMPARE(document_->encoded().bytes, QByteArray("keep"));
        // A real text afterwards shows that paste still works; at position 0 it goes in front.
        QApplication::clipboard()->setText(QStringLiteral("more "));
        box_->select(0, 0);
        box_->paste();
        QCOMPARE(document_->encoded().bytes, QByteArray("more keep"));
    }

    void changeSetsModified()
    {
        QSignalSpy changes(document_.get(), &CogDocument::changed);
        // Loading counts as a change: the document is modified and changed was emitted at least
        // once.
        document_->load(boxTextOf("abc"));
        QVERIFY(document_->Modified());
        QVERIFY(!changes.isEmpty());
        // SetOriginal makes the current text the one compared against, so the document is no
        // longer modified.
        document_->SetOriginal();
        QVERIFY(!document_->Modified());
        QVERIFY(document_->HasOriginal());
        changes.clear();
        // One typed character emits changed exactly once.
        QTest::keyClicks(box_.get(), QStringLiteral("z"));
        QVERIFY(document_->Modified());
        QCOMPARE(changes.count(), 1);
        changes.clear();
        // Moving the caret alone emits no changed signal.
        box_->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QVERIFY(changes.isEmpty());
    }

    void replaceWithIsOneUndo()
    {
        document_->load(boxTextOf("first\r\n"));
        document_->replaceWith(boxTextOf("second\r\n"));
        // The loaded bytes had CR LF, yet plainText is expected with "\n".
        QCOMPARE(document_->plainText(), QStringLiteral("second\n"));
        // A single undo brings back the whole earlier text, and not an empty box, so replaceWith
        // is one undo step and the load is not undone with it.
        box_->undo();
        QCOMPARE(document_->plainText(), QStringLiteral("first\n"));
    }

    void caretLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("line");
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("after final break") << "a\nb\n" << 4 << 2;
        QTest::newRow("middle") << "a\nbb\nc" << 3 << 1;
    }
    void caretLine()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, line);
        box_->setText(text);
        box_->select(position, 0);
        QCOMPARE(box_->caretLine(), line);
    }

    void selectionStartDecidesTheLine()
    {
        box_->setText(QStringLiteral("a\nb\nc"));
        // The caret at the start, the selection reaching back from the last line.
        box_->SendScintilla(QsciScintillaBase::SCI_SETSEL, 4L, 0L);
        QCOMPARE(box_->caretLine(), 0);
    }

    void typedCharacterWithoutByteIsFound()
    {
        document_->load(boxTextOf("a\r\nb\r\n"));
        box_->select(3, 0);
        box_->replaceSelection(QStringLiteral("\u2192"));
        // Position 3 falls on the second line whether the box holds CR LF or LF, so badLine 2
        // shows that lines are counted from 1.
        QCOMPARE(document_->encoded().badLine, 2);
    }

private:
    std::unique_ptr<CogTextEdit> box_;
    std::unique_ptr<CogDocument> document_;
};

// QTEST_MAIN makes a QApplication, which the widget and the clipboard need.
QTEST_MAIN(TestCogDocument)
#include "tst_cogdocument.moc"
