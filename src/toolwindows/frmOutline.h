#pragma once

#include "check/CogOutline.h"

#include "editor/CogDocument.h"

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"

#include <QPointer>
#include <QTimer>
#include <QVector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// "Outline": the symbols the target cog declares (type and name) and the labels of its code, the
// message handlers marked, in text order with their lines. A click or Enter on a row puts the
// caret on its name in the cog and gives the cog the focus. The window follows the target cog
// (another cog window activated, a cog opened, the last one closed) and its edits: once typing
// pauses, the cog is read again on a worker thread, so a large cog stays quick to type in.
class frmOutline : public ToolWindow {
    Q_OBJECT
public:
    frmOutline(const ToolContext& context, QWidget* owner);

    // The cog listed; nullptr when there is none.
    CogDocument* shownCog() const { return shown_; }
    // Whether the list shows the cog's text as it is now.
    bool isCurrent() const;

    QTreeWidget* lstOutline;
    // Says why the list is empty (no cog, nothing in it, still reading); hidden otherwise.
    QLabel* lblOutline;

    // How long typing must pause before the cog is read again.
    static constexpr int EditPause = 300;

private:
    void followTarget();
    void listCog(CogDocument* cog);
    void readCog();
    void showItems(int reading, const QVector<coglang::OutlineItem>& items);
    void fitColumns();
    void highlightCaretRow();
    void showWord(const QString& word);
    void updateTitle();
    void goTo(QTreeWidgetItem* item);

    ToolContext context_;
    QPointer<CogDocument> shown_;
    QVector<QMetaObject::Connection> shownConnections_;
    // What the rows show, each with the place in the cog it leads to.
    QVector<coglang::OutlineItem> listed_;
    QTimer editPause_;
    // Each reading of the cog has a number; only the newest is shown when it comes back.
    int readings_ = 0;
    int shownReading_ = 0;
};
