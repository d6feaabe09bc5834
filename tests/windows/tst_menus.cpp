/*
 * Checks the menus of both main-window styles, the MDI frame and Classic, against a written
 * outline. It also checks that every menu command can be triggered. Helpers in the anonymous
 * namespace turn a QMenu into lines that hold its name, caption, shortcuts and a disabled mark.
 * They also collect every command, going down into sub-menus. layout compares the outline with the
 * expected text. everyCommandRuns triggers each enabled, visible item and then disconnects it from
 * the window.
 */
#include "WindowTest.h"

#include "windows/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// Marks an item that cannot be chosen now.
QString state(const QAction* item)
{
    // Empty when enabled, so an enabled item's line ends with its caption or its keys.
    return item->isEnabled() ? QString() : QStringLiteral(" (disabled)");
}

// A menu as lines: its name and caption, then each item in order with its caption and keys; a
// separator is "-" or its name, a sub-menu its name.
QStringList outline(const QMenu* menu)
{
    // The header line, for example mnuEdit "&Edit" (disabled); the mark comes from the menu's own
    // action.
    QStringList lines{QStringLiteral("%1 \"%2\"").arg(menu->objectName(), menu->title()) + state(menu->menuAction())};
    const auto actions = menu->actions();
    for (const QAction* item : actions) {
        QString line;
        // A sub-menu shows only its name here; its items appear in its own outline, which outlines
        // adds by name.
        if (item->menu())
            line = item->menu()->objectName();
        else if (item->isSeparator())
            line = item->objectName().isEmpty() ? QStringLiteral("-") : item->objectName();
        else
            line = QStringLiteral("%1 \"%2\" %3")
                       .arg(item->objectName(), item->text(), QKeySequence::listToString(item->shortcuts()))
                       .trimmed()
                + state(item);
        // The two-space indent matches the expected text in layout_data.
        lines.append(QStringLiteral("  ") + line);
    }
    return lines;
}

// The menu bar's menus in order, then the sub-menus and pop-ups.
QStringList outlines(const MainWindow& window)
{
    QStringList lines;
    // Top-level menus come first, in the order the bar shows them.
    const auto bar = window.menuBar()->actions();
    for (const QAction* item : bar)
        lines += outline(item->menu());
    // Sub-menus and pop-ups are found by name. A name a style lacks, such as mnuMDIPopup in
    // Classic, is skipped, so one list serves both styles.
    for (const char* name : {"mnuFileRecent", "mnuMDIPopup", "mnuCogPopup", "mnuCogPopupAppearance", "mnuSBPopup"}) {
        if (const auto* menu = window.findChild<QMenu*>(QLatin1String(name)))
            lines += outline(menu);
    }
    return lines;
}

