#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Controls are made with their designed object names, which tests, the placement keys and the
// tab orders use; a tip, when given, shows over the control.
template <typename Widget>
Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

template <typename Widget>
Widget* tipped(Widget* widget, const QString& tip)
{
    widget->setToolTip(tip);
    return widget;
}

inline QLabel* label(const QString& name, const QString& caption, QWidget* parent)
{
    return named(new QLabel(caption, parent), name);
}

// Enter on a focused button presses that button, not the window's default one.
inline QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* push = named(new QPushButton(caption, parent), name);
    push->setAutoDefault(true);
    return push;
}

inline QPushButton* button(const QString& name, const QString& caption, const QString& tip, QWidget* parent)
{
    return tipped(button(name, caption, parent), tip);
}

inline QGroupBox* group(const QString& name, const QString& caption, QWidget* parent)
{
    return named(new QGroupBox(caption, parent), name);
}

inline QRadioButton* radio(const QString& name, const QString& caption, const QString& tip, QWidget* parent)
{
    return tipped(named(new QRadioButton(caption, parent), name), tip);
}

inline QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent)
{
    return named(new QCheckBox(caption, parent), name);
}

inline QLineEdit* inputBox(const QString& name, QWidget* parent)
{
    return named(new QLineEdit(parent), name);
}

inline QLineEdit* inputBox(const QString& name, const QString& tip, QWidget* parent)
{
    return tipped(inputBox(name, parent), tip);
}
