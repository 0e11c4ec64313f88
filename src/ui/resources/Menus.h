#pragma once

#include <vector>

// A command of the menus and toolbar: number, menu text (accelerator after
// a tab) and prompt (status-bar text, then the tool tip after "\n").
struct CommandInfo {
    unsigned id;
    const char* text;
    const char* prompt;
};
const CommandInfo* FindCommandInfo(unsigned id);
const std::vector<CommandInfo>& AllCommands();

// An entry of a menu: a command (id), a separator (id 0, no title) or a
// submenu (id 0, title and entries).
struct MenuEntry {
    unsigned id = 0;
    const char* title = nullptr;
    std::vector<MenuEntry> entries;
};

// The main window's menu bar (menu 128): its submenus in order.
const std::vector<MenuEntry>& MainMenu();

// Toolbar 128: command numbers in order, 0 for a separator.
const std::vector<unsigned>& MainToolbar();

// The position of the "&Report" submenu in the File menu.
constexpr int kReportSubmenuPosition = 11;
