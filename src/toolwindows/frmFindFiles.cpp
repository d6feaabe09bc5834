/*
 * Searches the files of a folder. cmdFind_Click starts a BackgroundSearch with a FolderSearch that
 * also carries the current text of each open cog that has a file. The search reports batches
 * through found, and showFound adds their hit rows above their skipped-file rows. On finished,
 * showFinished shows the summary and remembers the folder. found_ totals every batch. hitRows_
 * counts the hit rows at the top, and searched_ keeps the query openHit checks against. Each hit
 * row carries its file, start and length, and a double-click or Enter opens the cog there.
 */
#include "toolwindows/frmFindFiles.h"

#include "core/SettingsStore.h"
#include "core/Texts.h"
#include "editor/CogDocument.h"
#include "editor/CogTextEdit.h"
#include "services/Prompter.h"
#include "services/Status.h"
#include "services/Widgets.h"
#include "services/WindowPlacement.h"
#include "toolwindows/ToolHost.h"
#include "toolwindows/ToolHosts.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The key, under this window's section, for the last folder searched without a folder problem.
const QString LastFolderKey = QStringLiteral("Folder");
// Stored on the file column of hit rows only. Skipped rows carry no file, which is what openHit
// tests.
constexpr int FileRole = Qt::UserRole;
constexpr int StartRole = Qt::UserRole + 1;
constexpr int LengthRole = Qt::UserRole + 2;
enum Column { FileColumn, LineColumn, TextColumn };

// Unreadable is handled after the switch, so every kind of skip gets a reason.
QString reason(FolderSearch::Skip why)
{
    switch (why) {
    case FolderSearch::Skip::NotRegularFile: return Texts::FindFilesNotRegular;
    case FolderSearch::Skip::TooLarge: return Texts::FindFilesTooLarge;
    case FolderSearch::Skip::FolderUnreadable: return Texts::FindFilesFolderUnreadable;
    case FolderSearch::Skip::FolderSeenBefore: return Texts::FindFilesFolderSeenBefore;
    case FolderSearch::Skip::Unreadable: break;
    }
    return Texts::FindFilesUnreadable;
}

// Skipped folders are counted apart from skipped files in the summary.
bool isFolder(const FolderSearch::Skipped& skipped)
{
    return skipped.why == FolderSearch::Skip::FolderUnreadable || skipped.why == FolderSearch::Skip::FolderSeenBefore;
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
    cmdStop = button(QStringLiteral("cmdStop"), QStringLiteral("Stop"), this);
    cmdStop->setEnabled(false);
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
    fields->addLayout(options, 2, 1);
    fields->addWidget(cmdStop, 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lstResults, 1);
    layout->addWidget(lblSummary);
    setTabOrder(txtSearch, cmdFind);
    setTabOrder(cmdFind, cmdStop);
    setTabOrder(cmdStop, chkWholeWord);
    setTabOrder(chkWholeWord, chkSubfolders);
    setTabOrder(chkSubfolders, txtFolder);
    setTabOrder(txtFolder, cmdBrowse);
    setTabOrder(cmdBrowse, lstResults);
    setDefaultButton(cmdFind);
    resize(wide(9600), high(5400));

    // The target cog's folder when it has a file, else the last folder searched.
    txtFolder->setText(startFolder());
    if (CogDocument* cog = context_.hosts.targetCog()) {
        const QString selected = cog->text().selectedPlainText();
        // Only a one-line selection becomes the search text. A selection spanning lines is not a
        // usable query.
        if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')))
            txtSearch->setText(selected);
    }
    txtSearch->selectAll();
    // Focusing the window puts the caret in the search box.
    setFocusProxy(txtSearch);

    connect(cmdFind, &QPushButton::clicked, this, &frmFindFiles::cmdFind_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmFindFiles::cmdBrowse_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmFindFiles::cmdStop_Click);
    connect(&search_, &BackgroundSearch::found, this, &frmFindFiles::showFound);
    connect(&search_, &BackgroundSearch::finished, this, &frmFindFiles::showFinished);
    connect(lstResults, &QTreeWidget::itemDoubleClicked, this, &frmFindFiles::openHit);
    // Lets eventFilter take Enter before the window's default button does.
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
    // An empty answer leaves the folder as it was.
    const QString chosen = context_.prompter.chooseFolder(this, Texts::FindFilesFolderTitle, txtFolder->text());
    if (!chosen.isEmpty())
        txtFolder->setText(QDir::toNativeSeparators(chosen));
}

void frmFindFiles::cmdFind_Click()
{
    const Search::Query query{
        txtSearch->text(), chkWholeWord->isChecked() ? Search::Match::WholeWord : Search::Match::Anywhere};
    // An empty query changes nothing, and earlier results stay listed.
    if (query.isEmpty())
        return;
    // The running search is stopped before the list and totals are reset. Batches then add only to
    // the new search.
    search_.stop();
    lstResults->clear();
    found_ = FolderSearch::Result();
    hitRows_ = 0;
    searched_ = query;
    searchedFolder_ = txtFolder->text().trimmed();
    // When no search could start, Stop stays disabled and the reason goes to the status bar too.
    if (!search_.start(FolderSearch(searchedFolder_, query, chkSubfolders->isChecked(), openTexts()))) {
        lblSummary->setText(Texts::FindFilesNoThread);
        context_.status.ShowStatus(lblSummary->text());
        return;
    }
    cmdStop->setEnabled(true);
    lblSummary->setText(Texts::findFilesProgress(0, 0));
}

