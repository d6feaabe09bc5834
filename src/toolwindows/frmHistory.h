#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;
class SettingsStore;

// "Message History": every status message since it was loaded, oldest first.
class frmHistory : public QWidget {
    Q_OBJECT
public:
    frmHistory(SettingsStore& settings, QWidget* owner);

    void append(const QString& message);
    QStringList entries() const;

    QListWidget* lstHistory;
    QPushButton* cmdClear;
    QPushButton* cmdClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    SettingsStore& settings_;
};
