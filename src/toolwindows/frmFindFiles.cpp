#include "toolwindows/frmFindFiles.h"

#include "core/SettingsStore.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
#include "services/Status.h"
#include "services/Widgets.h"
#include "toolwindows/ToolHost.h"
#include "toolwindows/ToolHosts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString LastFolderKey = QStringLiteral("Folder");
constexpr int FileRole = Qt::UserRole;
constexpr int StartRole = Qt::UserRole + 1;
constexpr int LengthRole = Qt::UserRole + 2;
enum Column { FileColumn, LineColumn, TextColumn };

QString reason(FolderSearch::Skip why)
{
    switch (why) {
    case FolderSearch::Skip::NotRegularFile: return Texts::FindFilesNotRegular;
    case FolderSearch::Skip::TooLarge: return Texts::FindFilesTooLarge;
    case FolderSearch::Skip::Unreadable: break;
    }
    return Texts::FindFilesUnreadable;
}

}

frmFindFiles::frmFindFiles(const ToolContext& context, QWidget* owner)
    : ToolWindow(QStringLiteral("frmFindFiles"), context.settings, owner)
    , context_(context)
{
    setWindowTitle(Texts::FindFilesTitle);
    lblFolder = label(QStringLiteral("lblFolder"), QStringLiteral("Folder:"), this);
    txtFolder = inputBox(QStringLiteral("txtFolder"), this);
    cmdBrowse = button(QStringLiteral("cmdBrowse"), QStringLiteral("Browse..."), this);
    lblSearch = label(QStringLiteral("lblSearch"), QStringLiteral("Search for:"), this);
    txtSearch = inputBox(QStringLiteral("txtSearch"), this);
    cmdFind = button(QStringLiteral("cmdFind"), QStringLiteral("Find"), this);
    chkWholeWord = checkBox(QStringLiteral("chkWholeWord"), QStringLiteral("Whole word"), this);
    chkSubfolders = checkBox(QStringLiteral("chkSubfolders"), QStringLiteral("Subfolders"), this);
    lstResults = named(new QTreeWidget(this), QStringLiteral("lstResults"));
    lstResults->setHeaderLabels({Texts::FindFilesFileHeader, Texts::FindFilesLineHeader, Texts::FindFilesTextHeader});
    lstResults->setRootIsDecorated(false);
    lstResults->setUniformRowHeights(true);
    lstResults->setAllColumnsShowFocus(true);
    lstResults->header()->setSectionResizeMode(LineColumn, QHeaderView::ResizeToContents);
    lblSummary = label(QStringLiteral("lblSummary"), QString(), this);
    lblSummary->setTextFormat(Qt::PlainText);

    auto* fields = new QGridLayout;
    fields->addWidget(lblFolder, 0, 0);
    fields->addWidget(txtFolder, 0, 1);
    fields->addWidget(cmdBrowse, 0, 2);
    fields->addWidget(lblSearch, 1, 0);
    fields->addWidget(txtSearch, 1, 1);
    fields->addWidget(cmdFind, 1, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(chkWholeWord);
    options->addWidget(chkSubfolders);
    options->addStretch();
    fields->addLayout(options, 2, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lstResults, 1);
    layout->addWidget(lblSummary);
    setTabOrder(txtSearch, cmdFind);
    setTabOrder(cmdFind, chkWholeWord);
    setTabOrder(chkWholeWord, chkSubfolders);
    setTabOrder(chkSubfolders, txtFolder);
    setTabOrder(txtFolder, cmdBrowse);
    setTabOrder(cmdBrowse, lstResults);
    setDefaultButton(cmdFind);
    resize(wide(9600), high(5400));

    txtFolder->setText(startFolder());
    if (CogDocument* cog = context_.hosts.targetCog()) {
        const QString selected = cog->text().selectedPlainText();
        if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')))
            txtSearch->setText(selected);
    }
    txtSearch->selectAll();
    setFocusProxy(txtSearch);

    connect(cmdFind, &QPushButton::clicked, this, &frmFindFiles::cmdFind_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmFindFiles::cmdBrowse_Click);
    connect(lstResults, &QTreeWidget::itemDoubleClicked, this, &frmFindFiles::openHit);
    lstResults->installEventFilter(this);
    restorePlacement();
}

QString frmFindFiles::startFolder() const
{
    if (CogDocument* cog = context_.hosts.targetCog(); cog && cog->HasOriginal())
        return QDir::toNativeSeparators(QFileInfo(cog->LocalFile()).absolutePath());
    return settings().get(objectName(), LastFolderKey);
}

void frmFindFiles::cmdBrowse_Click()
{
    const QString chosen = context_.prompter.chooseFolder(this, Texts::FindFilesFolderTitle, txtFolder->text());
    if (!chosen.isEmpty())
        txtFolder->setText(QDir::toNativeSeparators(chosen));
}

void frmFindFiles::cmdFind_Click()
{
    const Search::Query query{
        txtSearch->text(), chkWholeWord->isChecked() ? Search::Match::WholeWord : Search::Match::Anywhere};
    if (query.isEmpty())
        return;
    const QString folder = txtFolder->text().trimmed();
    FolderSearch::Result result;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = FolderSearch(folder, query, chkSubfolders->isChecked()).run();
        QApplication::restoreOverrideCursor();
    }
    searched_ = query;
    if (result.folderProblem == FolderSearch::FolderProblem::None)
        settings().writeSoon(objectName(), LastFolderKey, folder);
    showResult(result);
}

