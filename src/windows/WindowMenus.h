#pragma once

#include "windows/MenuTable.h"

#include <QObject>
#include <QVector>
#include <array>

class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;

// The menus of a main window, made item by item from the menu table: the menu bar with its menus,
// the sub-menus, the pop-ups and the Recent items, each a QAction or QMenu named as designed; and
// the items whose state follows the number of open cog windows.
class WindowMenus : public QObject {
    Q_OBJECT
public:
    explicit WindowMenus(QMainWindow& window);

    // Puts one item into its menu; its action.
    QAction* add(const MenuTable::Place& place);
    // One of the menus; nullptr for a menu the window does not have.
    QMenu* menu(MenuTable::Menu menu) const
    {
        return menu == MenuTable::Menu::None ? nullptr : menus_.at(std::size_t(menu));
    }
    QMenu* recentMenu() const { return recentMenu_; }
    const QVector<QAction*>& recentItems() const { return recentItems_; }

    // Enables the items of the menu bar that need a cog when the frame has cog windows.
    void enableForCogs(int cogWindows);
    // Shows the items of a pop-up menu that the number of open cog windows calls for.
    void showForCogs(MenuTable::Menu popup, int cogWindows);

signals:
    // The Recent item of that slot was clicked.
    void recentChosen(int slot);

private:
    QAction* makeAction(const QString& name, const QString& caption, const QKeySequence& shortcut);
    void buildRecentMenu(QMenu* fileMenu, const QString& caption);

    QMainWindow& window_;
    std::array<QMenu*, MenuTable::MenuCount> menus_{};
    QMenu* recentMenu_ = nullptr;
    QVector<QAction*> recentItems_;
    struct CogDependent {
        QAction* action;
        MenuTable::Menu in;
        MenuTable::Needs needs;
    };
    QVector<CogDependent> cogDependent_;
};
