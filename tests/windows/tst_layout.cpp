/*
 * Opens tool windows, the options dialog and the flag picker from a started main window, then
 * checks that no visible label, button or group box has less room than its text needs.
 * clippedTexts does the measuring for any window and returns one "objectName: text" entry per
 * clipped widget; the tests join these entries into their failure messages. start builds a new
 * WindowTest for each test, and cleanup drops it afterwards.
 */
#include "WindowTest.h"

#include "toolwindows/frmHex.h"
#include "toolwindows/frmOptions.h"
#include "toolwindows/frmSelector.h"
#include "windows/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>

namespace {

// The captions and texts of a window that its layout gives less room than they need.
QStringList clippedTexts(QWidget& window)
{
    // Activating the layout applies pending geometry, so the sizes read below are the ones the
    // window shows.
    if (window.layout())
        window.layout()->activate();
    QStringList clipped;
    const auto labels = window.findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        // Widgets that are hidden, such as those on a tab page that is not current, are skipped,
        // as are empty texts.
        if (!label->isVisibleTo(&window) || label->text().isEmpty())
            continue;
        // A wrapping label fits when its height covers heightForWidth at its present width; any
        // other label must be as wide as its size hint.
        const bool fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                            : label->width() >= label->sizeHint().width();
        if (!fits)
            clipped.append(label->objectName() + QStringLiteral(": ") + label->text());
    }
    const auto buttons = window.findChildren<QAbstractButton*>();
    for (const QAbstractButton* button : buttons) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty())
            continue;
        // A push button's size hint has the style's least width; only its caption, with the margin
        // and frame the style puts around it, must fit.
        const QStyle* style = button->style();
        const int needed = qobject_cast<const QPushButton*>(button)
            ? button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width()
                + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button)
            : button->sizeHint().width();
        // Other kinds of button are measured against their whole size hint, so a check box's
        // indicator counts too.
        if (button->width() < needed)
            clipped.append(button->objectName() + QStringLiteral(": ") + button->text());
    }
    const auto groups = window.findChildren<QGroupBox*>();
    for (const QGroupBox* group : groups) {
        // A visible group box is measured against its minimumSizeHint width, and its entry names
        // its title.
        if (group->isVisibleTo(&window) && group->width() < group->minimumSizeHint().width())
            clipped.append(group->objectName() + QStringLiteral(": ") + group->title());
    }
    return clipped;
}

}

// Every window shows its captions and texts whole at the size it opens with, in both view styles.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { test_.reset(); }

    // Seven menu items in each of the two styles give fourteen rows, each named by style and item.
    void toolWindows_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("item");
        for (const char* style : {"MDI", "Classic"}) {
            for (const char* item : {"mnuEditFind", "mnuToolsFindFiles", "mnuToolsVerb", "mnuToolsSymbol",
                     "mnuToolsHex", "mnuSBPopupHistory", "mnuToolsOutline"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(style), QLatin1String(item))))
                    << QString::fromLatin1(style) << QString::fromLatin1(item);
        }
    }
    void toolWindows()
    {
        QFETCH(QString, style);
        QFETCH(QString, item);
        MainWindow* main = start(style);
        QVERIFY(main);
        ::trigger(*main, item);
        // The item must show a top-level window parented to the main window; if none is found, the
        // item name is the failure message.
        QWidget* tool = shownToolWindow(*main);
        QVERIFY2(tool, qPrintable(item));
        const QStringList clipped = clippedTexts(*tool);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    }

    // The flag descriptions run to a hundred characters; no family's may be cut off.
    void flagPickerShowsEveryFamilyWhole()
    {
        MainWindow* main = start(QStringLiteral("MDI"));
        QVERIFY(main);
        ::trigger(*main, "mnuToolsHex");
        auto* hex = main->findChild<frmHex*>();
        QVERIFY(hex);
        // Clicking the selector button is what opens the frmSelector child looked up next.
        hex->cmdSelector->click();
        auto* selector = hex->findChild<frmSelector*>();
        QVERIFY(selector && selector->isVisible());
        for (int family = 0; family < selector->cmbFlags->count(); ++family) {
            // Choosing each family by its text refills the description labels. At least one label
            // must have text, so the clipping check has something to measure.
            selector->cmbFlags->setEditText(selector->cmbFlags->itemText(family));
            const auto described = std::count_if(selector->lbl.begin(), selector->lbl.end(),
                [](const QLabel* label) { return !label->text().isEmpty(); });
            QVERIFY(described > 0);
            QVERIFY2(clippedTexts(*selector).isEmpty(),
                qPrintable(selector->cmbFlags->itemText(family) + QStringLiteral(": ")
                    + clippedTexts(*selector).join(QStringLiteral("; "))));
        }
    }

    void optionsShowEveryTabWhole()
    {
        MainWindow* main = start(QStringLiteral("MDI"));
        QVERIFY(main);
        ::trigger(*main, "mnuToolsOptions");
        // frmOptions is fetched from the program's loaded forms rather than found as a child of
        // the main window.
        frmOptions* options = test_->program.forms().loaded<frmOptions>();
        QVERIFY(options && options->isVisible());
        for (int tab = 0; tab < options->tabOptions->count(); ++tab) {
            // Making a tab current brings its page's widgets into the visible set that
            // clippedTexts measures, so each tab is checked in turn.
            options->tabOptions->setCurrentIndex(tab);
            QVERIFY2(clippedTexts(*options).isEmpty(),
                qPrintable(options->tabOptions->tabText(tab) + QStringLiteral(": ")
                    + clippedTexts(*options).join(QStringLiteral("; "))));
        }
    }

private:
    MainWindow* start(const QString& style)
    {
        test_ = std::make_unique<WindowTest>();
        MainWindow* main = test_->start(style);
        // In MDI style a new document is opened first, so tool windows open with a document window
        // present.
        if (main && style == QLatin1String("MDI"))
            ::trigger(*main, "mnuFileNew");
        return main;
    }

    // The one visible window the main window owns.
    static QWidget* shownToolWindow(MainWindow& main)
    {
        // The first match is returned. A visible top-level window other than main counts only if
        // main is its parent widget.
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (window != &main && window->isVisible() && window->parentWidget() == &main)
                return window;
        }
        return nullptr;
    }

    std::unique_ptr<WindowTest> test_;
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
