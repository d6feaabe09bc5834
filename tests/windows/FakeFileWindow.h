#pragma once

#include "FakeToolHost.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include "core/Preferences.h"
#include "core/SettingsStore.h"
#include "editor/CogDocument.h"
#include "editor/CogRecovery.h"
#include "editor/CogTextEdit.h"
#include "services/Status.h"
#include "windows/DiskWatch.h"
#include "windows/FileCommands.h"

#include <QTemporaryDir>

#include <memory>

// What the file commands and the watch on cogs' files run on in a test, without any main window:
// fresh settings, scripted dialogs, a status road that ends in two lists, a crash recovery folder of
// its own, and a window that stands in for the frame or the Classic window (its rules, its Caution
// check mark, its active cog).
struct FileCommandsTest : FileWindow {
    explicit FileCommandsTest(const FileRules& windowRules)
        : rules(windowRules)
    {
        settings.SaveMiscNow(Pref::ErrorStyle.key, QStringLiteral("StatusBar"));
        recovery.start();
    }

    QWidget& dialogParent() override { return parent; }
    bool cautionChecked() const override { return caution; }
    CogDocument* activeDocument() const override { return active; }
    const FileRules& fileRules() const override { return rules; }
    // The stand-in is one window: its cogs are never another window's.
    CogDocument* otherCogOf(const QString&, const CogDocument&) const override { return nullptr; }
    bool closeCogWindow(CogDocument&) override { return false; }

    // A bare cog: a text box and its document, nothing around them.
    CogDocument& newCog()
    {
        boxes.push_back(std::make_unique<CogTextEdit>());
        auto* cog = new CogDocument(*boxes.back(), boxes.back().get());
        recovery.watch(*cog);
        return *cog;
    }
    // The cog of a file, opened as both windows open one.
    CogDocument* open(const QString& path)
    {
        return files.openInto(
            path, [this]() -> CogDocument& { return newCog(); }, [](CogDocument&) {});
    }

    TestEnvironment environment;
    QTemporaryDir recoveryFolder;
    SettingsStore settings;
    Preferences preferences{settings};
    ScriptedPrompter prompter;
    FakeToolHost display;
    Status status{preferences, prompter, display};
    CogRecovery recovery{[this](const QString& message) { status.ShowStatus(message); }, recoveryFolder.path()};
    QWidget parent;
    const FileRules& rules;
    bool caution = true;
    CogDocument* active = nullptr;
    DiskWatch watch{parent, prompter, status, recovery};
    FileCommands files{*this, prompter, status, watch, recovery};
    std::vector<std::unique_ptr<CogTextEdit>> boxes;
};
