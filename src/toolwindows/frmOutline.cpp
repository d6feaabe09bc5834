#include "toolwindows/frmOutline.h"

#include "core/CogText.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/WindowPlacement.h"
#include "toolwindows/ToolHosts.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum Column { LineColumn, TypeColumn, NameColumn };

QString typeWord(const coglang::OutlineItem& item)
{
    switch (item.kind) {
    case coglang::OutlineItem::Kind::MessageHandler: return Texts::OutlineMessageHandler;
    case coglang::OutlineItem::Kind::Label: return Texts::OutlineLabel;
    case coglang::OutlineItem::Kind::Symbol: break;
    }
    return item.type;
}

// Runs on a worker thread, on a copy of the box's bytes.
QVector<coglang::OutlineItem> outlineOf(const QByteArray& boxText)
{
    const QString text = withNewlines(boxText);
    return coglang::CogOutline(text).items(text);
}

}

frmOutline::frmOutline(const ToolContext& context, QWidget* owner)
    : ToolWindow(QStringLiteral("frmOutline"), context.settings, owner)
    , lstOutline(new QTreeWidget(this))
    , lblOutline(new QLabel(this))
    , context_(context)
{
    setWindowTitle(Texts::OutlineTitle);
    lstOutline->setObjectName(QStringLiteral("lstOutline"));
    lstOutline->setHeaderLabels({Texts::OutlineLineHeader, Texts::OutlineTypeHeader, Texts::OutlineNameHeader});
    lstOutline->setRootIsDecorated(false);
    lstOutline->setUniformRowHeights(true);
    lstOutline->setAllColumnsShowFocus(true);
    lblOutline->setObjectName(QStringLiteral("lblOutline"));
    lblOutline->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lstOutline, 1);
    layout->addWidget(lblOutline);
    resize(320, 420);

    editPause_.setSingleShot(true);
    editPause_.setInterval(EditPause);
    connect(&editPause_, &QTimer::timeout, this, &frmOutline::readCog);
    connect(lstOutline, &QTreeWidget::itemClicked, this, &frmOutline::goTo);
    connect(lstOutline, &QTreeWidget::itemActivated, this, &frmOutline::goTo);
    // Asked once the change is complete: a cog window that closes is still counted while it goes.
    connect(&context_.hosts, &ToolHosts::targetCogChanged, this, &frmOutline::followTarget, Qt::QueuedConnection);
    followTarget();
    restorePlacement();
}

bool frmOutline::isCurrent() const
{
    return shownReading_ == readings_ && !editPause_.isActive();
}

void frmOutline::followTarget()
{
    CogDocument* target = context_.hosts.targetCog();
    if (target != shown_ || !target)
        listCog(target);
}

void frmOutline::listCog(CogDocument* cog)
{
    for (const QMetaObject::Connection& connection : shownConnections_)
        disconnect(connection);
    shownConnections_.clear();
    editPause_.stop();
    shown_ = cog;
    ++readings_; // a reading of the cog shown before is of no use any more
    shownReading_ = readings_;
    lstOutline->clear();
    listed_.clear();
    updateTitle();
    if (!cog) {
        showWord(Texts::OutlineNoCog);
        return;
    }
    shownConnections_ = {
        connect(&cog->text(), &CogTextEdit::edited, &editPause_, qOverload<>(&QTimer::start)),
        connect(cog, &CogDocument::savedStateChanged, this, &frmOutline::updateTitle),
        connect(cog, &QObject::destroyed, this, &frmOutline::followTarget, Qt::QueuedConnection),
    };
    readCog();
}

void frmOutline::readCog()
{
    if (!shown_)
        return;
    const int reading = ++readings_;
    if (lstOutline->topLevelItemCount() == 0)
        showWord(Texts::OutlineReading);
    QPointer<frmOutline> self(this);
    QThreadPool::globalInstance()->start([self, reading, bytes = shown_->text().boxText().toByteArray()] {
        QVector<coglang::OutlineItem> items = outlineOf(bytes);
        QMetaObject::invokeMethod(
            qApp,
            [self, reading, items = std::move(items)] {
                if (self)
                    self->showItems(reading, items);
            },
            Qt::QueuedConnection);
    });
}

