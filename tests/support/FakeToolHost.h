#pragma once

#include "services/Status.h"
#include "toolwindows/ToolHost.h"
#include "toolwindows/ToolHosts.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class CogTextEdit;
class FakeToolHosts;

// A main window standing in for the frame or the Classic window, for tests of tool windows: its
// target cog is whatever the test sets, it records the tool windows it is asked to show and the
// cogs it is asked to open at a place, and it ends the status road (its status bar and the Message
// History are two lists).
class FakeToolHost : public QMainWindow, public ToolHost, public StatusDisplay {
public:
    struct OpenedAt {
        QString file;
        qsizetype start;
        qsizetype length;
    };

    FakeToolHost();

    // A cog of that text (a real text box and document, shown in the window beside the others),
    // which becomes the target.
    CogDocument& openCog(const QString& text = QString());
    // A cog of that file as the main windows open one (its bytes, line breaks and all, its file
    // name, a saved version), which becomes the target.
    CogDocument& openFile(const QString& path);
    // Another target, or none; the tool windows hear of it.
    void setTargetCog(CogDocument* cog);
    void setHosts(FakeToolHosts& hosts) { hosts_ = &hosts; }

    CogDocument* targetCog() const override { return target_; }
    QMainWindow& window() override { return *this; }
    QList<CogDocument*> openCogs() const override;
    void setStatusText(const QString& text) override { statusText = text; }
    QString statusLine() const override { return statusText; }
    // Shows the window as the real main windows do, and records it.
    void showToolWindow(QWidget* window) override;
    // Records the call and answers with openAnswer.
    CogDocument* openCogAt(const QString& file, qsizetype start, qsizetype length) override;

    void showInStatusBar(const QString& text) override { setStatusText(text); }
    void keepInHistory(const QString& message) override { history.append(message); }
    QWidget* messageOwner() const override { return const_cast<FakeToolHost*>(this); }

    QString statusText;
    QStringList history;
    QList<QPointer<QWidget>> shown;
    QList<OpenedAt> opened;
    CogDocument* openAnswer = nullptr;

private:
    CogDocument& newCog();

    QList<QPointer<CogDocument>> cogs_;
    CogDocument* target_ = nullptr;
    FakeToolHosts* hosts_ = nullptr;
};

// The main windows as tool windows see them: the one fake main window, or none while `running`
// is false.
class FakeToolHosts : public ToolHosts {
public:
    explicit FakeToolHosts(FakeToolHost& host)
        : host_(host)
    {
        host_.setHosts(*this);
    }
    ToolHost* current() const override { return running ? &host_ : nullptr; }
    void noteTargetChanged() { emit targetCogChanged(); }

    bool running = true;

private:
    FakeToolHost& host_;
};
