#include "TestProgram.h"

#include "windows/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// A menu as one line: its name and caption, then its items in order; a separator is "-" or its
// name, a sub-menu its name.
QString outline(const QMenu* menu)
{
    QStringList items;
    const auto actions = menu->actions();
    for (const QAction* item : actions) {
        if (item->menu())
            items.append(item->menu()->objectName());
        else if (item->isSeparator())
            items.append(item->objectName().isEmpty() ? QStringLiteral("-") : item->objectName());
        else
            items.append(item->objectName());
    }
    return QStringLiteral("%1 \"%2\": %3").arg(menu->objectName(), menu->title(), items.join(QLatin1String(", ")));
}

// The menu bar's menus in order, then the pop-ups and sub-menus.
QStringList outlines(const MainWindow& window)
{
    QStringList lines;
    const auto bar = window.menuBar()->actions();
    for (const QAction* item : bar)
        lines.append(outline(item->menu()));
    for (const char* name : {"mnuFileRecent", "mnuMDIPopup", "mnuCogPopup", "mnuCogPopupAppearance", "mnuSBPopup"}) {
        if (const auto* menu = window.findChild<QMenu*>(QLatin1String(name)))
            lines.append(outline(menu));
    }
    return lines;
}

// Every command the window's menus offer, the menus of sub-menus included.
QList<QAction*> commands(const QMenu* menu)
{
    QList<QAction*> found;
    const auto actions = menu->actions();
    for (QAction* item : actions) {
        if (item->menu())
            found += commands(item->menu());
        else if (!item->isSeparator())
            found.append(item);
    }
    return found;
}

}

// The menus of both main windows as designed, and every command in them wired to something.
class TestMenus : public QObject {
    Q_OBJECT
private slots:
    void init() { test_ = std::make_unique<TestProgram>(); }
    void cleanup() { test_.reset(); }

