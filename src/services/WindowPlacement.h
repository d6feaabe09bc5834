#pragma once

#include <QRect>
#include <QString>

class QWidget;
class SettingsStore;

// A window's outer position and size, kept in twips under the section named after the window.
namespace WindowPlacement {

// Restores what save() wrote, within the available area of the screen it names. A Width that is
// not a number above 0 leaves the window where it is. Either way the window is kept on the screen.
void load(QWidget& window, const QString& section, const SettingsStore& store);
// When the window is first shown, and again once its frame is known, its outer size is shrunk to
// the available area of its screen and the window is moved inside it: a designed size can be
// larger than the screen at a large scale.
void keepOnScreen(QWidget& window);
// Writes Top, Left, Height and Width, in this order; nothing for a window that was never shown.
void save(const QWidget& window, const QString& section, SettingsStore& store);
// A window that has no place yet (none stored, never moved) is centred over its owner, within the
// owner's screen, instead of wherever the window system would put it.
void placeOverOwner(QWidget& window, const QWidget& owner);
// A tool window that has no place yet goes beside its owner's text (in screen coordinates), where
// it covers none of it when the screen has room.
void placeBeside(QWidget& window, const QWidget& owner, const QRect& text);
// Returns once a shown window is on the screen where the window manager put it (a window manager
// places a window some time after it is shown), or after a second when nothing places it.
void waitUntilPlaced(QWidget& window);
// A shown window that covers that part of the screen moves the least it must to leave it in view.
void keepClearOf(QWidget& window, const QRect& shown);

}
