#pragma once

#include "TestData.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh settings store, runtime folder and recovery folder for one test, removed afterwards.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    // A folder for the test's own files.
    QString folder() const { return files_.path(); }
    QString file(const QString& name) const { return files_.filePath(name); }
    // Writes bytes to a file in the test's folder and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;
    static QByteArray read(const QString& path);
    // A copy of the real cogs of the test data in the folder "level" of the test's folder (a
    // level's cogs, to open, search and save without touching the tree); its path.
    QString copyOfTestCogs() const;
    // Runs a shell script as another program would act on a file ("$1" in the script); true when
    // the shell ran it and succeeded. Nothing of the test's own process touches the file.
    static bool actOnFileElsewhere(const QString& script, const QString& file);

    // The settings file, to read or spoil directly.
    QString settingsFile() const;

private:
    QTemporaryDir files_;
    QTemporaryDir config_;
    QByteArray oldRuntime_;
    QByteArray oldState_;
};