    void layout_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QStringList>("expected");
        const QString recent = QStringLiteral(
            "mnuFileRecentFile0, mnuFileRecentFile1, mnuFileRecentFile2, mnuFileRecentFile3, mnuFileRecentFile4, "
            "mnuFileRecentFile5, mnuFileRecentFile6, mnuFileRecentFile7, mnuFileRecentFile8, mnuFileRecentFile9");
        const QString cogPopupEdit = QStringLiteral(
            "mnuCogPopupVerify, -, mnuCogPopupUndo, -, mnuCogPopupCut, mnuCogPopupCopy, mnuCogPopupPaste, "
            "mnuCogPopupDelete, -, mnuCogPopupSelect");
        const QString statusPopup = QStringLiteral("mnuSBPopup \"SBPopup\": mnuSBPopupClear, mnuSBPopupHistory");
        QTest::newRow("frame")
            << "MDI"
            << QStringList{"mnuFile \"&File\": mnuFileNew, mnuFileOpen, mnuFileOpenDirect, mnuFileSave, "
                           "mnuFileSaveAs, -, mnuFileRevert, -, mnuFileRecent, -, mnuFileExit",
                   "mnuEdit \"&Edit\": mnuEditCopy, mnuEditCopyAll, mnuEditPaste, mnuEditRodazar, "
                   "mnuSelectAll, mnuEditFloat, -, mnuEditFind, mnuEditFindNext, mnuEditFindPrevious, mnuEditGoto, "
                   "-, mnuEditZoomIn, mnuEditZoomOut, mnuEditZoomReset",
                   "mnuTools \"Tools\": mnuToolsVerify, mnuToolsParsec, mnuToolsCheck, -, "
                   "mnuToolsVerb, mnuToolsSymbol, mnuToolsOutline, mnuToolsFindFiles, -, mnuToolsHex, -, "
                   "mnuToolsOptions, "
                   "mnuToolsJK",
                   "mnuWindow \"&Window\": mnuWindowCascade, mnuWindowTileH, mnuWindowTileV, "
                   "mnuWindowArrange",
                   "mnuHelp \"&Help\": mnuHelpCaution, mnuHelpOnTop, mnuHelpMDIColor, -, mnuHelpVerb",
                   "mnuFileRecent \"R&ecent\": " + recent,
                   "mnuMDIPopup \"MDIPopup\": mnuMDIPopupNew, mnuMDIPopupSpacer0, "
                   "mnuMDIPopupCascade, mnuMDIPopupTileH, mnuMDIPopupTileV, mnuMDIPopupArrange, "
                   "mnuMDIPopupSpacer1, mnuMDIPopupClose, mnuMDIPopupCloseAll",
                   "mnuCogPopup \"CogPopup\": mnuCogPopupFloat, " + cogPopupEdit + ", -, mnuCogPopupAppearance",
                   "mnuCogPopupAppearance \"&Appearance\": mnuCogPopupAppearanceColor, "
                   "mnuCogPopupAppearanceFont, mnuCogPopupAppearanceFontColor",
                   statusPopup};
        QTest::newRow("Classic")
            << "Classic"
            << QStringList{"mnuFile \"File\": mnuFileNew, mnuFileOpen, mnuFileSave, mnuFileSaveAs, -, "
                           "mnuFileRevert, -, mnuFileRecent, -, mnuFileNewInstance, -, mnuFileExit",
                   "mnuEdit \"Edit\": mnuEditCopy, mnuEditCopyAll, mnuEditPaste, mnuEditSelect, "
                   "-, mnuEditFind, mnuEditFindNext, mnuEditFindPrevious, mnuEditGoto, "
                   "-, mnuEditZoomIn, mnuEditZoomOut, mnuEditZoomReset",
                   "mnuTools \"Tools\": mnuToolsVerify, mnuToolsParsec, mnuToolsCheck, -, "
                   "mnuToolsVerb, mnuToolsSymbol, mnuToolsOutline, mnuToolsFindFiles, -, mnuToolsHex, -, "
                   "mnuToolsOptions, mnuToolsJK",
                   "mnuHelp \"Help\": mnuHelpCaution, mnuHelpOnTop, -, mnuHelpVerb",
                   "mnuFileRecent \"Recent\": " + recent, "mnuCogPopup \"CogPopup\": " + cogPopupEdit, statusPopup};
    }
    void layout()
    {
        QFETCH(QString, style);
        QFETCH(QStringList, expected);
        MainWindow* window = test_->start(style);
        QVERIFY(window);
        QCOMPARE(outlines(*window), expected);
    }

    // Every item runs something when clicked (the two plain check marks only turn over), and
    // every command a window offers with no cog open runs without harm.
    void everyCommandRuns_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("frame") << "MDI";
        QTest::newRow("Classic") << "Classic";
    }
    void everyCommandRuns()
    {
        QFETCH(QString, style);
        MainWindow* window = test_->start(style);
        QVERIFY(window);
        QList<QAction*> all;
        const auto bar = window->menuBar()->actions();
        for (const QAction* item : bar)
            all += commands(item->menu());
        for (const char* popup : {"mnuMDIPopup", "mnuCogPopup", "mnuSBPopup"}) {
            if (const auto* menu = window->findChild<QMenu*>(QLatin1String(popup)))
                all += commands(menu);
        }
        const QSet<QString> plainChecks = {QStringLiteral("mnuHelpCaution"), QStringLiteral("mnuSBPopupClear")};
        QPointer<MainWindow> alive = window;
        for (QAction* item : std::as_const(all)) {
            const QString name = item->objectName();
            if (plainChecks.contains(name)) {
                QVERIFY2(item->isCheckable(), qPrintable(name));
                continue;
            }
            if (name != QLatin1String("mnuFileExit") && item->isEnabled() && item->isVisible()) {
                item->trigger();
                QVERIFY2(alive, qPrintable(name));
            }
            // True only when the window heard the item (its menu always does); the item is of no more
            // use afterwards.
            QVERIFY2(QObject::disconnect(item, &QAction::triggered, window, nullptr), qPrintable(name));
        }
    }

private:
    std::unique_ptr<TestProgram> test_;
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
