#include "Desktop.h"
#include "RunningMirlet.h"

#include "app/SettingsStore.h"
#include "app/Texts.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString Frame = QStringLiteral("MDI");
const QString Classic = QStringLiteral("Classic");

// A cog of many lines, so that the text of a cog window in view fills it from top to bottom.
QByteArray longCog()
{
    QByteArray text = "# a cog long enough to fill its window\r\nsymbols\r\nend\r\ncode\r\n";
    for (int line = 0; line < 80; ++line)
        text += "    Print(\"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\");\r\n";
    return text + "end\r\n";
}

// The title of the window the view style opens on a cog named first.cog.
QString mainTitle(const QString& style)
{
    return style == Frame ? QStringLiteral("^") + Texts::ProgramTitle + QStringLiteral("$")
                          : QStringLiteral("first\\.cog");
}

}

// Each scenario drives the real program as a user does, in one view style, and reads what the
// user sees. `mirlet` is running on first.cog (a long cog), its main window active.
struct Scene {
    Desktop& desktop;
    RunningMirlet& mirlet;
    QString style;
    qulonglong main;
};

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        desktop_ = std::make_unique<Desktop>();
        if (!desktop_->failure().isEmpty())
            QFAIL(qPrintable(desktop_->failure()));
    }
    void cleanupTestCase() { desktop_.reset(); }

    void scenario_data();
    void scenario();

private:
    std::unique_ptr<Desktop> desktop_;
};

namespace {

// With nothing on this X server's clipboard (no program has ever copied), every way of pasting
// leaves the program running and the text as it was.
void pasteWithNothingToPaste(Scene& scene)
{
    Desktop& desktop = scene.desktop;
    desktop.key(QStringLiteral("ctrl+v"));
    QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
    desktop.key(QStringLiteral("Menu"));
    desktop.key(QStringLiteral("p"));
    QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
    if (scene.style == Frame) {
        desktop.key(QStringLiteral("alt+e"));
        desktop.key(QStringLiteral("p"));
        QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
        // Edit > Float... on nothing selected does nothing; Paste to Rodazar opens Clippy.
        desktop.key(QStringLiteral("alt+e"));
        desktop.key(QStringLiteral("t"));
        const qulonglong clippy = scene.mirlet.waitForWindow(QStringLiteral("^Clippy$"));
        QVERIFY(clippy);
        desktop.activate(clippy);
        desktop.key(QStringLiteral("ctrl+v"));
        QVERIFY2(scene.mirlet.running(), qPrintable(scene.mirlet.ending()));
    }
    QVERIFY(!desktop.title(scene.main).contains(Texts::ModifiedMarker));
}

struct Scenario {
    const char* name;
    QStringList styles;
    std::function<void(Scene&)> run;
};

const QList<Scenario>& scenarios()
{
    static const QList<Scenario> all = {
        {"paste with nothing to paste", {Frame, Classic}, pasteWithNothingToPaste},
    };
    return all;
}

}

void TestDesktop::scenario_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("style");
    for (int index = 0; index < scenarios().size(); ++index) {
        for (const QString& style : scenarios().at(index).styles)
            QTest::addRow("%s, %s", scenarios().at(index).name, qPrintable(style)) << index << style;
    }
}

void TestDesktop::scenario()
{
    QFETCH(int, index);
    QFETCH(QString, style);
    RunningMirlet mirlet(*desktop_);
    mirlet.set(Key::ViewStyle, style);
    const QString cog = mirlet.files().write(QStringLiteral("first.cog"), longCog());
    const qulonglong main = mirlet.start({cog}, mainTitle(style));
    QVERIFY2(main, qPrintable(mirlet.ending()));
    desktop_->activate(main);
    Scene scene{*desktop_, mirlet, style, main};
    scenarios().at(index).run(scene);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
