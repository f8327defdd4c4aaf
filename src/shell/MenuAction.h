#pragma once
#include <span>
#include <string>
#include <vector>

namespace qk::shell {

class TFormMenu;

// What an action does when chosen: usually opens a form modally and frees it.
using ActionRun = void (*)(TFormMenu& menu);
// What a series pop-up item does with the SERIE.ID of its tag.
using SeriesRun = void (*)(TFormMenu& menu, int serieId);

// What the main window refreshes after the action ran.
enum class AfterAction { None, RemittanceNotice, SeriesMenus, EnvironmentNotice };

// One action of the main window. An action whose Run is null stays visible
// and disabled. A series action has no
// Run of its own: it pops up its series menu, and is enabled when that
// menu's items can open something.
struct MenuAction {
    const char* Name;
    const char* Caption;
    const char* Category;
    int ImageIndex;        // -1: none
    const char* ShortCut;  // "" for none; the function keys select pages
    const char* Opens;     // what it opens, as a reader of the table wants to know
    ActionRun Run;
    AfterAction After = AfterAction::None;
    const char* SeriesMenu = nullptr;  // the pop-up of a series action
};

// One pop-up menu filled with the company's series; with a null Run its
// items are disabled.
struct SeriesMenuDef {
    const char* Name;
    SeriesRun Run;
};

// What files dropped on the main window do; null: it takes no drops.
using DropRun = void (*)(TFormMenu& menu, const std::vector<std::string>& files);

struct MenuDefinition {
    std::span<const MenuAction> Actions;
    std::span<const SeriesMenuDef> SeriesMenus;
    DropRun DropFiles = nullptr;
};

}  // namespace qk::shell
