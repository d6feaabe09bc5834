// Another running instance for the tests of the settings store and of saves, which writes as the
// program does:
//   store_writer settings <settings folder> <key prefix> <count>
//     prints "ready", waits for a line on its standard input, then writes <count> keys one after
//     the other, each at once; ends with the number of writes that failed.
//   store_writer big-setting <settings folder> <megabytes>
//   store_writer big-cog <file> <megabytes>
//     writes a value or a cog of that size again and again until it is killed.
//   store_writer cog-in-place <file> <megabytes>
//     saves a cog of that size, lines of one letter, a new letter each time, again and again until
//     it is killed, as Save does: a file with other hard links is rewritten in place, its old bytes
//     kept in the recovery folder meanwhile.
#include "core/CogFile.h"
#include "core/RecoveryFolder.h"
#include "core/SettingsStore.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

int writeSettings(const QString& prefix, int count)
{
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 100;
    SettingsStore store;
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        if (!store.SaveMiscNow(prefix + QString::number(i), QString::number(i)))
            ++failures;
    }
    return std::min(failures, 99);
}

// Lines of 62 times the letter and a line break, as many as fill the size.
QByteArray linesOf(char letter, qsizetype bytes)
{
    const QByteArray line = QByteArray(62, letter) + "\r\n";
    return line.repeated(bytes / line.size());
}

int saveInPlace(const QString& file, qsizetype bytes)
{
    RecoveryFolder recovery;
    if (!recovery.open())
        return 102;
    for (char fill = 'a';; fill = fill == 'z' ? 'a' : char(fill + 1)) {
        const auto keeper = recovery.keeperOfOldBytes();
        CogFile::write(file, linesOf(fill, bytes), keeper.get());
    }
}

}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("settings")) {
        SettingsStore::setLocation(arguments.at(2));
        return writeSettings(arguments.at(3), arguments.at(4).toInt());
    }
    if (arguments.size() != 4)
        return 101;
    const qsizetype bytes = qsizetype(arguments.at(3).toInt()) * 1024 * 1024;
    if (arguments.at(1) == QLatin1String("big-setting")) {
        SettingsStore::setLocation(arguments.at(2));
        SettingsStore store;
        for (char fill = 'a';; fill = fill == 'z' ? 'a' : char(fill + 1))
            store.SaveMiscNow(QStringLiteral("Big"), QString(bytes, QLatin1Char(fill)));
    }
    if (arguments.at(1) == QLatin1String("big-cog")) {
        for (char fill = 'a';; fill = fill == 'z' ? 'a' : char(fill + 1))
            CogFile::write(arguments.at(2), QByteArray(bytes, fill));
    }
    if (arguments.at(1) == QLatin1String("cog-in-place"))
        return saveInPlace(arguments.at(2), bytes);
    return 101;
}
