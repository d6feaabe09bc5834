#pragma once

#include <QString>

class QAction;
class QWidget;

// The action of that name in a window, its menus and pop-ups included. A name the window lacks
// fails the test, naming the action, and gives an action of its own that does nothing, so that a
// renamed item is one failure with its name rather than a crash.
QAction& action(QWidget& window, const QString& name);
// Triggers the action of that name, as a click on its menu item does; a disabled one, which a
// click cannot reach, fails the test.
void trigger(QWidget& window, const QString& name);

// The column "style" of a data-driven test with a row for each view style: "frame" (the MDI
// frame) and "Classic".
void addStyleRows();
