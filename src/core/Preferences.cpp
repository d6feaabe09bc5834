/*
 * Implements the Pref readers and writers and Preferences' access to the store. Each read goes
 * straight to the SettingsStore. write compares the stored word before the write with the new one
 * to decide whether changed fires. The session lives in section "Session" as a count and numbered
 * file and line keys, each line stored 1-based and read back 0-based.
 */
#include "core/Preferences.h"

#include "core/StoredNumber.h"

#include <type_traits>

namespace Pref {

bool YesNo::read(const QString& stored) const
{
    // With UnlessNo, any word but the no word is true: with OneZero an empty word reads true, with
    // ChosenOrAbsent, whose no word is empty, it reads false.
    if (reading == OnlyWhenYes)
        return stored == QLatin1String(words.yes);
    return stored != QLatin1String(words.no);
}

QString YesNo::stored(bool on) const
{
    return QLatin1String(on ? words.yes : words.no);
}

template <typename Type>
Type Number<Type>::read(const QString& stored) const
{
    if (stored.isEmpty())
        return absent;
    // An int goes through readWhole, a double through read, chosen at compile time.
    if constexpr (std::is_same_v<Type, int>)
        return StoredNumber::readWhole(stored);
    else
        return StoredNumber::read(stored);
}

template <typename Type>
QString Number<Type>::stored(Type value) const
{
    return QString::number(value);
}

// The member bodies live in this file, so only these two types are instantiated for other files to
// use.
template struct Number<int>;
template struct Number<double>;

std::optional<Rgb> Colour::read(const QString& stored) const
{
    const auto value = StoredNumber::colour(stored);
    if (!value)
        return std::nullopt;
    return Rgb::fromStored(*value);
}

QString Colour::stored(Rgb colour) const
{
    return QString::number(colour.stored());
}

}

Preferences::Preferences(SettingsStore& store, QObject* parent)
    : QObject(parent)
    , store_(store)
{
}

bool Preferences::readable() const
{
    // Readability is judged by one key, ViewStyle of the Misc section.
    return store_.read(SettingsStore::MiscSection, Pref::ViewStyle.key).has_value();
}

QString Preferences::word(const QString& key) const
{
    return store_.GetMisc(key);
}

bool Preferences::write(const QString& key, Pref::Write when, const QString& word)
{
    // The word before is read first, so writing the word already stored emits no changed.
    const auto before = store_.read(SettingsStore::MiscSection, key);
    if (when == Pref::Write::Now) {
        // A failed write at once returns false and emits no changed.
        if (!store_.SaveMiscNow(key, word))
            return false;
    } else {
        store_.SaveMisc(key, word);
    }
    if (before != word)
        emit changed(key);
    return true;
}

namespace {

// More cogs than a session could hold in any frame: a damaged count reads no further.
constexpr int MostSessionCogs = 1000;

int storedSessionCount(const SettingsStore& store)
{
    bool number = false;
    const int count = store.get(SessionKey::Section, SessionKey::Count).toInt(&number);
    // A count that is not a number reads as 0, and one outside 0 to 1000 is clamped.
    return number ? qBound(0, count, MostSessionCogs) : 0;
}

}

QList<Preferences::SessionCog> Preferences::lastSession() const
{
    QList<SessionCog> cogs;
    const int count = storedSessionCount(store_);
    for (int i = 0; i < count; ++i) {
        const QString file = store_.get(SessionKey::Section, SessionKey::file(i));
        // An empty file slot is skipped, so the list may be shorter than the count.
        if (file.isEmpty())
            continue;
        bool number = false;
        const int line = store_.get(SessionKey::Section, SessionKey::line(i)).toInt(&number);
        // Stored lines are 1-based: "12" gives 11, and a missing, unreadable or nonpositive line
        // gives 0.
        cogs.append({file, number && line > 0 ? line - 1 : 0});
    }
    return cogs;
}

void Preferences::setLastSession(const QList<SessionCog>& cogs)
{
    // The old count is read before the new one is written, so the entries beyond the new count can
    // be blanked.
    const int before = storedSessionCount(store_);
    // Capped at the same 1000 that reading clamps to, so no entry is written that could not be
    // read back.
    const int count = int(qMin<qsizetype>(cogs.size(), MostSessionCogs));
    store_.writeSoon(SessionKey::Section, SessionKey::Count, QString::number(count));
    for (int i = 0; i < count; ++i) {
        store_.writeSoon(SessionKey::Section, SessionKey::file(i), cogs.at(i).file);
        store_.writeSoon(SessionKey::Section, SessionKey::line(i), QString::number(cogs.at(i).line + 1));
    }
    // No stale entries stay behind a shorter list.
    for (int i = count; i < before; ++i) {
        store_.writeSoon(SessionKey::Section, SessionKey::file(i), QString());
        store_.writeSoon(SessionKey::Section, SessionKey::line(i), QString());
    }
}
