#pragma once

#include "core/FolderSearch.h"
#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Find in Files": searches the .cog files of a folder (the active cog's, else the one searched
// last) and lists each line that holds a match with its file, line number and text, a summary
// line below; a double-click opens the cog (or goes to it) with the line's first match selected. Files it passes over
// are listed with the reason.
class frmFindFiles : public ToolWindow {
    Q_OBJECT
public:
    frmFindFiles(const ToolContext& context, QWidget* owner);

    QLabel* lblFolder;
    QLineEdit* txtFolder;
    QPushButton* cmdBrowse;
    QLabel* lblSearch;
    QLineEdit* txtSearch;
    QPushButton* cmdFind;
    QCheckBox* chkWholeWord;
    QCheckBox* chkSubfolders;
    QTreeWidget* lstResults;
    QLabel* lblSummary;

public slots:
    void cmdFind_Click();
    void cmdBrowse_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showResult(const FolderSearch::Result& result);
    void openHit(QTreeWidgetItem* item);
    // The folder the window starts with: the active cog's, else the one searched last.
    QString startFolder() const;

    ToolContext context_;
    Search::Query searched_;
};
