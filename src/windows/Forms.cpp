#include "windows/Forms.h"

#include "app/Program.h"
#include "app/SettingsStore.h"
#include "windows/MainWindow.h"
#include "windows/frmHistory.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

Forms::~Forms()
{
    // Main windows own every other window.
    delete frame_.data();
    delete classic_.data();
    delete history_.data();
}

MainWindow* Forms::mainWindowFor(const QString& viewStyle) const
{
    MainWindow* frame = frame_.data();
    MainWindow* classic = classic_.data();
    if (viewStyle == QLatin1String("MDI"))
        return frame ? frame : classic;
    return classic ? classic : frame;
}

MainWindow* Forms::targetMainWindow() const
{
    return mainWindowFor(program_.settings().GetMisc(Key::ViewStyle));
}

CogDocument* Forms::targetCog() const
{
    MainWindow* window = targetMainWindow();
    return window ? window->activeDocument() : nullptr;
}

frmHistory* Forms::history(MainWindow* owner)
{
    if (!history_)
        history_ = new frmHistory(program_.settings(), owner);
    return history_;
}

frmHistory* Forms::loadedHistory() const
{
    return history_;
}

mdiMain* Forms::frame() const
{
    return frame_;
}

frmMain* Forms::classic() const
{
    return classic_;
}

void Forms::setFrame(mdiMain* frame)
{
    frame_ = frame;
}

void Forms::setClassic(frmMain* classic)
{
    classic_ = classic;
}
