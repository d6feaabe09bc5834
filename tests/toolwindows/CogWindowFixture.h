#pragma once

#include "TestProgram.h"

#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "windows/mdiMain.h"

#include <QListWidget>
#include <QtTest>

#include <memory>

// A program started in one view style with one cog open, for tool windows that write into it.
struct CogWindowFixture {
    std::unique_ptr<TestProgram> test;
    MainWindow* window = nullptr;

    // "MDI" starts the frame with a cog window, anything else the Classic window.
    void start(const QString& viewStyle)
    {
        test = std::make_unique<TestProgram>();
        window = test->start(viewStyle);
        QVERIFY(window);
        if (auto* frame = frameWindow(); frame && frame->GetNumChildren() == 0)
            frame->mnuFileNew_Click();
        QVERIFY(window->activeDocument());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void reset()
    {
        test.reset();
        window = nullptr;
    }
    mdiMain* frameWindow() const { return qobject_cast<mdiMain*>(window); }
    CogDocument& cog() const { return *window->activeDocument(); }
    CogTextEdit& box() const { return window->activeDocument()->text(); }
    void trigger(const char* item) const { window->findChild<QAction*>(QLatin1String(item))->trigger(); }
    // Puts text into the cog and selects part of it.
    void prepareCog(const QString& text, int start, int length) const
    {
        box().replaceSelection(text);
        box().select(start, length);
    }
};

namespace ListClicks {

inline QPoint centreOf(QListWidget& list, int row)
{
    QListWidgetItem* item = list.item(row);
    list.scrollToItem(item);
    return list.visualItemRect(item).center();
}

inline void click(QListWidget& list, int row)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, row));
}

// A double-click as the user makes it: the first click selects the row under the pointer.
inline void doubleClick(QListWidget& list, int row)
{
    const QPoint at = centreOf(list, row);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

}
