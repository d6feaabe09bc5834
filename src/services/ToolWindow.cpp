#include "services/ToolWindow.h"

#include "core/Twips.h"
#include "services/WindowPlacement.h"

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
    placementSection_ = section.isEmpty() ? objectName() : section;
    WindowPlacement::load(*this, placementSection_, settings_);
}

void ToolWindow::setDefaultButton(QPushButton* button)
{
    defaultButton_ = button;
    button->setDefault(true);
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
    // A plain widget has no default button of its own: Enter that reaches the window presses it.
    if (defaultButton_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        defaultButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    if (!placementSection_.isEmpty())
        WindowPlacement::save(*this, placementSection_, settings_);
    event->accept();
}
