/*
 * Points the settings store, XDG_RUNTIME_DIR and XDG_STATE_HOME into one temporary folder for the
 * life of a test. The destructor sets the two variables back to the values saved at construction.
 * A second temporary folder holds the test's own files. write makes missing parent folders and
 * stops the whole run when a file cannot be written.
 */
#include "TestEnvironment.h"

#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

TestEnvironment::TestEnvironment()
    : oldRuntime_(qgetenv("XDG_RUNTIME_DIR"))
    , oldState_(qgetenv("XDG_STATE_HOME"))
{
    SettingsStore::setLocation(config_.path());
    QDir(config_.path()).mkpath(QStringLiteral("runtime"));
    const QString runtime = config_.filePath(QStringLiteral("runtime"));
    // Only the owner may read, write and enter the runtime folder (mode 700), as the XDG base
    // directory rules ask of a runtime folder.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // The recovery folder lives under it.
    qputenv("XDG_STATE_HOME", QFile::encodeName(config_.filePath(QStringLiteral("state"))));
}

TestEnvironment::~TestEnvironment()
{
    qputenv("XDG_RUNTIME_DIR", oldRuntime_);
    qputenv("XDG_STATE_HOME", oldState_);
}

QString TestEnvironment::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}

QString TestEnvironment::copyOfTestCogs() const
{
    const QString folder = file(QStringLiteral("level"));
    QDir().mkpath(folder);
    // Only names ending in .cog are copied; QFile::copy does not overwrite, so a name already in
    // the folder keeps its earlier copy.
    const QDir source(TestData::path(QStringLiteral("cogs")), QStringLiteral("*.cog"));
    for (const QString& name : source.entryList())
        QFile::copy(source.filePath(name), QDir(folder).filePath(name));
    return folder;
}

QByteArray TestEnvironment::read(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QByteArray();
    return in.readAll();
}

bool TestEnvironment::actOnFileElsewhere(const QString& script, const QString& file)
{
    QProcess shell;
    // The word after the script, "sh", becomes $0, so the file is $1.
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), file});
    // waitForFinished gives up after its default 30 seconds; a timeout, a crash or a non-zero exit
    // all give false.
    return shell.waitForFinished() && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

QString TestEnvironment::settingsFile() const
{
    // This is the file inside config_, since the constructor pointed the store there.
    return SettingsStore::fileName();
}
