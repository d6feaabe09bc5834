/*
 * Builds one main window's menus and actions from MenuTable places, with one add call per place in
 * table order. It stores every menu it makes under its Menu value, and menus inside another menu
 * take their parent from that store. It also keeps the Recent sub-menu with one action per slot,
 * plus a list of the items that need cogs. enableForCogs enables or disables the menu-bar items on
 * that list, and showForCogs shows or hides the pop-up items. The object is a child of the window,
 * so it goes when the window goes.
 */
#include "windows/WindowMenus.h"

#include "core/RecentList.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

WindowMenus::WindowMenus(QMainWindow& window)
    : QObject(&window)
    , window_(window)
{
}

QAction* WindowMenus::add(const MenuTable::Place& place)
{
    using MenuTable::Kind;
    using MenuTable::Menu;
    const QString caption = QLatin1String(place.look.caption);
    // Only menus made by earlier places can be found here. A Kind::Menu place in Bar or None does
    // not use into.
    QMenu* into = menu(place.in);
    QAction* item = nullptr;
    switch (place.kind) {
    case Kind::Menu: {
        // Bar adds a menu to the menu bar. None makes a free-standing pop-up owned by the window.
        // Any other value makes a sub-menu of an earlier menu.
        QMenu* made = place.in == Menu::Bar ? window_.menuBar()->addMenu(caption)
            : place.in == Menu::None        ? new QMenu(caption, &window_)
                                            : into->addMenu(caption);
        made->setObjectName(QLatin1String(place.name));
        // Stored under the menu it opens, so that later places whose `in` names it land inside it.
        menus_.at(std::size_t(place.opens)) = made;
        item = made->menuAction();
        break;
    }
    case Kind::Command:
    case Kind::Check:
        item = makeAction(QLatin1String(place.name), caption, place.look.keys);
        // setShortcuts replaces the single key and keeps the first key as the primary one. For
        // example, Zoom In answers to Ctrl+= first and to Ctrl++ second.
        if (!place.look.alternateKeys.isEmpty())
            item->setShortcuts({place.look.keys, place.look.alternateKeys});
        if (place.kind == Kind::Check) {
            item->setCheckable(true);
            item->setChecked(place.checked);
        }
        into->addAction(item);
        break;
    case Kind::Separator:
        item = into->addSeparator();
        // Only named separators get an object name; separators without a name pass nullptr.
        if (place.name)
            item->setObjectName(QLatin1String(place.name));
        break;
    case Kind::Recent:
        buildRecentMenu(into, caption);
        item = recentMenu_->menuAction();
        break;
    }
    if (place.needs != MenuTable::Needs::Nothing)
        cogDependent_.append({item, place.in, place.needs});
    return item;
}

void WindowMenus::enableForCogs(int cogWindows)
{
    for (const CogDependent& dependent : std::as_const(cogDependent_)) {
        // Pop-up items are shown or hidden by showForCogs instead.
        if (MenuTable::isPopup(dependent.in))
            continue;
        // One cog window is enough; Needs::TwoCogs counts as Needs::Cog here.
        const bool enabled = cogWindows > 0;
        dependent.action->setEnabled(enabled);
        // A menu's items too: their keys work while the menu is closed.
        if (QMenu* items = dependent.action->menu()) {
            const auto actions = items->actions();
            for (QAction* item : actions)
                item->setEnabled(enabled);
        }
    }
}

void WindowMenus::showForCogs(MenuTable::Menu popup, int cogWindows)
{
    for (const CogDependent& dependent : std::as_const(cogDependent_)) {
        if (dependent.in == popup)
            dependent.action->setVisible(cogWindows >= (dependent.needs == MenuTable::Needs::TwoCogs ? 2 : 1));
    }
}

QAction* WindowMenus::makeAction(const QString& name, const QString& caption, const QKeySequence& shortcut)
{
    auto* item = new QAction(caption, &window_);
    item->setObjectName(name);
    // An empty sequence is left unset, so the action has no key.
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    return item;
}

void WindowMenus::buildRecentMenu(QMenu* fileMenu, const QString& caption)
{
    recentMenu_ = fileMenu->addMenu(caption);
    recentMenu_->setObjectName(QStringLiteral("mnuFileRecent"));
    for (int slot = 0; slot < RecentList::Slots; ++slot) {
        QAction* item =
            makeAction(QStringLiteral("mnuFileRecentFile%1").arg(slot), QStringLiteral("RecentFile%1").arg(slot), {});
        // slot is captured by value, so each action reports its own index from 0 to Slots−1. With
        // the window as context, the connection ends when the window does.
        connect(item, &QAction::triggered, &window_, [this, slot] { emit recentChosen(slot); });
        recentMenu_->addAction(item);
        recentItems_.append(item);
    }
}
