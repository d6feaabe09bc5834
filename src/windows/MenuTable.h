#pragma once

#include "toolwindows/frmFindFiles.h"
#include "toolwindows/frmOutline.h"

#include <QKeySequence>
#include <type_traits>
#include <vector>

class QAction;
class mdiMain;

// Every menu and menu item of both main windows, each declared once: its designed name, its
// caption and keys in the frame (mdiMain) and in the Classic window (frmMain), where it goes,
// what it needs and the member it calls. Each window makes its menu bar and pop-up menus from
// `items<Window>()` (MainWindow::installMenus), so the member an item calls is checked by the
// compiler against the window that has it.
namespace MenuTable {

// The menus items go into: the menu bar (Bar), its menus and sub-menus, and the pop-ups.
enum class Menu { Bar, File, Edit, Tools, Window, Help, CogPopup, CogPopupAppearance, MDIPopup, SBPopup, None };
constexpr int MenuCount = int(Menu::None);

constexpr bool isPopup(Menu menu)
{
    return menu == Menu::CogPopup || menu == Menu::CogPopupAppearance || menu == Menu::MDIPopup
        || menu == Menu::SBPopup;
}

// What an item needs. In the menu bar an item that needs a cog is disabled while the frame has no
// cog window (a menu with all it holds); the frame's background pop-up hides what the open cog
// windows do not call for.
enum class Needs { Nothing, Cog, TwoCogs };

// A menu (in the menu bar, in another menu, or a pop-up: in Menu::None), a command, a check mark,
// a separator, or the ten Recent items with their sub-menu.
enum class Kind { Menu, Command, Check, Separator, Recent };

// How an item looks in one window: its caption and keys, and a second key where one key is not
// enough (Ctrl+= and Ctrl++ both zoom in).
struct Look {
    Look(const char* shownCaption = "", const QKeySequence& shortcut = {}, const QKeySequence& alternateShortcut = {})
        : caption(shownCaption)
        , keys(shortcut)
        , alternateKeys(alternateShortcut)
    {
    }
    const char* caption;
    QKeySequence keys;
    QKeySequence alternateKeys;
};

// One item as the window it is made for sees it.
struct Place {
    Kind kind;
    Menu in;
    const char* name;
    Look look;
    Needs needs = Needs::Nothing;
    Menu opens = Menu::None; // Kind::Menu: the menu it is
    bool checked = false;    // Kind::Check: checked in the design
};

template <class Window>
struct Item {
    Place place;
    void (Window::*run)() = nullptr;  // what a click calls
    QAction* Window::*keep = nullptr; // where the window keeps the item
};

// The items of Window's menus, in their order.
template <class Window>
std::vector<Item<Window>> items()
{
    using W = Window;
    constexpr bool frame = std::is_same_v<Window, mdiMain>;
    // The look of an item in the frame and in the Classic window.
    const auto looks = [](Look inFrame, Look inClassic) { return frame ? inFrame : inClassic; };
    std::vector<Item<W>> all;
    const auto menu = [&all](Menu in, Menu opens, const char* name, Look look, Needs needs = Needs::Nothing) {
        all.push_back({{Kind::Menu, in, name, look, needs, opens}});
    };
    const auto command = [&all](Menu in, const char* name, Look look, void (W::*run)(), Needs needs = Needs::Nothing) {
        all.push_back({{Kind::Command, in, name, look, needs}, run});
    };
    const auto check = [&all](Menu in, const char* name, Look look, QAction* W::*keep, void (W::*run)() = nullptr,
                           bool checked = false) {
        all.push_back({{Kind::Check, in, name, look, Needs::Nothing, Menu::None, checked}, run, keep});
    };
    const auto separator = [&all](Menu in, const char* name = nullptr, Needs needs = Needs::Nothing) {
        all.push_back({{Kind::Separator, in, name, {}, needs}});
    };
    const QKeySequence none;
    constexpr auto Ctrl = Qt::CTRL;

    menu(Menu::Bar, Menu::File, "mnuFile", looks({"&File"}, {"File"}));
    command(
        Menu::File, "mnuFileNew", looks({"&New", Ctrl | Qt::Key_N}, {"New", Ctrl | Qt::Key_N}), &W::mnuFileNew_Click);
    command(Menu::File, "mnuFileOpen", looks({"&Open...", Ctrl | Qt::Key_O}, {"Open...", Ctrl | Qt::Key_O}),
        &W::mnuFileOpen_Click);
    if constexpr (frame)
        command(Menu::File, "mnuFileOpenDirect", {"Open Direct...", Qt::Key_F11}, &W::mnuFileOpenDirect_Click);
    command(Menu::File, "mnuFileSave", looks({"&Save", Ctrl | Qt::Key_S}, {"Save", Ctrl | Qt::Key_S}),
        &W::mnuFileSave_Click, Needs::Cog);
    command(Menu::File, "mnuFileSaveAs", looks({"Save &As...", Qt::Key_F12}, {"Save as...", Qt::Key_F12}),
        &W::mnuFileSaveAs_Click, Needs::Cog);
    separator(Menu::File);
    command(Menu::File, "mnuFileRevert",
        looks({"&Revert to Saved", Ctrl | Qt::Key_R}, {"Revert to saved", Ctrl | Qt::Key_R}), &W::mnuFileRevert_Click,
        Needs::Cog);
    separator(Menu::File);
    all.push_back({{Kind::Recent, Menu::File, "mnuFileRecent", looks({"R&ecent"}, {"Recent"})}});
    separator(Menu::File);
    if constexpr (!frame) {
        command(Menu::File, "mnuFileNewInstance", {"New Instance...", Ctrl | Qt::Key_I}, &W::mnuFileNewInstance_Click);
        separator(Menu::File);
    }
    command(Menu::File, "mnuFileExit", looks({"E&xit"}, {"Exit"}), &W::mnuFileExit_Click);

    menu(Menu::Bar, Menu::Edit, "mnuEdit", looks({"&Edit"}, {"Edit"}), Needs::Cog);
    command(Menu::Edit, "mnuEditCopy", looks({"&Copy"}, {"Copy"}), &W::mnuEditCopy_Click);
    command(Menu::Edit, "mnuEditCopyAll", looks({"Copy &All", Ctrl | Qt::Key_E}, {"Copy All", Ctrl | Qt::Key_E}),
        &W::mnuEditCopyAll_Click);
    command(Menu::Edit, "mnuEditPaste", looks({"&Paste"}, {"Paste"}), &W::mnuEditPaste_Click);
    if constexpr (frame) {
        command(Menu::Edit, "mnuEditRodazar", {"Paste &to Rodazar..."}, &W::mnuEditRodazar_Click);
        command(Menu::Edit, "mnuSelectAll", {"&Select All", Ctrl | Qt::Key_A}, &W::selectWholeCog);
        command(Menu::Edit, "mnuEditFloat", {"F&loat...", Ctrl | Qt::Key_F}, &W::mnuEditFloat_Click);
    } else {
        command(Menu::Edit, "mnuEditSelect", {"Select All", Ctrl | Qt::Key_A}, &W::selectWholeCog);
    }
    separator(Menu::Edit);
    command(Menu::Edit, "mnuEditFind", looks({"&Find...", Qt::Key_F3}, {"Find...", Qt::Key_F3}), &W::mnuEditFind_Click);
    command(Menu::Edit, "mnuEditFindNext", looks({"Find &Next", Ctrl | Qt::Key_G}, {"Find Next", Ctrl | Qt::Key_G}),
        &W::mnuEditFindNext_Click);
    command(Menu::Edit, "mnuEditFindPrevious",
        looks({"Find Pre&vious", Ctrl | Qt::SHIFT | Qt::Key_G}, {"Find Previous", Ctrl | Qt::SHIFT | Qt::Key_G}),
        &W::mnuEditFindPrevious_Click);
    command(Menu::Edit, "mnuEditGoto", looks({"&Go to Line...", Ctrl | Qt::Key_L}, {"Go to Line...", Ctrl | Qt::Key_L}),
        &W::mnuEditGoto_Click);
    separator(Menu::Edit);
    command(Menu::Edit, "mnuEditZoomIn",
        looks({"Zoom &In", Ctrl | Qt::Key_Equal, Ctrl | Qt::Key_Plus},
            {"Zoom In", Ctrl | Qt::Key_Equal, Ctrl | Qt::Key_Plus}),
        &W::mnuEditZoomIn_Click);
    command(Menu::Edit, "mnuEditZoomOut",
        looks({"Zoom &Out", Ctrl | Qt::Key_Minus}, {"Zoom Out", Ctrl | Qt::Key_Minus}), &W::mnuEditZoomOut_Click);
    command(Menu::Edit, "mnuEditZoomReset", looks({"&Reset Zoom", Ctrl | Qt::Key_0}, {"Reset Zoom", Ctrl | Qt::Key_0}),
        &W::mnuEditZoomReset_Click);

    menu(Menu::Bar, Menu::Tools, "mnuTools", {"Tools"});
    command(Menu::Tools, "mnuToolsVerify", looks({"&Verify", Ctrl | Qt::Key_X}, {"Verify", Ctrl | Qt::Key_X}),
        &W::mnuToolsVerify_Click, Needs::Cog);
    command(Menu::Tools, "mnuToolsParsec", looks({"&Parsec...", none}, {"Parsec...", Ctrl | Qt::Key_D}),
        &W::mnuToolsParsec_Click, Needs::Cog);
    command(Menu::Tools, "mnuToolsCheck", {"Check Cog", Qt::Key_F7}, &W::mnuToolsCheck_Click);
    separator(Menu::Tools);
    command(Menu::Tools, "mnuToolsVerb", looks({"&Add Verb...", Ctrl | Qt::Key_Q}, {"Add Verb...", Ctrl | Qt::Key_Q}),
        &W::mnuToolsVerb_Click, Needs::Cog);
    command(Menu::Tools, "mnuToolsSymbol",
        looks({"Add &Symbol...", Ctrl | Qt::Key_W}, {"Add Symbol...", Ctrl | Qt::Key_W}), &W::mnuToolsSymbol_Click,
        Needs::Cog);
    command(Menu::Tools, "mnuToolsOutline",
        looks({"O&utline...", Ctrl | Qt::SHIFT | Qt::Key_O}, {"Outline...", Ctrl | Qt::SHIFT | Qt::Key_O}),
        &W::template showTool<frmOutline>);
    command(Menu::Tools, "mnuToolsFindFiles",
        looks({"Find in F&iles...", Ctrl | Qt::SHIFT | Qt::Key_F}, {"Find in Files...", Ctrl | Qt::SHIFT | Qt::Key_F}),
        &W::template showTool<frmFindFiles>);
    separator(Menu::Tools);
    command(Menu::Tools, "mnuToolsHex", looks({"&Hex Calc...", Ctrl | Qt::Key_H}, {"Hex Calc...", Ctrl | Qt::Key_H}),
        &W::mnuToolsHex_Click);
    separator(Menu::Tools);
    command(Menu::Tools, "mnuToolsOptions", looks({"&Options...", Ctrl | Qt::Key_P}, {"Options...", Ctrl | Qt::Key_P}),
        &W::mnuToolsOptions_Click);
    command(Menu::Tools, "mnuToolsJK", looks({"&Launch JK...", Qt::Key_F9}, {"Launch JK...", Qt::Key_F9}),
        &W::mnuToolsJK_Click);

    if constexpr (frame) {
        menu(Menu::Bar, Menu::Window, "mnuWindow", {"&Window"}, Needs::Cog);
        command(Menu::Window, "mnuWindowCascade", {"&Cascade"}, &W::mnuWindowCascade_Click);
        command(Menu::Window, "mnuWindowTileH", {"Tile &Horizontally"}, &W::mnuWindowTileH_Click);
        command(Menu::Window, "mnuWindowTileV", {"Tile &Vertically"}, &W::mnuWindowTileV_Click);
        command(Menu::Window, "mnuWindowArrange", {"&Arrange Icons"}, &W::mnuWindowArrange_Click);
    }

    menu(Menu::Bar, Menu::Help, "mnuHelp", looks({"&Help"}, {"Help"}));
    check(Menu::Help, "mnuHelpCaution", looks({"&Caution"}, {"Caution"}), &W::mnuHelpCaution, nullptr, true);
    check(Menu::Help, "mnuHelpOnTop", looks({"On&Top", Ctrl | Qt::Key_T}, {"On Top", Ctrl | Qt::Key_T}),
        &W::mnuHelpOnTop, &W::mnuHelpOnTop_Click);
    if constexpr (frame)
        command(Menu::Help, "mnuHelpMDIColor", {"MDI form color"}, &W::mnuHelpMDIColor_Click);
    separator(Menu::Help);
    command(Menu::Help, "mnuHelpVerb", looks({"&Verb List..."}, {"Verb List..."}), &W::mnuHelpVerb_Click);

    if constexpr (frame) {
        menu(Menu::None, Menu::MDIPopup, "mnuMDIPopup", {"MDIPopup"});
        command(Menu::MDIPopup, "mnuMDIPopupNew", {"&New Cog..."}, &W::mnuFileNew_Click);
        separator(Menu::MDIPopup, "mnuMDIPopupSpacer0", Needs::Cog);
        command(Menu::MDIPopup, "mnuMDIPopupCascade", {"&Cascade"}, &W::mnuWindowCascade_Click, Needs::TwoCogs);
        command(Menu::MDIPopup, "mnuMDIPopupTileH", {"Tile &Horizontally"}, &W::mnuWindowTileH_Click, Needs::TwoCogs);
        command(Menu::MDIPopup, "mnuMDIPopupTileV", {"Tile &Vertically"}, &W::mnuWindowTileV_Click, Needs::TwoCogs);
        command(Menu::MDIPopup, "mnuMDIPopupArrange", {"&Arrange Icons"}, &W::mnuWindowArrange_Click, Needs::TwoCogs);
        separator(Menu::MDIPopup, "mnuMDIPopupSpacer1", Needs::TwoCogs);
        command(Menu::MDIPopup, "mnuMDIPopupClose", {"C&lose Cog"}, &W::mnuMDIPopupClose_Click, Needs::Cog);
        command(Menu::MDIPopup, "mnuMDIPopupCloseAll", {"Cl&ose All"}, &W::mnuMDIPopupCloseAll_Click, Needs::TwoCogs);
    }

    menu(Menu::None, Menu::CogPopup, "mnuCogPopup", {"CogPopup"});
    if constexpr (frame)
        command(Menu::CogPopup, "mnuCogPopupFloat", {"&Float..."}, &W::mnuEditFloat_Click);
    command(Menu::CogPopup, "mnuCogPopupVerify", {"&Verify"}, &W::mnuToolsVerify_Click);
    separator(Menu::CogPopup);
    command(Menu::CogPopup, "mnuCogPopupUndo", {"&Undo"}, &W::mnuCogPopupUndo_Click);
    separator(Menu::CogPopup);
    command(Menu::CogPopup, "mnuCogPopupCut", {"Cu&t"}, &W::mnuCogPopupCut_Click);
    command(Menu::CogPopup, "mnuCogPopupCopy", {"&Copy"}, &W::mnuCogPopupCopy_Click);
    command(Menu::CogPopup, "mnuCogPopupPaste", {"&Paste"}, &W::mnuCogPopupPaste_Click);
    command(Menu::CogPopup, "mnuCogPopupDelete", {"&Delete"}, &W::mnuCogPopupDelete_Click);
    separator(Menu::CogPopup);
    command(Menu::CogPopup, "mnuCogPopupSelect", {"&Select All"}, &W::mnuCogPopupSelect_Click);
    if constexpr (frame) {
        separator(Menu::CogPopup);
        menu(Menu::CogPopup, Menu::CogPopupAppearance, "mnuCogPopupAppearance", {"&Appearance"});
        command(Menu::CogPopupAppearance, "mnuCogPopupAppearanceColor", {"&Back Color..."},
            &W::mnuCogPopupAppearanceColor_Click);
        command(
            Menu::CogPopupAppearance, "mnuCogPopupAppearanceFont", {"&Font..."}, &W::mnuCogPopupAppearanceFont_Click);
        command(Menu::CogPopupAppearance, "mnuCogPopupAppearanceFontColor", {"Font &Color..."},
            &W::mnuCogPopupAppearanceFontColor_Click);
    }

    menu(Menu::None, Menu::SBPopup, "mnuSBPopup", {"SBPopup"});
    check(Menu::SBPopup, "mnuSBPopupClear", {"Clear on keypress"}, &W::mnuSBPopupClear);
    command(Menu::SBPopup, "mnuSBPopupHistory", {"Message History"}, &W::mnuSBPopupHistory_Click);
    return all;
}

}
