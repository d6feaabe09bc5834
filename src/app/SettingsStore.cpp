#include "app/SettingsStore.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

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
    Store store;
    const QString path = keyPath(section, key);
    // Rewriting the file for a value it already holds would only cost time (and a lock).
    if (store.status() == QSettings::NoError && store.contains(path) && store.value(path) == value)
        return true;
    const QVariant before = store.value(path);
    store.setValue(path, value);
    store.sync();
    // A FormatError only says the old file was partly unreadable: the new value was written.
    if (store.status() != QSettings::AccessError)
        return true;
    // The store keeps a change it could not write, shows it to every later read and writes it
    // with the next write that succeeds: take it back, so a failed write changes nothing.
    if (before.isValid())
        store.setValue(path, before);
    else
        store.remove(path);
    return false;
}
