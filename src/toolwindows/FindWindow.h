#pragma once

#include "services/ToolWindow.h"
#include "toolwindows/ToolContext.h"
#include <QSize>
#include <QStringList>

class CogDocument;
class CogFinder;
class QCheckBox;
class CogTextEdit;
class CogTarget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Find / Replace window. The frame's frmFind and the Classic window's frmClassicFind are this
// one window; they differ only in the details of their Design. The window works on the cog of the
// main window that owns it, looked up anew at every step, so it follows the frame's active cog.
class FindWindow : public ToolWindow {
    Q_OBJECT
public:
    struct Design {
        QString name;
        QString caption;
        // The controls that take the focus, by name, in the order Tab visits them.
        QStringList tabOrder;
        // The size of the window's inside in twips; the layout may need more.
        QSize insideTwips;
    };

    // Searches the cog of its owner with the program's finder.
    FindWindow(
        const ToolContext& context, CogTarget& ownerCog, CogFinder& finder, QWidget* owner, const Design& design);

    QGroupBox* frameFind;
    QLabel* lblFind;
    QLineEdit* txtFind;
    QRadioButton* radFirstInCog;
    QRadioButton* radNext;
    QCheckBox* chkWholeWord;
    QGroupBox* frameReplace;
    QLabel* lblReplace;
    QLineEdit* txtReplace;
    QRadioButton* radFirst;
    QRadioButton* radAll;
    QPushButton* cmdSearch;
    QPushButton* cmdClose;

public slots:
    void cmdSearch_Click();
    void cmdClose_Click();
    void txtReplace_Change();

    // Raised and active with the search text selected in its field, ready to be typed over, as
    // Find does when the window is already open.
    void focusSearchField();

private:
    void buildControls();
    void applyTabOrder(const QStringList& names);
    void fitTo(const QSize& insideTwips);
    // The owner's cog; nullptr when the frame has no cog window open.
    CogDocument* target() const;
    void giveFocusTo(CogDocument* document);
    // Replaces the occurrences of the search text that begin at starts, as one step the user can undo.
    void replaceAll(CogTextEdit& text, const QList<qsizetype>& starts);

    ToolContext context_;
    CogTarget& ownerCog_;
    CogFinder& finder_;
};
