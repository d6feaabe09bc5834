#pragma once

#include <QListWidget>

// The row the user selected in a one-selection list, -1 when none is. A list given the focus
// moves its current row to the top without selecting it, so the current row is not the choice.
inline int selectedRow(const QListWidget& list)
{
    const QList<QListWidgetItem*> items = list.selectedItems();
    return items.isEmpty() ? -1 : list.row(items.first());
}
