/*
 * Builds and runs the Find / Replace tool window. The constructor lays out two rows (search text
 * with First/Next and Whole word; replacement with First/All), sets the Tab order from the Design,
 * fixes the size, wires the buttons and calls restorePlacement. It then seeds the search field
 * from the target cog's selection. Each Search click looks up the target cog anew and searches
 * from the chosen start through the program's finder. It replaces when a replacement is typed,
 * then moves the window off the selection and gives the focus back to the cog.
 */
#include "toolwindows/FindWindow.h"

#include "services/Widgets.h"

#include "core/Search.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogFinder.h"
#include "editor/CogTarget.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
#include "services/Status.h"
#include "services/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One row of the window: a label, a text box and an option pair, in a group box without caption;
// below the text box a further option when there is one.
QGroupBox* searchRow(QWidget* parent, const char* name, QLabel* label, QLineEdit* text, QRadioButton* upper,
    QRadioButton* lower, QWidget* belowText = nullptr)
{
    auto* frame = named(new QGroupBox(parent), name);
    auto* options = new QVBoxLayout;
    options->setSpacing(0);
    options->addWidget(upper);
    options->addWidget(lower);
    auto* row = new QGridLayout(frame);
    row->addWidget(label, 0, 0);
    row->addWidget(text, 0, 1);
    // Column 1 takes all the spare width, so only the text box grows with the row.
    row->setColumnStretch(1, 1);
    if (belowText)
        row->addWidget(belowText, 1, 1);
    // When a widget sits under the text box, the option pair spans both grid rows and stays beside
    // them.
    row->addLayout(options, 0, 2, belowText ? 2 : 1, 1);
    return frame;
}

}

FindWindow::FindWindow(
    const ToolContext& context, CogTarget& ownerCog, CogFinder& finder, QWidget* owner, const Design& design)
    : ToolWindow(design.name, context.settings, owner)
    , context_(context)
    , ownerCog_(ownerCog)
    , finder_(finder)
{
    setWindowTitle(design.caption);
    buildControls();
    // Tab order and size come after buildControls: the order finds controls by the object names
    // set there, and the size reads the built layout.
    applyTabOrder(design.tabOrder);
    fitTo(design.insideTwips);

    connect(txtReplace, &QLineEdit::textChanged, this, &FindWindow::txtReplace_Change);
    connect(cmdSearch, &QPushButton::clicked, this, &FindWindow::cmdSearch_Click);
    connect(cmdClose, &QPushButton::clicked, this, &FindWindow::cmdClose_Click);

    restorePlacement();
    // A selection in the target cog when the window opens becomes the search text, selected so
    // that typing replaces it.
    if (CogDocument* document = target(); document && document->text().selectionLength() > 0) {
        txtFind->setText(document->text().selectedPlainText());
        txtFind->selectAll();
    }
}

void FindWindow::buildControls()
{
    lblFind = named(new QLabel(QStringLiteral("Search for:"), this), "lblFind");
    txtFind = named(new QLineEdit(this), "txtFind");
    radFirstInCog = named(new QRadioButton(QStringLiteral("First"), this), "radFirstInCog");
    radNext = named(new QRadioButton(QStringLiteral("Next"), this), "radNext");
    // Next and All are the defaults: a search continues from the selection, and a replacement
    // covers every occurrence.
    radNext->setChecked(true);
    chkWholeWord = named(new QCheckBox(QStringLiteral("Whole word"), this), "chkWholeWord");
    frameFind = searchRow(this, "frameFind", lblFind, txtFind, radFirstInCog, radNext, chkWholeWord);

    lblReplace = named(new QLabel(QStringLiteral("Replace with:"), this), "lblReplace");
    txtReplace = named(new QLineEdit(this), "txtReplace");
    radFirst = named(new QRadioButton(QStringLiteral("First"), this), "radFirst");
    radAll = named(new QRadioButton(QStringLiteral("All"), this), "radAll");
    radAll->setChecked(true);
    frameReplace = searchRow(this, "frameReplace", lblReplace, txtReplace, radFirst, radAll);

    // Both labels as wide as the wider one, so the two text boxes line up.
    const int labelWidth = qMax(lblFind->sizeHint().width(), lblReplace->sizeHint().width());
    lblFind->setFixedWidth(labelWidth);
    lblReplace->setFixedWidth(labelWidth);
    // And both option pairs as wide as the widest option, so the two text boxes end together too.
    int optionWidth = 0;
    for (const QRadioButton* option : {radFirstInCog, radNext, radFirst, radAll})
        optionWidth = qMax(optionWidth, option->sizeHint().width());
    for (QRadioButton* option : {radFirstInCog, radNext, radFirst, radAll})
        option->setMinimumWidth(optionWidth);

    // The tall search button beside both rows, Close below it.
    cmdSearch = named(new QPushButton(QStringLiteral("Search"), this), "cmdSearch");
    // Expanding vertically, and given stretch 1 in the button column, Search fills the height
    // beside both rows while Close keeps its own height.
    cmdSearch->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    cmdClose = named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    setDefaultButton(cmdSearch);
    setCancelButton(cmdClose);

    auto* rows = new QVBoxLayout;
    rows->addWidget(frameFind);
    rows->addWidget(frameReplace);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSearch, 1);
    buttons->addWidget(cmdClose);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(rows, 1);
    layout->addLayout(buttons);
}

