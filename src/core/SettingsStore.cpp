#include "core/SettingsStore.h"

#include "core/FileReplace.h"
#include "core/Texts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>

const QString SettingsStore::Application = QStringLiteral("Mirlet2");
const QString SettingsStore::MiscSection = QStringLiteral("Misc");

namespace {

// The organisation name alone gives one file, <config folder>/Mirlet2.ini.
struct Store : QSettings {
    Store()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, SettingsStore::Application)
    {
    }
};

QString keyPath(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// The writes waiting for the program to be idle, shared by every store of the process, in the
// order they were made (a later write of a key replaces the earlier one).
struct Pending {
    QList<std::pair<QString, QString>> values; // key path, value
    bool scheduled = false;

    const QString* find(const QString& path) const
    {
        for (auto it = values.crbegin(); it != values.crend(); ++it) {
            if (it->first == path)
                return &it->second;
        }
        return nullptr;
    }
};

// Whether the failure of a write nobody waits for was told since the last write that succeeded.
bool failureTold = false;

std::function<void(const QString&)>& failureReporter()
{
    static std::function<void(const QString&)> reporter;
    return reporter;
}

Pending& pending()
{
    static Pending writes;
    return writes;
}

// A name in the store's folder that no settings object of this process has seen, so that reading
// it back reads the disk and not a cached copy. Such drafts are only made under the store's lock,
// so whoever holds the lock knows that every one it finds was left by a write that was killed.
QString freshName(const QString& folder)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1/.Mirlet2-%2-%3.ini")
        .arg(folder)
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetch_add(1) + QRandomGenerator::global()->bounded(1 << 20));
}

bool isDraftName(const QString& name)
{
    static const QRegularExpression draft(QStringLiteral("^\\.Mirlet2-[0-9]+-[0-9]+\\.ini"));
    return draft.match(name).hasMatch();
}

// A settings file is kilobytes. One far larger (a file put at its name by mistake) is neither read
// nor rewritten: the settings object would take it whole into memory, and could end the program.
constexpr qint64 MaxStoreBytes = 16 * 1024 * 1024;

bool storeTooLarge()
{
    const QFileInfo file(SettingsStore::fileName());
    if (!file.isFile() || file.size() <= MaxStoreBytes)
        return false;
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "mirlet: %s\n", qPrintable(Texts::settingsTooLarge(file.absoluteFilePath())));
        if (failureReporter())
            failureReporter()(Texts::settingsTooLarge(file.absoluteFilePath()));
    }
    return true;
}

// The same lock the settings object takes, so two instances never write at once.
QString lockFileOf(const QString& target)
{
    return target + QStringLiteral(".lock");
}

// Another instance holds the lock only for the moment of one write, but one that writes again and
// again would always be back in it before a wait that doubles each time looks again; looking every
// few milliseconds finds the lock free between two of its writes. A lock whose holder died or hangs
// is taken over once stale, so only a store that stays busy all this time is given up on.
constexpr int LockWaitMs = 60 * 1000;

bool takeLock(QLockFile& lock)
{
    const QDeadlineTimer deadline(LockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(2 + QRandomGenerator::global()->bounded(8));
    }
    return true;
}

