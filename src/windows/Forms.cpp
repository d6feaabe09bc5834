#include "windows/Forms.h"

#include "app/Program.h"
#include "core/Preferences.h"
#include "toolwindows/frmOptions.h"
#include "toolwindows/frmClassicFind.h"
#include "toolwindows/frmFind.h"
#include "toolwindows/frmAdd.h"
#include "toolwindows/frmHex.h"
#include "toolwindows/frmSelector.h"
#include "toolwindows/frmSymbol.h"
#include "toolwindows/frmVerbs.h"
#include "toolwindows/frmCheck.h"
#include "windows/MainWindow.h"
#include "toolwindows/frmHistory.h"
#include "windows/frmMain.h"
#include "windows/mdiMain.h"

Forms::~Forms()
{
    // Main windows own every tool window; the rest may have been made without one.
    delete frame_.data();
    delete classic_.data();
    delete history_.data();
    delete verbs_.data();
    delete add_.data();
    delete symbol_.data();
    delete selector_.data();
    delete hex_.data();
    delete find_.data();
    delete options_.data();
    delete check_.data();
}

MainWindow* Forms::mainWindowFor(Preferences::ViewStyle viewStyle) const
{
    MainWindow* frame = frame_.data();
    MainWindow* classic = classic_.data();
    if (viewStyle == Preferences::ViewStyle::MDI)
        return frame ? frame : classic;
    return classic ? classic : frame;
}

MainWindow* Forms::targetMainWindow() const
{
    return mainWindowFor(program_.preferences().viewStyle());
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

frmVerbs* Forms::verbs(QWidget* owner)
{
    if (!verbs_)
        verbs_ = new frmVerbs(program_, owner);
    return verbs_;
}

frmVerbs* Forms::loadedVerbs() const
{
    return verbs_;
}

frmAdd* Forms::add(QWidget* owner)
{
    if (!add_)
        add_ = new frmAdd(program_, owner);
    return add_;
}

frmSymbol* Forms::symbol(QWidget* owner)
{
    if (!symbol_)
        symbol_ = new frmSymbol(program_, owner);
    return symbol_;
}

frmHex* Forms::hex(QWidget* owner)
{
    if (!hex_)
        hex_ = new frmHex(program_, owner);
    return hex_;
}

frmHex* Forms::loadedHex() const
{
    return hex_;
}

frmSelector* Forms::selector(QWidget* owner)
{
    if (!selector_)
        selector_ = new frmSelector(program_, owner);
    return selector_;
}

FindWindow* Forms::find(MainWindow& owner)
{
    if (!find_) {
        if (owner.style() == MainWindow::Style::Frame)
            find_ = new frmFind(program_, owner);
        else
            find_ = new frmClassicFind(program_, owner);
    }
    return find_;
}

FindWindow* Forms::loadedFind() const
{
    return find_;
}

frmOptions* Forms::options()
{
    if (!options_)
        options_ = new frmOptions(program_.preferences(), program_.prompter(), program_.status());
    return options_;
}

frmOptions* Forms::loadedOptions() const
{
    return options_;
}

frmCheck* Forms::check(QWidget* owner)
{
    if (!check_)
        check_ = new frmCheck(program_.settings(), owner);
    return check_;
}