void frmOutline::showItems(int reading, const QVector<coglang::OutlineItem>& items)
{
    if (reading != readings_)
        return;
    shownReading_ = reading;
    // Typing within a line moves the names but changes no row: the rows stay (a large cog has tens
    // of thousands), only the places they lead to are new.
    const bool sameRows = std::equal(items.begin(), items.end(), listed_.begin(), listed_.end(),
        [](const coglang::OutlineItem& a, const coglang::OutlineItem& b) {
            return a.kind == b.kind && a.line == b.line && a.name == b.name && a.type == b.type;
        });
    listed_ = items;
    const bool highlighted = lstOutline->currentItem() != nullptr;
    if (sameRows && !items.isEmpty() && lstOutline->topLevelItemCount() == items.size()) {
        if (highlighted)
            highlightCaretRow();
        return;
    }
    // The list is made anew; the scrolling the user had stays, and a highlight goes to the row of
    // the place the caret is in (rows above it may have come or gone).
    const int scrolled = lstOutline->verticalScrollBar()->value();
    lstOutline->setUpdatesEnabled(false);
    lstOutline->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(items.size());
    for (const coglang::OutlineItem& item : items) {
        auto* row = new QTreeWidgetItem({QString::number(item.line), typeWord(item), item.name});
        row->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    lstOutline->addTopLevelItems(rows);
    fitColumns();
    if (highlighted)
        highlightCaretRow();
    lstOutline->verticalScrollBar()->setValue(scrolled);
    lstOutline->setUpdatesEnabled(true);
    if (rows.isEmpty())
        showWord(Texts::OutlineEmpty);
    else
        lblOutline->hide();
}

void frmOutline::fitColumns()
{
    // Measured on the widest rows rather than on the rows the view looks at (those in view and a
    // thousand around them), so that a number or a type further down is not cut: the last row has
    // the largest line number, and each type word is measured on one of its rows.
    QHash<QString, int> rowOfType;
    for (int row = 0; row < listed_.size(); ++row)
        rowOfType.insert(typeWord(listed_.at(row)), row);
    const auto widthOf = [this](int row, int column) {
        return lstOutline->sizeHintForIndex(lstOutline->model()->index(row, column)).width();
    };
    QHeaderView& header = *lstOutline->header();
    int lineWidth = header.sectionSizeHint(LineColumn);
    if (!listed_.isEmpty())
        lineWidth = qMax(lineWidth, widthOf(int(listed_.size()) - 1, LineColumn));
    int typeWidth = header.sectionSizeHint(TypeColumn);
    for (const int row : std::as_const(rowOfType))
        typeWidth = qMax(typeWidth, widthOf(row, TypeColumn));
    header.resizeSection(LineColumn, lineWidth);
    header.resizeSection(TypeColumn, typeWidth);
}

void frmOutline::highlightCaretRow()
{
    if (!shown_ || listed_.isEmpty())
        return;
    // The last row at or above the caret's line: the handler, label or declaration it is in.
    const int caretLine = shown_->text().caretLine() + 1;
    const auto after = std::upper_bound(listed_.cbegin(), listed_.cend(), caretLine,
        [](int line, const coglang::OutlineItem& item) { return line < item.line; });
    const int row = qMax(0, int(after - listed_.cbegin()) - 1);
    lstOutline->setCurrentItem(lstOutline->topLevelItem(row));
}

void frmOutline::showWord(const QString& word)
{
    lblOutline->setText(word);
    lblOutline->show();
}

void frmOutline::updateTitle()
{
    // A cog never saved has no file of its own yet (the frame keeps a name in store for it).
    const QString file = shown_ && shown_->HasOriginal() ? shown_->LocalFile() : QString();
    setWindowTitle(file.isEmpty() ? Texts::OutlineTitle : Texts::outlineTitle(QFileInfo(file).fileName()));
}

void frmOutline::goTo(QTreeWidgetItem* item)
{
    const int row = lstOutline->indexOfTopLevelItem(item);
    if (!shown_ || row < 0 || row >= listed_.size())
        return;
    CogTextEdit& box = shown_->text();
    // A handler's body shows below its name.
    box.selectNearTop(listed_.at(row).offset, 0);
    WindowPlacement::keepClearOf(*this, box.selectionOnScreen());
    box.window()->activateWindow();
    box.setFocus();
}
