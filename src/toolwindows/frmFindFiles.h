#pragma once

#include "core/BackgroundSearch.h"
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
// last), the cogs open in the main window in their current text, and lists each line that holds a
// match with its file, line number and text, a summary line below; a double-click opens the cog
// (or goes to it) with the line's first match selected. Files and folders it passes over are listed
// with the reason. The search runs in the background: its matches are listed as they are found,
// the line below says how far it is, and Stop ends it.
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
    QPushButton* cmdStop;
    QCheckBox* chkWholeWord;
    QCheckBox* chkSubfolders;
    QTreeWidget* lstResults;
    QLabel* lblSummary;

    // Whether a search runs: its matches are still coming.
    bool searching() const { return search_.running(); }

public slots:
    void cmdFind_Click();
    void cmdBrowse_Click();
    void cmdStop_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the search found since it last said, added to the list.
    void showFound(const FolderSearch::Result& batch);
    void showFinished();
    QString summary() const;
    // The current text of each cog open in the main window, by its file.
    QHash<QString, QString> openTexts() const;
    void openHit(QTreeWidgetItem* item);
    // The folder the window starts with: the active cog's, else the one searched last.
    QString startFolder() const;

    ToolContext context_;
    Search::Query searched_;
    QString searchedFolder_;
    BackgroundSearch search_;
    // What the search found so far; the list holds its hits, then what it passed over.
    FolderSearch::Result found_;
    int hitRows_ = 0;
};
