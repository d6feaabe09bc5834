#include "app/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTimer>

const QString SettingsStore::Application = QStringLiteral("Mirlet2");
const QString SettingsStore::MiscSection = QStringLiteral("Misc");

namespace {

// The organisation name alone gives one file, <config folder>/Mirlet2.ini.
struct Store : QSettings {
    Store() : QSettings(QSettings::IniFormat, QSettings::UserScope, SettingsStore::Application) {}
};

QString keyPath(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// The writes waiting for the program to be idle, shared by every store of the process, in the
// order they were made (a later write of a key replaces the earlier one).
struct Pending {
    QList<std::pair<QString, QString>> values;  // key path, value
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

Pending& pending()
{
    static Pending writes;
    return writes;
}

// Writes the values into the store as one change; false, with nothing changed, when it cannot.
bool writeAll(const QList<std::pair<QString, QString>>& values)
{
    Store store;
    QList<std::pair<QString, QVariant>> before;
    for (const auto& [path, value] : values) {
        // Rewriting the file for a value it already holds would only cost time (and a lock).
        if (store.status() == QSettings::NoError && store.contains(path) && store.value(path) == value)
            continue;
        before.append({path, store.value(path)});
        store.setValue(path, value);
    }
    if (before.isEmpty())
        return true;
    store.sync();
    // A FormatError only says the old file was partly unreadable: the new values were written.
    if (store.status() != QSettings::AccessError)
        return true;
    // The store keeps a change it could not write, shows it to every later read and writes it
    // with the next write that succeeds: take it back, so a failed write changes nothing.
    for (auto it = before.crbegin(); it != before.crend(); ++it) {
        if (it->second.isValid())
            store.setValue(it->first, it->second);
        else
            store.remove(it->first);
    }
    return false;
}

// Soon enough for another instance to see the change at once for all a person can tell, and late
// enough to keep the file writes of a start out of the way of its first paint.
constexpr int WriteBehindMs = 100;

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

QString SettingsStore::fileName()
{
    Store store;
    return store.fileName();
}

std::optional<QString> SettingsStore::read(const QString& section, const QString& key) const
{
    if (const QString* waiting = pending().find(keyPath(section, key)))
        return *waiting;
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
    return writeAll(values);
}
