#pragma once

#include <QAbstractItemView>
#include <QtTest>

// Clicks on the rows of a list or a tree as the user makes them, each row scrolled into view first.
namespace ListClicks {

inline QPoint centreOf(QAbstractItemView& view, int row)
{
    const QModelIndex index = view.model()->index(row, 0);
    view.scrollTo(index);
    return view.visualRect(index).center();
}

inline void click(QAbstractItemView& view, int row)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, row));
}

// A double-click as the user makes it: the first click selects the row under the pointer.
inline void doubleClick(QAbstractItemView& view, int row)
{
    const QPoint at = centreOf(view, row);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

}
