#include "services/AltChords.h"

#include <QKeyEvent>
#include <QWidget>

AltChordGuard::AltChordGuard(QObject* parent)
    : QObject(parent)
{
}

bool AltChordGuard::isBareAltChord(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers held = key.modifiers();
    if (!(held & Qt::AltModifier) || (held & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString typed = key.text();
    if (typed.size() != 1 || !typed.front().isPrint())
        return false;
    return typed.front().toUpper().unicode() == key.key();
}

bool AltChordGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Only a box that takes typed text (the toolkit lets input methods type into it) loses the key:
    // an open menu still picks its item by Alt and the item's letter.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->testAttribute(Qt::WA_InputMethodEnabled)
        && isBareAltChord(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}
