#pragma once

#include <QWidget>

class QPushButton;
class SettingsStore;

// What every tool window does alike: it is a tool window of its owner, has its designed object
// name, is deleted when closed, keeps its outer placement in the settings when it restores one, and
// answers the keyboard as a dialog does: Enter that no field uses for itself presses the focused
// push button, else the default button; Esc presses the cancel button, else closes the window. Its
// layout is in twips, converted with the screen's logical DPI.
class ToolWindow : public QWidget {
    Q_OBJECT
public:
    ToolWindow(const QString& name, SettingsStore& settings, QWidget* owner, Qt::WindowFlags kind = Qt::Tool);

protected:
    // Restores the placement stored under the section (the object name unless given) and keeps it
    // there on close; the last step of a constructor, after the designed size.
    void restorePlacement(const QString& section = {});
    // Enter and Return press this button.
    void setDefaultButton(QPushButton* button);
    // Esc presses this button instead of closing the window.
    void setCancelButton(QPushButton* button);
    SettingsStore& settings() const { return settings_; }
    int wide(int twips) const;
    int high(int twips) const;

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SettingsStore& settings_;
    QString placementSection_;
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
