#pragma once

#include <QString>

class QWidget;
class SettingsStore;

// A window's outer position and size, kept in twips under the section named after the window.
namespace WindowPlacement {

// Restores what save() wrote. A Width that is not a number above 0 leaves the window where it is.
void load(QWidget& window, const QString& section, const SettingsStore& store);
// Writes Top, Left, Height and Width, in this order; nothing for a window that was never shown.
void save(const QWidget& window, const QString& section, SettingsStore& store);
// A window that has no place yet (none stored, never moved) is centred over its owner, within the
// owner's screen, instead of wherever the window system would put it.
void placeOverOwner(QWidget& window, const QWidget& owner);

}
