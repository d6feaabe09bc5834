#pragma once

#include <QString>
#include <functional>
#include <optional>

// The per-user settings store: string values by section and key, application "Mirlet2", kept in an
// INI file where QSettings puts it for the user. Nothing is cached: every read asks the file, so two
// running instances see each other's changes. A write either goes to the file at once and says
// whether it could (write, SaveMiscNow), or, where no failure is reported anyway (menu states,
// window placement, the recent list), goes a moment later together with every other such write
// (writeSoon, SaveMisc): one file write instead of one each, none of them in the way of a window's
// first paint. Reads in this process see such a value at once; it is written at the latest when the
// program ends. A write replaces the file whole or leaves it as it was: never a part of it.
class SettingsStore {
public:
    static const QString Application;
    static const QString MiscSection;

    // Points every store of this process at another folder (tests use a fresh temporary one).
    static void setLocation(const QString& folder);
    // The full path of the settings file.
    static QString fileName();

    // The value, or nothing when the store cannot be read. An absent key reads as "".
    std::optional<QString> read(const QString& section, const QString& key) const;
    // Writes at once (after what writeSoon left pending); false when the store cannot be written.
    bool write(const QString& section, const QString& key, const QString& value);
    // Writes a moment later, with the other writes of the moment.
    void writeSoon(const QString& section, const QString& key, const QString& value);
    // Writes what writeSoon left pending; false when the store cannot be written. Such a failure
    // is told on stderr and to the reporter, once until a write succeeds again.
    static bool flush();
    static void setFailureReporter(std::function<void(const QString&)> reporter);
    // Removes what writes of the store killed in any instance left beside it; nothing while
    // another instance is writing it.
    static void removeStaleTemporaries();
    static QString failedWriteMessage();

    QString GetMisc(const QString& key) const { return read(MiscSection, key).value_or(QString()); }
    void SaveMisc(const QString& key, const QString& value) { writeSoon(MiscSection, key, value); }
    bool SaveMiscNow(const QString& key, const QString& value) { return write(MiscSection, key, value); }
    QString get(const QString& section, const QString& key) const { return read(section, key).value_or(QString()); }
};

// Section "Session": the cogs open in the frame, kept current while it runs and written last when
// it closes, oldest active first, each file as it was opened and the caret's line (from 1).
namespace SessionKey {
inline const QString Section = QStringLiteral("Session");
inline const QString Count = QStringLiteral("Count");
inline QString file(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}
inline QString line(int index)
{
    return QStringLiteral("Line%1").arg(index + 1);
}
}