QHash<QString, QString> frmFindFiles::openTexts() const
{
    // Keyed by the cog's local file. With no main window the map is empty. Cogs without a file
    // have no path to match, so they are left out.
    QHash<QString, QString> texts;
    if (ToolHost* host = context_.hosts.current()) {
        const QList<CogDocument*> cogs = host->openCogs();
        for (const CogDocument* cog : cogs) {
            if (cog->HasOriginal())
                texts.insert(cog->LocalFile(), cog->plainText());
        }
    }
    return texts;
}

void frmFindFiles::cmdStop_Click()
{
    if (!search_.running())
        return;
    search_.stop();
    cmdStop->setEnabled(false);
    // Keeps what was found so far, adding how many files were done out of those found.
    lblSummary->setText(summary() + QLatin1Char(' ') + Texts::findFilesStopped(found_.filesDone, found_.filesFound));
}

void frmFindFiles::showFound(const FolderSearch::Result& batch)
{
    // A folder problem is reported once it arrives. Once found_ holds one, later batches add no
    // rows.
    switch (batch.folderProblem) {
    case FolderSearch::FolderProblem::Missing:
        lblSummary->setText(Texts::findFilesNoFolder(searchedFolder_));
        context_.status.ShowStatus(lblSummary->text());
        break;
    case FolderSearch::FolderProblem::Unreadable:
        lblSummary->setText(Texts::findFilesUnreadableFolder(searchedFolder_));
        context_.status.ShowStatus(lblSummary->text());
        break;
    case FolderSearch::FolderProblem::None: break;
    }
    found_.add(batch);
    if (found_.folderProblem != FolderSearch::FolderProblem::None)
        return;

    QList<QTreeWidgetItem*> rows;
    rows.reserve(batch.hits.size());
    // Starts from the last hit row of earlier batches, so a line split across two batches still
    // gets one row.
    QTreeWidgetItem* previous = hitRows_ > 0 ? lstResults->topLevelItem(hitRows_ - 1) : nullptr;
    for (const FolderSearch::Hit& hit : batch.hits) {
        // One row per line: a double-click selects the line's first match.
        if (previous && previous->data(FileColumn, FileRole).toString() == hit.file
            && previous->text(LineColumn) == QString::number(hit.line))
            continue;
        auto* row = new QTreeWidgetItem({QDir::toNativeSeparators(hit.shown), QString::number(hit.line), hit.lineText});
        row->setData(FileColumn, FileRole, hit.file);
        row->setData(FileColumn, StartRole, hit.start);
        row->setData(FileColumn, LengthRole, hit.length);
        row->setTextAlignment(LineColumn, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
        previous = row;
    }
    const bool firstRows = hitRows_ == 0 && !rows.isEmpty();
    // Hit rows go in at hitRows_, above the skipped rows that addTopLevelItems appends at the end.
    lstResults->insertTopLevelItems(hitRows_, rows);
    hitRows_ += int(rows.size());
    rows.clear();
    for (const FolderSearch::Skipped& skipped : batch.skipped) {
        auto* row = new QTreeWidgetItem({QDir::toNativeSeparators(skipped.shown), QString(), reason(skipped.why)});
        row->setForeground(TextColumn, palette().brush(QPalette::PlaceholderText));
        rows.append(row);
    }
    lstResults->addTopLevelItems(rows);
    // The file column is sized when the first hits appear, and again at the end.
    if (firstRows)
        lstResults->resizeColumnToContents(FileColumn);
    // Once the search has finished, showFinished sets the label instead.
    if (search_.running())
        lblSummary->setText(Texts::findFilesProgress(found_.filesDone, found_.filesFound));
}

void frmFindFiles::showFinished()
{
    cmdStop->setEnabled(false);
    // A missing or unreadable folder keeps its message, and that folder is not remembered.
    if (found_.folderProblem != FolderSearch::FolderProblem::None)
        return;
    settings().writeSoon(objectName(), LastFolderKey, searchedFolder_);
    lstResults->resizeColumnToContents(FileColumn);
    lblSummary->setText(summary());
    // In the main window too, where it replaces what an earlier search said (a missing folder).
    context_.status.ShowStatus(lblSummary->text());
}

QString frmFindFiles::summary() const
{
    // Skipped folders are counted apart; the rest of the skipped entries are files. The last
    // number is the count of hits kept when the results were cut short, else -1.
    const qsizetype folders = std::count_if(found_.skipped.cbegin(), found_.skipped.cend(), isFolder);
    return Texts::findFilesSummary(found_.matches, found_.filesMatched, found_.filesSearched,
        found_.skipped.size() - folders, folders, found_.truncated() ? found_.hits.size() : -1);
}

bool frmFindFiles::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the list opens the row; it never reaches the window's default button to search again.
    if (watched == lstResults && event->type() == QEvent::KeyPress) {
        // Return and Enter open the current row and are consumed; other keys go on as usual.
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
    // Skipped rows carry no file and open nothing.
    const QString file = item->data(FileColumn, FileRole).toString();
    if (file.isEmpty())
        return;
    ToolHost* host = context_.hosts.current();
    CogDocument* cog = host ? host->openCogAt(file, item->data(FileColumn, StartRole).toLongLong(),
                           item->data(FileColumn, LengthRole).toLongLong())
                            : nullptr;
    // A file that could not be opened has already been explained by openCogAt.
    if (!cog)
        return;
    // A cog window just opened is laid out on the next turn of the event loop.
    QTimer::singleShot(0, this, [this, box = QPointer<CogTextEdit>(&cog->text())] {
        if (box)
            WindowPlacement::keepClearOf(*this, box->selectionOnScreen());
    });
    // The cog may have been edited since the search: say so rather than select something else.
    const QString selected = cog->text().selectedPlainText();
    // Compared without regard to case. Example: searching "Move" with "move" selected is taken as
    // found, so no status message appears.
    if (Search::lowered(selected) != Search::lowered(searched_.text))
        context_.status.ShowStatus(Texts::findFilesMoved(file));
}
