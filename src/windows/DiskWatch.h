#pragma once

#include "core/DiskCopy.h"
#include "core/FileWatch.h"

#include <QHash>
#include <QObject>
#include <QScopedValueRollback>
#include <QString>

#include <optional>

class CogDocument;
class CogRecovery;
class Prompter;
class QWidget;
class Status;

// Watches the files of a main window's open cogs for changes by other programs and acts on each:
// a changed file replaces an unchanged cog (the caret keeping its line), for a modified cog the
// user chooses, a file gone makes its cog modified (and its text is kept for recovery at once).
// The program's own writes are no change: a save remembers what it wrote, and what is heard of a
// file while the program writes it is ignored.
class DiskWatch : public QObject {
    Q_OBJECT
public:
    // Questions are modal to dialogParent; a file is looked at once its notifications settled for
    // settleMs.
    DiskWatch(QWidget& dialogParent, Prompter& prompter, Status& status, CogRecovery& recovery,
        int settleMs = FileWatch::SettleMs);
    ~DiskWatch() override;

    // Watches the file the document's disk copy names (none when it names none); call after each
    // change of the disk copy.
    void watch(CogDocument& document);
    // Compares the cog's file with what the cog knows and acts on a change; true when the cog's
    // text was replaced by the file's.
    bool check(CogDocument& document);

    // While it lives, the program writes the file itself: what is heard of it meanwhile is ignored.
    class OwnWrite {
    public:
        OwnWrite(DiskWatch& watch, const QString& file)
            : writing_(watch.writingFile_, file)
        {
        }

    private:
        QScopedValueRollback<QString> writing_;
    };

signals:
    // The cogs of a file another program touched were looked at, and what was found acted on.
    void looked(const QString& path);

private:
    void fileChanged(const QString& path);
    bool reload(CogDocument& document, const DiskCopy::Look& found);
    // The cog's text is kept against its file: it becomes modified and its recovery copy is written.
    void keepOnlyCopy(CogDocument& document);
    // The bytes of a changed file too large to read without asking; nothing when refused or not read,
    // with the reason told.
    std::optional<QByteArray> readLarge(const QString& file, qint64 size);

    QWidget& dialogParent_;
    Prompter& prompter_;
    Status& status_;
    CogRecovery& recovery_;
    FileWatch files_;
    // The file each open cog watches.
    QHash<CogDocument*, QString> watched_;
    // The file the program is writing itself.
    QString writingFile_;
    // A question about a change is open: notifications meanwhile wait for the answer.
    bool checking_ = false;
};