// Writes the values into the store as one change, or not at all. The settings object writes its
// file through a save file that, on a full disk, can replace the file with an empty one and say
// nothing; so the change is made on a copy, the copy is read back from the disk and checked, and
// only a copy that holds every old key and every new value replaces the store.
bool writeAll(const QList<std::pair<QString, QString>>& values)
{
    if (storeTooLarge())
        return false;
    Store store;
    QList<std::pair<QString, QString>> changes;
    for (const auto& [path, value] : values) {
        // Rewriting the file for a value it already holds would only cost time (and a lock).
        if (store.status() == QSettings::NoError && store.contains(path) && store.value(path) == value)
            continue;
        changes.append({path, value});
    }
    if (changes.isEmpty())
        return true;

    const QString target = store.fileName();
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    QLockFile lock(lockFileOf(target));
    if (!takeLock(lock))
        return false;

    const QString draft = freshName(folder);
    const QString checked = freshName(folder);
    auto fail = [&] {
        QFile::remove(draft);
        QFile::remove(checked);
        return false;
    };
    QFile current(target);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            return fail();
        const QByteArray bytes = current.readAll();
        QFile copy(draft);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
            return fail();
        copy.close();
        if (copy.error() != QFileDevice::NoError)
            return fail();
    }
    // Every key of the kind the program writes must come back from the disk with its value; a key
    // of stray bytes in a spoilt file may come back under another name and is not looked for.
    static const QRegularExpression ownKind(QStringLiteral("^[A-Za-z0-9_ ./-]+$"));
    QList<std::pair<QString, QVariant>> expected;
    {
        QSettings edit(draft, QSettings::IniFormat);
        for (const auto& [path, value] : changes)
            edit.setValue(path, value);
        edit.sync();
        if (edit.status() == QSettings::AccessError)
            return fail();
        const QStringList keys = edit.allKeys();
        for (const QString& key : keys) {
            if (ownKind.match(key).hasMatch())
                expected.append({key, edit.value(key)});
        }
    }
    if (!QFile::rename(draft, checked))
        return fail();
    {
        const QSettings written(checked, QSettings::IniFormat);
        if (written.status() != QSettings::NoError)
            return fail();
        for (const auto& [key, value] : std::as_const(expected)) {
            if (written.value(key) != value)
                return fail();
        }
    }
    // The store keeps its mode and the rest, stays a link when it is one, and is not replaced when
    // the user may not write it.
    QFile verified(checked);
    if (!verified.open(QIODevice::ReadOnly))
        return fail();
    const QByteArray bytes = verified.readAll();
    verified.close();
    if (verified.error() != QFileDevice::NoError || !FileReplace::write(target, bytes))
        return fail();
    QFile::remove(checked);
    failureTold = false;
    return true;
}

// As soon as the program is back in its event loop: the changes of one command go in one write, the
// writes of a start happen while the window manager maps the window, and the program is done with
// its start a tenth of a second sooner than with a later write.
constexpr int WriteBehindMs = 0;

void flushWhenIdle()
{
    Pending& writes = pending();
    if (writes.scheduled)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        SettingsStore::flush();
        return;
    }
    writes.scheduled = true;
    static const bool flushedAtExit = (qAddPostRoutine([] { SettingsStore::flush(); }), true);
    Q_UNUSED(flushedAtExit);
    QTimer::singleShot(WriteBehindMs, application, [] { SettingsStore::flush(); });
}

}

void SettingsStore::setLocation(const QString& folder)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

void SettingsStore::removeStaleTemporaries()
{
    const QString target = fileName();
    // A write under way keeps its drafts: they are only looked at while no write can be.
    QLockFile lock(lockFileOf(target));
    if (!lock.tryLock(0))
        return;
    const QDir folder = QFileInfo(target).absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (isDraftName(name))
            QFile::remove(folder.filePath(name));
    }
    FileReplace::removeStaleTemporariesBeside(target);
}

QString SettingsStore::fileName()
{
    Store store;
    return store.fileName();
}

std::optional<QString> SettingsStore::read(const QString& section, const QString& key) const
{
    if (const QString* waiting = pending().find(keyPath(section, key)))
        return *waiting;
    if (storeTooLarge())
        return std::nullopt;
    Store store;
    // A write that failed earlier in the run (a full disk) is retried by every later store and
    // reported as an access error too, though the file still reads.
    if (store.status() == QSettings::AccessError && !QFileInfo(store.fileName()).isFile())
        return std::nullopt;
    const QVariant value = store.value(keyPath(section, key));
    // A value written by hand with unquoted commas comes back as a list; take it as the text it was.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value)
{
    flush();
    return writeAll({{keyPath(section, key), value}});
}

void SettingsStore::writeSoon(const QString& section, const QString& key, const QString& value)
{
    pending().values.append({keyPath(section, key), value});
    flushWhenIdle();
}

bool SettingsStore::flush()
{
    Pending& writes = pending();
    writes.scheduled = false;
    if (writes.values.isEmpty())
        return true;
    const QList<std::pair<QString, QString>> values = std::exchange(writes.values, {});
    const bool written = writeAll(values);
    // Nobody waits for these writes, so a failure is told here: once until a write succeeds again.
    if (!written && !failureTold) {
        failureTold = true;
        const QString message = failedWriteMessage();
        std::fprintf(stderr, "mirlet: %s\n", qPrintable(message));
        if (failureReporter())
            failureReporter()(message);
    }
    return written;
}

void SettingsStore::setFailureReporter(std::function<void(const QString&)> reporter)
{
    failureReporter() = std::move(reporter);
}

QString SettingsStore::failedWriteMessage()
{
    return QStringLiteral("The settings could not be written to %1; it keeps the settings it had.").arg(fileName());
}