void FindWindow::applyTabOrder(const QStringList& names)
{
    QWidget* previous = nullptr;
    for (const QString& name : names) {
        // Names with no matching child are skipped, and each found widget is chained after the
        // last one found: names A, X, B with no X give A then B.
        auto* widget = findChild<QWidget*>(name);
        if (!widget)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

void FindWindow::fitTo(const QSize& insideTwips)
{
    // The fixed size never drops below the layout's minimum, so a Design smaller than the controls
    // need still shows them all.
    const QSize designed(wide(insideTwips.width()), high(insideTwips.height()));
    // A fixed size: the designed one, or what the controls need when that is more.
    setFixedSize(layout()->minimumSize().expandedTo(designed));
}

CogDocument* FindWindow::target() const
{
    return ownerCog_.targetCog();
}

void FindWindow::giveFocusTo(CogDocument* document)
{
    if (!document)
        return;
    CogTextEdit& text = document->text();
    // The cog's window is activated before the focus is set, so the focus leaves this tool window
    // for the cog.
    text.window()->activateWindow();
    text.setFocus(Qt::OtherFocusReason);
}

void FindWindow::focusSearchField()
{
    raise();
    activateWindow();
    txtFind->setFocus(Qt::ShortcutFocusReason);
    txtFind->selectAll();
}

void FindWindow::txtReplace_Change()
{
    // The caption tells what a click will do: Replace once any replacement text is typed, Search
    // otherwise.
    cmdSearch->setText(txtReplace->text().isEmpty() ? QStringLiteral("Search") : QStringLiteral("Replace"));
}

void FindWindow::cmdSearch_Click()
{
    const Search::Query query{
        txtFind->text(), chkWholeWord->isChecked() ? Search::Match::WholeWord : Search::Match::Anywhere};
    // An empty search text does nothing, and no message is shown.
    if (query.isEmpty())
        return;
    CogDocument* document = target();
    if (!document) {
        context_.status.ShowError(Texts::ErrSearching);
        return;
    }
    CogTextEdit& text = document->text();
    const QString cogText = document->plainText();
    // "Next" starts at the selection, so a match that is selected is found again.
    const qsizetype from = radFirstInCog->isChecked() ? 0 : text.selectionStart();
    const qsizetype found = finder_.find(text, cogText, query, from, Search::Direction::Forward, this);
    // With no match (a negative result), nothing is replaced, moved or focused here.
    if (found < 0)
        return;

    const QString replacement = txtReplace->text();
    if (!replacement.isEmpty()) {
        if (radFirst->isChecked()) {
            // Replaces the current selection, then selects the inserted text: a match at 10
            // replaced by "abc" leaves 10 to 13 selected.
            text.replaceSelection(replacement);
            text.select(int(found), int(replacement.size()));
        } else {
            // All replaces the occurrences that Search::occurrences lists from found onward, in
            // the text as read before any edit, under the same match rule.
            replaceAll(text, Search::occurrences(cogText, query.text, found, query.match));
        }
    }
    // The window then moves the least it must to leave the selection's screen rectangle in view,
    // and the cog gets the focus back.
    WindowPlacement::keepClearOf(*this, text.selectionOnScreen());
    giveFocusTo(document);
}

void FindWindow::replaceAll(CogTextEdit& text, const QList<qsizetype>& starts)
{
    const QString search = txtFind->text();
    const QString replacement = txtReplace->text();

    // The span from the first occurrence to the end of the last is written anew in one edit, one
    // change and one step for Undo; the text between the occurrences, line breaks included, is
    // copied as it stands.
    QVector<qsizetype> bounds;
    // Two bounds per occurrence, start and end: starts 4 and 20 with a 3-character search give 4,
    // 7, 20, 23.
    bounds.reserve(starts.size() * 2);
    for (const qsizetype at : starts) {
        bounds.append(at);
        bounds.append(at + search.size());
    }
    // boxPositions turns those offsets into the editor's own positions, the terms boxBytes and
    // boxRange also use; an empty result leaves the text unchanged.
    const QVector<int> positions = text.boxPositions(bounds);
    if (positions.isEmpty())
        return;
    const QByteArray replacementBytes = text.boxBytes(replacement);
    const int from = positions.constFirst();
    const int to = positions.constLast();
    const QByteArrayView span = text.boxRange(from, to);
    QList<qsizetype> spanBounds;
    spanBounds.reserve(positions.size());
    for (const int position : positions)
        spanBounds.append(position - from);
    const QByteArray rebuilt = Search::spliced<QByteArray>(span, spanBounds, QByteArrayView(replacementBytes));
    text.beginChange();
    text.replaceRange(from, to, rebuilt);
    text.endChange();
    // The caret goes to the end of the rebuilt span: a 19-byte span with two 3-byte occurrences
    // replaced by 5 bytes each rebuilds to 23, so the caret lands at from + 23.
    const int end = from + int(rebuilt.size());
    text.placeCaret(end);
    context_.status.ShowStatus(Texts::replaced(starts.size(), search, replacement));
}

void FindWindow::cmdClose_Click()
{
    // The cog gets the focus before the window closes, so Close leaves the user in the cog.
    giveFocusTo(target());
    close();
}
