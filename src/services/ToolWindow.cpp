/*
 * Gives tool windows their shared behaviour: restorePlacement loads the stored placement and
 * remembers its section, and closeEvent saves back there only after that. Enter and Esc are routed
 * to the registered buttons, and twip sizes become pixels with each axis's logical DPI.
 */
#include "services/ToolWindow.h"

#include "core/Twips.h"
#include "services/WindowPlacement.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

ToolWindow::ToolWindow(const QString& name, SettingsStore& settings, QWidget* owner, Qt::WindowFlags kind)
    : QWidget(owner, kind)
    , settings_(settings)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
}

void ToolWindow::restorePlacement(const QString& section)
{
    // Until this runs the section is empty and closing saves nothing.
    placementSection_ = section.isEmpty() ? objectName() : section;
    WindowPlacement::load(*this, placementSection_, settings_);
}

void ToolWindow::setDefaultButton(QPushButton* button)
{
    defaultButton_ = button;
    // The button must not be null; it is used at once.
    button->setDefault(true);
}

void ToolWindow::setCancelButton(QPushButton* button)
{
    cancelButton_ = button;
}

int ToolWindow::wide(int twips) const
{
    return int(Twips::toPixels(twips, logicalDpiX()));
}

int ToolWindow::high(int twips) const
{
    return int(Twips::toPixels(twips, logicalDpiY()));
}

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    // Any modifier but the keypad one, such as Shift+Enter or Ctrl+Esc, goes to the base class
    // untouched.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A plain widget has no default button of its own: Enter that reaches the window presses the
        // focused push button, else the default one. A list has already opened its row with it.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()))
            focused->click();
        else if (defaultButton_ && !qobject_cast<QAbstractItemView*>(focusWidget()))
            defaultButton_->click();
        // Enter is taken here even when no button gets pressed, so it never reaches the base
        // class.
        return;
    case Qt::Key_Escape:
        if (cancelButton_)
            cancelButton_->click();
        else
            close();
        // Esc is consumed too, whether it clicked the cancel button or closed the window.
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    if (!placementSection_.isEmpty())
        WindowPlacement::save(*this, placementSection_, settings_);
    event->accept();
}