// Every command the window's menus offer, the menus of sub-menus included.
QList<QAction*> commands(const QMenu* menu)
{
    // Recurses into sub-menus and drops separators, so items such as mnuFileRecentFile0 are
    // included.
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
    void init() { test_ = std::make_unique<WindowTest>(); }
    void cleanup() { test_.reset(); }

    // Every menu of both windows in order, each item with its caption and keys as designed, and
    // whether it can be chosen at the start (in the frame, what needs a cog cannot): the one place
    // that states the menus; other tests take the items they need from the menu table.
    void layout_data()
    {
        // style picks the window started; expected is the outline text, one line per item.
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("expected");
        // In the frame, items that need a cog start disabled, and so do the Edit and Window menus
        // themselves.
        QTest::newRow("frame") << "MDI" << QStringLiteral(R"(
mnuFile "&File"
  mnuFileNew "&New" Ctrl+N
  mnuFileOpen "&Open..." Ctrl+O
  mnuFileOpenDirect "Open Direct..." F11
  mnuFileSave "&Save" Ctrl+S (disabled)
  mnuFileSaveAs "Save &As..." F12 (disabled)
  -
  mnuFileRevert "&Revert to Saved" Ctrl+R (disabled)
  -
  mnuFileRecent
  -
  mnuFileExit "E&xit"
mnuEdit "&Edit" (disabled)
  mnuEditCopy "&Copy" (disabled)
  mnuEditCopyAll "Copy &All" Ctrl+E (disabled)
  mnuEditPaste "&Paste" (disabled)
  mnuEditRodazar "Paste &to Rodazar..." (disabled)
  mnuSelectAll "&Select All" Ctrl+A (disabled)
  mnuEditFloat "F&loat..." Ctrl+F (disabled)
  -
  mnuEditFind "&Find..." F3 (disabled)
  mnuEditFindNext "Find &Next" Ctrl+G (disabled)
  mnuEditFindPrevious "Find Pre&vious" Ctrl+Shift+G (disabled)
  mnuEditGoto "&Go to Line..." Ctrl+L (disabled)
  -
  mnuEditZoomIn "Zoom &In" Ctrl+=; Ctrl++ (disabled)
  mnuEditZoomOut "Zoom &Out" Ctrl+- (disabled)
  mnuEditZoomReset "&Reset Zoom" Ctrl+0 (disabled)
mnuTools "Tools"
  mnuToolsVerify "&Verify" Ctrl+X (disabled)
  mnuToolsParsec "&Parsec..." (disabled)
  mnuToolsCheck "Check Cog" F7
  -
  mnuToolsVerb "&Add Verb..." Ctrl+Q (disabled)
  mnuToolsSymbol "Add &Symbol..." Ctrl+W (disabled)
  mnuToolsOutline "O&utline..." Ctrl+Shift+O
  mnuToolsFindFiles "Find in F&iles..." Ctrl+Shift+F
  -
  mnuToolsHex "&Hex Calc..." Ctrl+H
  -
  mnuToolsOptions "&Options..." Ctrl+P
  mnuToolsJK "&Launch JK..." F9
mnuWindow "&Window" (disabled)
  mnuWindowCascade "&Cascade" (disabled)
  mnuWindowTileH "Tile &Horizontally" (disabled)
  mnuWindowTileV "Tile &Vertically" (disabled)
  mnuWindowArrange "&Arrange Icons" (disabled)
mnuHelp "&Help"
  mnuHelpCaution "&Caution"
  mnuHelpOnTop "On&Top" Ctrl+T
  mnuHelpMDIColor "MDI form color"
  -
  mnuHelpVerb "&Verb List..."
mnuFileRecent "R&ecent" (disabled)
  mnuFileRecentFile0 "" (disabled)
  mnuFileRecentFile1 "" (disabled)
  mnuFileRecentFile2 "" (disabled)
  mnuFileRecentFile3 "" (disabled)
  mnuFileRecentFile4 "" (disabled)
  mnuFileRecentFile5 "" (disabled)
  mnuFileRecentFile6 "" (disabled)
  mnuFileRecentFile7 "" (disabled)
  mnuFileRecentFile8 "" (disabled)
  mnuFileRecentFile9 "" (disabled)
mnuMDIPopup "MDIPopup"
  mnuMDIPopupNew "&New Cog..."
  mnuMDIPopupSpacer0
  mnuMDIPopupCascade "&Cascade"
  mnuMDIPopupTileH "Tile &Horizontally"
  mnuMDIPopupTileV "Tile &Vertically"
  mnuMDIPopupArrange "&Arrange Icons"
  mnuMDIPopupSpacer1
  mnuMDIPopupClose "C&lose Cog"
  mnuMDIPopupCloseAll "Cl&ose All"
mnuCogPopup "CogPopup"
  mnuCogPopupFloat "&Float..."
  mnuCogPopupVerify "&Verify"
  -
  mnuCogPopupUndo "&Undo"
  -
  mnuCogPopupCut "Cu&t"
  mnuCogPopupCopy "&Copy"
  mnuCogPopupPaste "&Paste"
  mnuCogPopupDelete "&Delete"
  -
  mnuCogPopupSelect "&Select All"
  -
  mnuCogPopupAppearance
mnuCogPopupAppearance "&Appearance"
  mnuCogPopupAppearanceColor "&Back Color..."
  mnuCogPopupAppearanceFont "&Font..."
  mnuCogPopupAppearanceFontColor "Font &Color..."
mnuSBPopup "SBPopup"
  mnuSBPopupClear "Clear on keypress"
  mnuSBPopupHistory "Message History"
)");
        // Classic has no Window menu, no MDI pop-up and no Appearance sub-menu. All its bar items
        // start enabled.
        QTest::newRow("Classic") << "Classic" << QStringLiteral(R"(
mnuFile "File"
  mnuFileNew "New" Ctrl+N
  mnuFileOpen "Open..." Ctrl+O
  mnuFileSave "Save" Ctrl+S
  mnuFileSaveAs "Save as..." F12
  -
  mnuFileRevert "Revert to saved" Ctrl+R
  -
  mnuFileRecent
  -
  mnuFileNewInstance "New Instance..." Ctrl+I
  -
  mnuFileExit "Exit"
mnuEdit "Edit"
  mnuEditCopy "Copy"
  mnuEditCopyAll "Copy All" Ctrl+E
  mnuEditPaste "Paste"
  mnuEditSelect "Select All" Ctrl+A
  -
  mnuEditFind "Find..." F3
  mnuEditFindNext "Find Next" Ctrl+G
  mnuEditFindPrevious "Find Previous" Ctrl+Shift+G
  mnuEditGoto "Go to Line..." Ctrl+L
  -
  mnuEditZoomIn "Zoom In" Ctrl+=; Ctrl++
  mnuEditZoomOut "Zoom Out" Ctrl+-
  mnuEditZoomReset "Reset Zoom" Ctrl+0
mnuTools "Tools"
  mnuToolsVerify "Verify" Ctrl+X
  mnuToolsParsec "Parsec..." Ctrl+D
  mnuToolsCheck "Check Cog" F7
  -
  mnuToolsVerb "Add Verb..." Ctrl+Q
  mnuToolsSymbol "Add Symbol..." Ctrl+W
  mnuToolsOutline "Outline..." Ctrl+Shift+O
  mnuToolsFindFiles "Find in Files..." Ctrl+Shift+F
  -
  mnuToolsHex "Hex Calc..." Ctrl+H
  -
  mnuToolsOptions "Options..." Ctrl+P
  mnuToolsJK "Launch JK..." F9
mnuHelp "Help"
  mnuHelpCaution "Caution"
  mnuHelpOnTop "On Top" Ctrl+T
  -
  mnuHelpVerb "Verb List..."
mnuFileRecent "Recent" (disabled)
  mnuFileRecentFile0 "" (disabled)
  mnuFileRecentFile1 "" (disabled)
  mnuFileRecentFile2 "" (disabled)
  mnuFileRecentFile3 "" (disabled)
  mnuFileRecentFile4 "" (disabled)
  mnuFileRecentFile5 "" (disabled)
  mnuFileRecentFile6 "" (disabled)
  mnuFileRecentFile7 "" (disabled)
  mnuFileRecentFile8 "" (disabled)
  mnuFileRecentFile9 "" (disabled)
mnuCogPopup "CogPopup"
  mnuCogPopupVerify "&Verify"
  -
  mnuCogPopupUndo "&Undo"
  -
  mnuCogPopupCut "Cu&t"
  mnuCogPopupCopy "&Copy"
  mnuCogPopupPaste "&Paste"
  mnuCogPopupDelete "&Delete"
  -
  mnuCogPopupSelect "&Select All"
mnuSBPopup "SBPopup"
  mnuSBPopupClear "Clear on keypress"
  mnuSBPopupHistory "Message History"
)");
    }
    void layout()
    {
        QFETCH(QString, style);
        QFETCH(QString, expected);
        // Starts the main window of the given style in the fresh WindowTest.
        MainWindow* window = test_->start(style);
        QVERIFY(window);
        // The raw string starts and ends with a newline; SkipEmptyParts drops those empty lines
        // before the compare.
        QCOMPARE(outlines(*window), expected.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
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
        // Collects every command from the bar's menus, sub-menus included.
        QList<QAction*> all;
        const auto bar = window->menuBar()->actions();
        for (const QAction* item : bar)
            all += commands(item->menu());
        // mnuFileRecent and mnuCogPopupAppearance are left out here because commands already
        // reaches them through their parent menus.
        for (const char* popup : {"mnuMDIPopup", "mnuCogPopup", "mnuSBPopup"}) {
            if (const auto* menu = window->findChild<QMenu*>(QLatin1String(popup)))
                all += commands(menu);
        }
        // These two only need to be checkable. They are skipped before the disconnect check, so
        // they need no connection to the window.
        const QSet<QString> plainChecks = {QStringLiteral("mnuHelpCaution"), QStringLiteral("mnuSBPopupClear")};
        QPointer<MainWindow> alive = window;
        for (QAction* item : std::as_const(all)) {
            const QString name = item->objectName();
            if (plainChecks.contains(name)) {
                QVERIFY2(item->isCheckable(), qPrintable(name));
                continue;
            }
            // mnuFileExit is never triggered. Any other item that can be chosen now is run, and
            // the window must still exist afterwards.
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
    // Made in init and reset in cleanup, so each data row starts clean.
    std::unique_ptr<WindowTest> test_;
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
