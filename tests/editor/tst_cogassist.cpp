#include "TestEnvironment.h"

#include "check/EngineVerbs.h"
#include "core/CogText.h"
#include "core/EditorSettings.h"
#include "core/KnownVerbs.h"
#include "core/Preferences.h"
#include "core/SettingsStore.h"
#include "core/VerbTable.h"
#include "editor/CogAssist.h"
#include "editor/CogDocument.h"
#include "editor/CogPalette.h"
#include "editor/CogTextEdit.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

const QByteArray Door =
    "# door\r\nsymbols\r\nsound      doorsound\r\nthing      door    linkid=1\r\n"
    "message    activated\r\nend\r\ncode\r\nactivated:\r\n"
    "    SetPulse(0.5);\r\n    MoveToFrame(door, 1, 8.0);\r\n    Sleep(2);\r\n    return;\r\nend\r\n";

}

// The cog-aware aids of a cog text box: colouring, line numbers, call-tips and completion, as the
// Editor settings have them.
class TestCogAssist : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        environment_ = std::make_unique<TestEnvironment>();
        window_ = std::make_unique<QWidget>();
        new QVBoxLayout(window_.get());
        box_ = addBox();
        document_->load(boxTextOf(Door));
        document_->SetOriginal();
        QVERIFY(assist());
        window_->resize(800, 600);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup()
    {
        window_.reset();
        environment_.reset();
    }

    void colouringIsNoEditOfTheCog()
    {
        QCoreApplication::processEvents();
        QVERIFY(assist()->highlighting());
        QVERIFY(!document().Modified());
        QCOMPARE(document().encoded().bytes, Door);
    }

    void tokensAreColoured()
    {
        const CogPalette palette = CogPalette::forBackground(box()->palette().color(QPalette::Base));
        QCOMPARE(colourAt(1, 0), palette.format(coglang::TokenKind::SectionKeyword).foreground().color());
        QCOMPARE(colourAt(0, 0), palette.format(coglang::TokenKind::Comment).foreground().color());
        QCOMPARE(colourAt(8, 4), palette.verb().foreground().color());
        QCOMPARE(colourAt(8, 13), palette.format(coglang::TokenKind::Number).foreground().color());
        // A plain name keeps the user's text colour.
        QCOMPARE(styleAt(9, 16), 0);
    }

    // Each key re-colours its line: the verb is a verb once its last letter is typed, also with
    // the completion list and the call-tip coming and going on the way.
    void typedVerbIsColouredAsItIsTyped()
    {
        caretAt(8, box()->lineText(8).size());
        QTest::keyClick(box(), Qt::Key_Return);
        QTest::keyClicks(box(), QStringLiteral("   Sleep(1.0); x = 1;"));
        QTest::keyClick(box(), Qt::Key_Return);
        QTest::keyClicks(box(), QStringLiteral("   PlaySoundThing(pl"));
        const CogPalette palette = CogPalette::forBackground(box()->palette().color(QPalette::Base));
        QCOMPARE(colourAt(10, 3), palette.verb().foreground().color());
        QCOMPARE(box()->lineText(9).trimmed(), QStringLiteral("Sleep(1.0); x = 1;"));
        QCOMPARE(colourAt(9, 3), palette.verb().foreground().color());
        QCOMPARE(colourAt(9, 9), palette.format(coglang::TokenKind::Number).foreground().color());
    }

    // A jump to the end of a large cog colours the lines in view at once, as the engine reads them,
    // without colouring the text above: the code section starts far below the coloured top, and
    // the lines in view are still coloured as code. An edit above them that changes how they read
    // shows on them when they are painted again.
    void jumpFarAheadColoursTheLinesInViewAsTheyRead()
    {
        QByteArray bytes = "symbols\r\n";
        for (int i = 0; i < 30000; ++i)
            bytes += "thing      t" + QByteArray::number(i) + "\r\n";
        bytes += "end\r\ncode\r\nstartup:\r\n";
        for (int i = 0; i < 100; ++i)
            bytes += "    Sleep(2);\r\n";
        bytes += "end\r\n";
        document().load(boxTextOf(bytes));
        box()->viewport()->repaint();
        box()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        box()->viewport()->repaint();
        const long length = box()->length();
        const int lastVerbLine = box()->lineCount() - 3;
        const CogPalette palette = CogPalette::forBackground(box()->palette().color(QPalette::Base));
        QCOMPARE(colourAt(lastVerbLine, 4), palette.verb().foreground().color());
        QVERIFY(box()->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) < length / 2);
        QCOMPARE(styleAt(lastVerbLine - 5000, 0), 0);
        QCOMPARE(styleAt(lastVerbLine - 90, 4), 0);

        // Scrolling up shows the lines passed over, coloured.
        box()->setFirstVisibleLine(lastVerbLine - 5000);
        box()->viewport()->repaint();
        QCOMPARE(colourAt(lastVerbLine - 5000, 0), palette.format(coglang::TokenKind::SymbolType).foreground().color());

        // A string opened after "startup:" runs on to the end of the cog.
        box()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        box()->viewport()->repaint();
        const long startup = box()->positionFromLineIndex(lastVerbLine - 99, 0);
        box()->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, startup, "Print(\"\r\n");
        box()->viewport()->repaint();
        QCOMPARE(colourAt(lastVerbLine + 1, 4), palette.format(coglang::TokenKind::String).foreground().color());
    }

    // Of a line longer than any cog's only the start is coloured; the rest, words, blanks and
    // digits alike, looks like plain text.
    void restOfAVeryLongLineLooksPlain()
    {
        QByteArray bytes = "symbols\r\nend\r\ncode\r\nstartup:";
        while (bytes.size() < 40 * 1024)
            bytes += " Sleep(12);";
        document().load(boxTextOf(bytes));
        const CogPalette palette = CogPalette::forBackground(box()->palette().color(QPalette::Base));
        QCOMPARE(colourAt(3, 9), palette.verb().foreground().color());
        auto look = [this](long style) {
            return QList<long>{box()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style),
                box()->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style),
                box()->SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, style),
                box()->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, style),
                box()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, style)};
        };
        const QList<long> plain = look(0);
        // Far past the coloured start, at one of the " Sleep(12);" that follow "startup:".
        const int far = 8 + 11 * ((30000 - 8) / 11);
        QCOMPARE(box()->lineText(3).mid(far, 11), QStringLiteral(" Sleep(12);"));
        for (int column = far; column < far + 11; ++column)
            QCOMPARE(look(styleAt(3, column)), plain);
    }

    void darkBackgroundGetsLightColours()
    {
        const QColor onLight = colourAt(8, 4);
        QPalette dark = box()->palette();
        dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        box()->setPalette(dark);
        QVERIFY(CogPalette::forBackground(QColor(0x20, 0x20, 0x20)).dark());
        const QColor onDark = colourAt(8, 4);
        QVERIFY(onDark != onLight);
        QVERIFY(onDark.lightness() > 128);
        QVERIFY(!document().Modified());
    }

    void lineNumbersFollowTheSetting()
    {
        QVERIFY(box()->lineNumbersShown());
        QVERIFY(box()->lineNumberWidth() > 0);
        const int narrow = box()->lineNumberWidth();
        QFont bigger = box()->font();
        bigger.setPointSize(bigger.pointSize() * 3);
        box()->setFont(bigger);
        QVERIFY(box()->lineNumberWidth() > narrow);

        set(Pref::LineNumbers.key, QStringLiteral("0"));
        set(Pref::Highlight.key, QStringLiteral("0"));
        applySettings();
        QVERIFY(!box()->lineNumbersShown());
        QVERIFY(!assist()->highlighting());
        QCOMPARE(styleAt(1, 0), 0);
        QVERIFY(!document().Modified());

        // A new box starts with the settings as stored.
        QVERIFY(!addBox()->lineNumbersShown());
    }

    void callTips_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<int>("argument");
        QTest::newRow("first argument") << 8 << 13 << "setpulse" << 0;
        QTest::newRow("third argument") << 9 << 27 << "movetoframe" << 2;
        QTest::newRow("outside any call") << 10 << 2 << "" << 0;
        QTest::newRow("symbols section") << 2 << 3 << "" << 0;
    }
    void callTips()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, verb);
        QFETCH(int, argument);
        caretAt(line, column);
        const auto tip = assist()->callTip();
        QCOMPARE(tip.has_value(), !verb.isEmpty());
        if (!tip)
            return;
        QCOMPARE(tip->verb, verb);
        QCOMPARE(tip->argument, argument);
        QCOMPARE(tip->syntax, KnownVerbs::syntaxLine(verb));
    }

    void callTipEmphasisesTheArgument_data()
    {
        QTest::addColumn<QString>("syntax");
        QTest::addColumn<int>("argument");
        QTest::addColumn<QString>("emphasised");
        const QString move = QStringLiteral("MoveToFrame(thing, frame_int, flex_speed);");
        QTest::newRow("first") << move << 0 << "thing";
        QTest::newRow("last") << move << 2 << "flex_speed";
        QTest::newRow("beyond the list") << move << 3 << "";
        QTest::newRow("after a result") << "channel_int = PlaySoundThing(sound, thing, flex_volume);" << 1 << "thing";
        QTest::newRow("no arguments") << "CycleCamera();" << 0 << "";
        QTest::newRow("note after the call") << "SetSectorTint(sector, 'R G B');  Input as vector." << 1 << "'R G B'";
        QTest::newRow("no call at all") << "This verb does nothing." << 0 << "";
    }
    void callTipEmphasisesTheArgument()
    {
        QFETCH(QString, syntax);
        QFETCH(int, argument);
        QFETCH(QString, emphasised);
        const CallTip tip{QString(), syntax, argument};
        const auto span = tip.argumentSpan();
        QCOMPARE(span.has_value(), !emphasised.isEmpty());
        if (span)
            QCOMPARE(syntax.mid(span->start, span->length), emphasised);
    }

    void callTipFollowsTheTyping()
    {
        caretAt(10, 4);
        const long callStart = box()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        QTest::keyClicks(box(), QStringLiteral("MoveToFrame(door, "));
        caretShown();
        QVERIFY(box()->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
        QCOMPARE(assist()->callTip()->verb, QStringLiteral("movetoframe"));
        QCOMPARE(assist()->callTip()->argument, 1);
        // The tip stays under the called name while the arguments are typed.
        QCOMPARE(box()->SendScintilla(QsciScintillaBase::SCI_CALLTIPPOSSTART), callStart);
        // The completion list takes the tip's place while it is shown; the tip comes back after.
        QTest::keyClicks(box(), QStringLiteral("doo"));
        caretShown();
        QVERIFY(assist()->completionShown());
        QVERIFY(!assist()->callTip());
        QTest::keyClick(box(), Qt::Key_Escape);
        QTRY_VERIFY(assist()->callTip());
        QVERIFY(!assist()->completionShown());
        QTest::keyClicks(box(), QStringLiteral("r"));
        caretShown();
        QVERIFY(assist()->completionShown());
        QTest::keyClick(box(), Qt::Key_Return);
        caretShown();
        QTRY_VERIFY(assist()->callTip());
        QCOMPARE(assist()->callTip()->argument, 1);
        QCOMPARE(box()->lineText(10), QStringLiteral("    MoveToFrame(door, doorSleep(2);"));

        QTest::keyClicks(box(), QStringLiteral(", 8"));
        caretShown();
        QVERIFY(assist()->callTip());
        QCOMPARE(assist()->callTip()->argument, 2);
        QCOMPARE(box()->SendScintilla(QsciScintillaBase::SCI_CALLTIPPOSSTART), callStart);
        QTest::keyClicks(box(), QStringLiteral("); "));
        caretShown();
        QVERIFY(!assist()->callTip());
        QVERIFY(!box()->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));

        // A call over several lines: the tip on the caret's line.
        QTest::keyClicks(box(), QStringLiteral(" SetPulse("));
        QTest::keyClick(box(), Qt::Key_Return);
        caretShown();
        QVERIFY(assist()->callTip());
        QCOMPARE(assist()->callTip()->verb, QStringLiteral("setpulse"));
        QCOMPARE(box()->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                     box()->SendScintilla(QsciScintillaBase::SCI_CALLTIPPOSSTART)),
            long(box()->caretLine()));

        // Switched off: no tip, and none shown later.
        caretAt(9, 27);
        QVERIFY(box()->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
        set(Pref::CallTips.key, QStringLiteral("0"));
        applySettings();
        QVERIFY(!box()->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
        caretAt(8, 13);
        QVERIFY(!assist()->callTip());
        QVERIFY(!box()->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
    }

    void callTipOfVerbOutsideTheTable()
    {
        QString outside;
        const auto& engine = coglang::EngineVerbs::builtIn().all();
        for (auto it = engine.begin(); it != engine.end() && outside.isEmpty(); ++it) {
            if (it.value().origin == coglang::Origin::JediKnight && VerbTable::instance().rowsNamed(it.key()).isEmpty()
                && !it.value().parameterTypes.isEmpty())
                outside = it.key();
        }
        QVERIFY(!outside.isEmpty());
        const auto* verb = coglang::EngineVerbs::builtIn().find(outside);
        QVERIFY(KnownVerbs::syntaxLine(outside).contains(
            outside + QLatin1Char('(') + verb->parameterTypes.join(QStringLiteral(", "))));
    }

    void completionOffersVerbsAndSymbols()
    {
        caretAt(10, 0);
        QTest::keyClicks(box(), QStringLiteral("SetP"));
        QVERIFY(assist()->completionShown());
        QVERIFY(assist()->completionCandidates().contains(QStringLiteral("SetPulse")));
        QTest::keyClicks(box(), QStringLiteral("u"));
        QCOMPARE(assist()->completionCandidates(), QStringList{QStringLiteral("SetPulse")});
        QTest::keyClick(box(), Qt::Key_Return);
        QVERIFY(!assist()->completionShown());
        QCOMPARE(box()->lineText(box()->caretLine()), QStringLiteral("SetPulse    Sleep(2);"));

        caretAt(11, 0);
        QTest::keyClicks(box(), QStringLiteral("doo"));
        QVERIFY(assist()->completionCandidates().contains(QStringLiteral("doorsound")));
        QTest::keyClick(box(), Qt::Key_Tab);
        QVERIFY(box()->lineText(box()->caretLine()).startsWith(QStringLiteral("door")));
    }

    void completionListTakesItsKeys()
    {
        // The list is in the order the box looks names up in, case aside.
        caretAt(10, 0);
        QTest::keyClicks(box(), QStringLiteral("get"));
        const QStringList candidates = assist()->completionCandidates();
        QVERIFY(candidates.size() > 2);
        for (int i = 1; i < candidates.size(); ++i)
            QVERIFY2(candidates.at(i - 1).toUpper() < candidates.at(i).toUpper(), qPrintable(candidates.at(i)));
        // Moving in the list keeps it; the choice replaces the typed letters, in the list's case.
        QTest::keyClick(box(), Qt::Key_Down);
        QVERIFY(assist()->completionShown());
        QTest::keyClick(box(), Qt::Key_Return);
        QVERIFY(!assist()->completionShown());
        QCOMPARE(box()->lineText(10), candidates.at(1) + QStringLiteral("    Sleep(2);"));

        // Esc closes it and keeps the letters; a name typed in full in its own case needs no list.
        caretAt(11, 0);
        QTest::keyClicks(box(), QStringLiteral("setpu"));
        QCOMPARE(assist()->completionCandidates(), QStringList{QStringLiteral("SetPulse")});
        QTest::keyClick(box(), Qt::Key_Escape);
        QVERIFY(!assist()->completionShown());
        QCOMPARE(box()->lineText(11), QStringLiteral("setpu    return;"));
        QTest::keyClick(box(), Qt::Key_Backspace);
        QVERIFY(assist()->completionShown());
        QTest::keyClicks(box(), QStringLiteral("ulse"));
        QVERIFY(assist()->completionShown());
        QTest::keyClick(box(), Qt::Key_Tab);
        QCOMPARE(box()->lineText(11), QStringLiteral("SetPulse    return;"));
        QTest::keyClicks(box(), QStringLiteral(" SetPulse"));
        QVERIFY(!assist()->completionShown());

        // A character that cannot be in a name closes it.
        QTest::keyClicks(box(), QStringLiteral(" doo"));
        QVERIFY(assist()->completionShown());
        QTest::keyClicks(box(), QStringLiteral("("));
        QVERIFY(!assist()->completionShown());
    }

    void completionPrefersTheTypedCase_data()
    {
        // The engine names some verbs in lower case only; the cog below declares "setpoint".
        QTest::addColumn<QString>("typed");
        QTest::newRow("as the table's verbs") << "SetP";
        QTest::newRow("lower case") << "setp";
        QTest::newRow("as no name") << "SETP";
    }
    void completionPrefersTheTypedCase()
    {
        QFETCH(QString, typed);
        caretAt(3, 0);
        box()->replaceSelection(QStringLiteral("int setpoint local\n"));
        caretAt(11, 0);
        QTest::keyClicks(box(), typed);
        const QStringList candidates = assist()->completionCandidates();
        QVERIFY(candidates.contains(QStringLiteral("setpoint")));
        // The first name spelt as typed, else the first of the list.
        QString chosen = candidates.first();
        for (const QString& name : candidates) {
            if (name.startsWith(typed)) {
                chosen = name;
                break;
            }
        }
        QTest::keyClick(box(), Qt::Key_Return);
        QCOMPARE(box()->lineText(11), chosen + QStringLiteral("    Sleep(2);"));
    }

    void noCompletionBeforeThreeLettersOrWhenOff()
    {
        caretAt(10, 0);
        QTest::keyClicks(box(), QStringLiteral("Se"));
        QVERIFY(!assist()->completionShown());
        set(Pref::Completion.key, QStringLiteral("0"));
        applySettings();
        QTest::keyClicks(box(), QStringLiteral("tP"));
        QVERIFY(!assist()->completionShown());
    }

private:
    // A box with its document and aids as a cog window makes them, the settings read now.
    CogTextEdit* addBox()
    {
        auto* box = new CogTextEdit(window_.get());
        window_->layout()->addWidget(box);
        document_ = new CogDocument(*box, box);
        new CogAssist(*box, EditorSettings::read(preferences_));
        return box;
    }
    void set(const QString& key, const QString& value) { settings_.SaveMiscNow(key, value); }
    void applySettings() { assist()->apply(EditorSettings::read(preferences_)); }
    CogTextEdit* box() const { return box_; }
    // The box tells of caret moves as it shows them.
    void caretShown() { box()->viewport()->repaint(); }
    CogDocument& document() const { return *document_; }
    CogAssist* assist() const { return CogAssist::of(*box()); }

    void caretAt(int line, int column)
    {
        box()->setCursorPosition(line, column);
        caretShown();
    }

    // The lines in view are coloured as they are painted; the style of a character, 0 when it
    // keeps the box's plain text look.
    int styleAt(int line, int column) const
    {
        box()->viewport()->repaint();
        return int(
            box()->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, long(box()->positionFromLineIndex(line, column))));
    }
    QColor colourAt(int line, int column) const
    {
        const long value = box()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(styleAt(line, column)));
        return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
    }

    std::unique_ptr<TestEnvironment> environment_;
    SettingsStore settings_;
    Preferences preferences_{settings_};
    std::unique_ptr<QWidget> window_;
    CogTextEdit* box_ = nullptr;
    CogDocument* document_ = nullptr;
};

QTEST_MAIN(TestCogAssist)
#include "tst_cogassist.moc"
