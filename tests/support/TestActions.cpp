/*
 * Finds a window's actions by object name, turning a missing or disabled action into a test
 * failure that names it, and adds the view-style rows shared by data-driven tests.
 */
#include "TestActions.h"

#include <QAction>
#include <QWidget>
#include <QtTest>

QAction& action(QWidget& window, const QString& name)
{
    if (auto* found = window.findChild<QAction*>(name))
        return *found;
    const QByteArray message = "no action " + name.toUtf8() + " in " + window.metaObject()->className();
    // qFail records the failure without leaving this function, so a reference must still be
    // returned; the new action is owned by the window.
    QTest::qFail(message.constData(), __FILE__, __LINE__);
    auto* missing = new QAction(&window);
    missing->setObjectName(QStringLiteral("missing ") + name);
    return *missing;
}

void trigger(QWidget& window, const QString& name)
{
    QAction& item = action(window, name);
    // A disabled item does nothing when clicked: a test that clicks one is mistaken about the state.
    if (!item.isEnabled()) {
        const QByteArray message = "the action " + name.toUtf8() + " is disabled";
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    }
    item.trigger();
}

void addStyleRows()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("frame") << "MDI";
    QTest::newRow("Classic") << "Classic";
}
