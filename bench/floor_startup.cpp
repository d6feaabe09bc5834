// The start-up floor: what Qt itself costs for a frame window with an MDI area, five menus of
// about forty actions and a status bar, shown and painted once.
#include "FirstPaint.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QMdiArea(&window));
    const int perMenu[] = {10, 8, 10, 4, 6};
    for (int menu = 0; menu < 5; ++menu) {
        QMenu* items = window.menuBar()->addMenu(QStringLiteral("Menu %1").arg(menu));
        for (int i = 0; i < perMenu[menu]; ++i)
            items->addAction(QStringLiteral("Item %1").arg(i))
                ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + i)));
    }
    window.statusBar()->showMessage(QStringLiteral("ready"));
    window.resize(800, 600);
    QuitAfterFirstPaint quit(window);
    window.show();
    return QApplication::exec();
}
