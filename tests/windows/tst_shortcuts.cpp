#include "WindowTest.h"

#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "toolwindows/FindWindow.h"
#include "toolwindows/frmClip.h"
#include "windows/MainWindow.h"
#include "windows/frmCog.h"
#include "windows/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QtTest>

#include <map>

namespace {

// Where a shortcut answers keys: the widget it belongs to when it answers only there, else the
// first window above it that is not a menu (the actions of a menu are active in the window the
// menu belongs to).
const QWidget* keyWindow(const QObject* object)
{
    if (const auto* action = qobject_cast<const QAction*>(object); action
        && action->shortcutContext() != Qt::WindowShortcut && action->shortcutContext() != Qt::ApplicationShortcut) {
        for (const QObject* associated : action->associatedObjects()) {
            if (qobject_cast<const QWidget*>(associated) && !qobject_cast<const QMenu*>(associated))
                return static_cast<const QWidget*>(associated);
        }
    }
    for (const QObject* above = object; above; above = above->parent()) {
        const auto* widget = qobject_cast<const QWidget*>(above);
        if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget))
            return widget;
    }
    return nullptr;
}

// Every key sequence taken by more than one action or shortcut of one window, with their names.
QStringList clashes()
{
    std::map<const QWidget*, std::map<QString, QSet<const QObject*>>> keys;
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* top : windows) {
        for (const QAction* action : top->findChildren<QAction*>()) {
            for (const QKeySequence& sequence : action->shortcuts())
                keys[keyWindow(action)][sequence.toString()].insert(action);
        }
        for (const QShortcut* shortcut : top->findChildren<QShortcut*>()) {
            for (const QKeySequence& sequence : shortcut->keys())
                keys[keyWindow(shortcut)][sequence.toString()].insert(shortcut);
        }
    }
    QStringList found;
    for (const auto& [window, sequences] : keys) {
        for (const auto& [sequence, owners] : sequences) {
            if (owners.size() < 2)
                continue;
            QStringList names;
            for (const QObject* owner : owners)
                names.append(owner->objectName().isEmpty() ? QString::fromLatin1(owner->metaObject()->className())
                                                           : owner->objectName());
            names.sort();
            const QString where = window->objectName().isEmpty()
                ? QString::fromLatin1(window->metaObject()->className())
                : window->objectName();
            found.append(QStringLiteral("%1 in %2: %3").arg(sequence, where, names.join(QLatin1String(", "))));
        }
    }
    return found;
}

}

// No key sequence is taken twice in one window: an ambiguous shortcut does nothing at all.
class TestShortcuts : public QObject {
    Q_OBJECT
private slots:
    void init() { test_ = std::make_unique<WindowTest>(); }
    void cleanup() { test_.reset(); }

    void noKeyIsTakenTwiceInAWindow_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("frame") << "MDI";
        QTest::newRow("Classic") << "Classic";
    }
    void noKeyIsTakenTwiceInAWindow()
    {
        QFETCH(QString, style);
        MainWindow* window = test_->start(style);
        QVERIFY(window);
        if (auto* frame = qobject_cast<mdiMain*>(window)) {
            frame->mnuFileNew_Click();
            frame->mnuFileNew_Click();
        }
        // Every window that has keys of its own, loaded.
        for (const char* item : {"mnuEditFind", "mnuToolsFindFiles", "mnuToolsVerb", "mnuToolsSymbol", "mnuToolsHex",
                 "mnuToolsOptions", "mnuHelpVerb", "mnuSBPopupHistory", "mnuToolsOutline"})
            ::trigger(*window, QLatin1String(item));
        if (auto* frame = qobject_cast<mdiMain*>(window))
            frame->mnuEditRodazar_Click();
        const QStringList found = clashes();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String("; "))));
    }

    // The cog window's own Close keeps Ctrl+F4 and leaves Ctrl+W to Add Symbol.
    void cogWindowClosesOnCtrlF4()
    {
        mdiMain* frame = test_->startFrame();
        QVERIFY(frame);
        frame->mnuFileNew_Click();
        QList<QKeySequence> closeKeys;
        for (const QAction* item : frame->activeCog()->subWindow()->systemMenu()->actions()) {
            if (!item->shortcuts().isEmpty())
                closeKeys += item->shortcuts();
        }
        QCOMPARE(closeKeys, QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_F4)});
    }

    // Alt with a key that no menu takes types nothing, in the cog, in Find's field and in Clippy; a
    // character for which the keyboard's layout needs Alt (Ctrl+Alt as AltGr, or Alt turning the
    // key into another character) still comes.
    void altChordsTypeNothing_data() { addStyleRows(); }
    void altChordsTypeNothing()
    {
        QFETCH(QString, style);
        MainWindow* window = test_->start(style);
        QVERIFY(window);
        auto* frame = qobject_cast<mdiMain*>(window);
        if (frame)
            frame->mnuFileNew_Click();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        CogDocument* cog = window->activeDocument();
        QVERIFY(cog);
        ::trigger(*window, QStringLiteral("mnuEditFind"));
        FindWindow* find = test_->program.forms().loadedFind();
        QVERIFY(find);
        QList<QWidget*> boxes{&cog->text(), find->txtFind};
        if (frame) {
            frame->mnuEditRodazar_Click();
            auto* clip = frame->findChild<frmClip*>();
            QVERIFY(clip);
            boxes.append(clip->Clip);
        }

        for (QWidget* box : boxes) {
            box->setFocus();
            for (const Qt::Key key : {Qt::Key_T, Qt::Key_Q, Qt::Key_Z, Qt::Key_1})
                QTest::keyClick(box, key, Qt::AltModifier);
            QTest::keyClick(box, Qt::Key_T, Qt::AltModifier | Qt::ShiftModifier);
            QVERIFY2(textOf(box).isEmpty(), qPrintable(box->objectName() + QLatin1String(": ") + textOf(box)));
        }
        QVERIFY(!cog->Modified());

        for (QWidget* box : boxes) {
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_U, QStringLiteral("\u00fc"), Qt::AltModifier);
            QTest::sendKeyEvent(
                QTest::Click, box, Qt::Key_Q, QStringLiteral("@"), Qt::ControlModifier | Qt::AltModifier);
            QTest::keyClick(box, Qt::Key_T);
            QCOMPARE(textOf(box), QStringLiteral("\u00fc@t"));
        }
    }

private:
    static QString textOf(QWidget* box)
    {
        if (auto* field = qobject_cast<QLineEdit*>(box))
            return field->text();
        return static_cast<QsciScintilla*>(box)->text();
    }

    std::unique_ptr<WindowTest> test_;
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