void frmFindFiles::showResult(const FolderSearch::Result& result)
{
    lstResults->clear();
    const QString folder = txtFolder->text().trimmed();
    switch (result.folderProblem) {
    case FolderSearch::FolderProblem::Missing:
        lblSummary->setText(Texts::findFilesNoFolder(folder));
        context_.status.ShowStatus(lblSummary->text());
        return;
    case FolderSearch::FolderProblem::Unreadable:
        lblSummary->setText(Texts::findFilesUnreadableFolder(folder));
        context_.status.ShowStatus(lblSummary->text());
        return;
    case FolderSearch::FolderProblem::None: break;
    }
    const QDir base(folder);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(result.hits.size() + result.skipped.size());
    for (const FolderSearch::Hit& hit : result.hits) {
        // One row per line: a double-click selects the line's first match.
        if (!rows.isEmpty() && rows.last()->data(FileColumn, FileRole).toString() == hit.file
            && rows.last()->text(LineColumn) == QString::number(hit.line))
            continue;
        auto* row = new QTreeWidgetItem(
            {QDir::toNativeSeparators(base.relativeFilePath(hit.file)), QString::number(hit.line), hit.lineText});
        row->setData(FileColumn, FileRole, hit.file);
        row->setData(FileColumn, StartRole, hit.start);
        row->setData(FileColumn, LengthRole, hit.length);
        row->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    for (const FolderSearch::Skipped& skipped : result.skipped) {
        auto* row = new QTreeWidgetItem(
            {QDir::toNativeSeparators(base.relativeFilePath(skipped.file)), QString(), reason(skipped.why)});
        row->setForeground(TextColumn, palette().brush(QPalette::PlaceholderText));
        rows.append(row);
    }
    lstResults->addTopLevelItems(rows);
    lstResults->resizeColumnToContents(FileColumn);
    lblSummary->setText(Texts::findFilesSummary(result.matches, result.filesMatched, result.filesSearched,
        result.skipped.size(), result.truncated() ? result.hits.size() : -1));
}

void frmFindFiles::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

bool frmFindFiles::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the list opens the row; it never reaches the window's default button to search again.
    if (watched == lstResults && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openHit(lstResults->currentItem());
            return true;
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

void frmFindFiles::openHit(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString file = item->data(FileColumn, FileRole).toString();
    if (file.isEmpty())
        return;
    ToolHost* host = context_.hosts.current();
    CogDocument* cog = host ? host->openCogAt(file, item->data(FileColumn, StartRole).toLongLong(),
                           item->data(FileColumn, LengthRole).toLongLong())
                            : nullptr;
    if (!cog)
        return;
    // The cog may have been edited since the search: say so rather than select something else.
    const QString selected = cog->text().selectedPlainText();
    if (Search::lowered(selected) != Search::lowered(searched_.text))
        context_.status.ShowStatus(Texts::findFilesMoved(file));
}
