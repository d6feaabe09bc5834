#pragma once

#include <QString>
#include <optional>

// What the Options dialog accepts and stores, stated without its widgets.
namespace OptionsRules {

// The characters that may be typed into the title cut-off boxes and the frame title box.
inline const QString CutoffCharacters = QStringLiteral("1234567890");
inline const QString TitleCharacters =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-=+[]{}() .,:'");

// Whether a typed character reaches a box that takes only the characters of allowed. Backspace
// always does; every other control character is dropped.
bool acceptsTyped(QChar typed, const QString& allowed);

// The cut-off a title cut-off box saves: its number raised to at least 10. Nothing when the box is
// empty or holds no whole number in the range of a 16-bit signed integer.
std::optional<int> cutoffOf(const QString& box);

}
