#pragma once

#include "check/Finding.h"

#include <QPointer>
#include <QWidget>

class CogTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class SettingsStore;

// "Cog Check": the findings of the last Check Cog, one row each (line, column, text); a
// double-click puts the caret of the checked cog there.
class frmCheck : public QWidget {
    Q_OBJECT
public:
    frmCheck(SettingsStore& settings, QWidget* owner);

    void showFindings(CogTextEdit& checked, const QVector<coglang::Finding>& findings);

    QTreeWidget* lstFindings;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void goTo(QTreeWidgetItem* item);

    SettingsStore& settings_;
    QPointer<CogTextEdit> checked_;
};
