#include "resources/Menus.h"

#include <algorithm>

namespace {
const std::vector<CommandInfo> kCommands = {
    {32771, "&Groups...\tCtrl+G", "Edit your groups of elements\nGroups"},
    {32786, "&Apply a Filter\tCtrl+F", "Search the lines with the settings of the filter\nApply a Filter"},
    {32808, "&Information...\tCtrl+I", "Information on the lines database\nInformation"},
    {32812, "Log on to the System", "Log on with your user name and password\nLog on"},
    {32813, "Exit the &System", "Close all filters and leave the system\nExit the system"},
    {32814, "Register a &New User...", "Register a new user account\nNew user"},
    {32816, "&Columns\tCtrl+L", "Choose the columns of the result table\nColumns"},
    {32828, "Switching between Filter and &Report", "Switch between the filter and its report\nFilter or report"},
    {32832, "Report", "Chose the current report for demonstration\nReport"},
    {32833, "Report", "Chose the current report for demonstration\nReport"},
    {32834, "Report", "Chose the current report for demonstration\nReport"},
    {32835, "Report", "Chose the current report for demonstration\nReport"},
    {32836, "Report", "Chose the current report for demonstration\nReport"},
    {32843, "&Properties of the Element...\tCtrl+E", "Properties of the selected element\nProperties of the Element"},
    {32845, "Tarvolin on the &Web", "Open the Tarvolin web page\nTarvolin on the Web"},
    {32853, "Report", "Chose the current report for demonstration\nReport"},
    {32854, "Report", "Chose the current report for demonstration\nReport"},
    {32855, "Report", "Chose the current report for demonstration\nReport"},
    {32856, "Report", "Chose the current report for demonstration\nReport"},
    {32857, "Report", "Chose the current report for demonstration\nReport"},
    {32859, "Set up &initial values in a filter",
     "Set the filter fields to the ranges of the database\nSet up initial values"},
    {32870, "Copy the &Graph\tCtrl+Shift+C", "Copy the graph to the clipboard as a picture\nCopy the Graph"},
    {32871, "Copy the Graph at a Si&ze...",
     "Copy the graph to the clipboard as a picture of the size you give\nCopy the Graph at a Size"},
    {32872, "&Save the Graph as Image...", "Save the graph as a PNG image or an SVG drawing\nSave the Graph as Image"},
    {57600, "Cre&ate a Filter\tCtrl+N", "Create a new filter\nCreate a Filter"},
    {57601, "&Open a Filter\tCtrl+O", "Open a saved filter\nOpen a Filter"},
    {57602, "&Close the Filter", "Close the active window\nClose"},
    {57603, "&Save a Filter\tCtrl+S", "Save the active filter\nSave a Filter"},
    {57604, "Save &As...", "Save the active filter under a new name\nSave As"},
    {57606, "Printer &Settings", "Change the printer and printing options\nPrinter Settings"},
    {57607, "&Print...\tCtrl+P", "Print the active report\nPrint"},
    {57609, "Pre&view", "Show the report as it will be printed\nPreview"},
    {57634, "&Copy\tCtrl+C", "Copy the selection to the clipboard\nCopy"},
    {57635, "Cu&t\tCtrl+X", "Cut the selection to the clipboard\nCut"},
    {57637, "&Paste\tCtrl+V", "Insert the clipboard contents\nPaste"},
    {57649, "&Arrange Icons", "Arrange the icons of minimised windows\nArrange Icons"},
    {57650, "&Cascade", "Arrange the windows so that they overlap\nCascade"},
    {57651, "&Tile", "Arrange the windows side by side\nTile"},
    {57664, "&About Tarvolin", "Program, database and system versions\nAbout"},
    {57665, "&Exit the application", "Quit the application\nExit"},
    {57667, "&Help Topics", "Open the help\nHelp Topics"},
    {57669, "&What's this?\tShift+F1", "Show help on a part of the window you click\nWhat's this?"},
    {57670, "Help", "Help on the active window\nHelp"},
    {59392, "&Toolbar", "Show or hide the toolbar\nToolbar"},
    {59393, "&Status Bar", "Show or hide the status bar\nStatus Bar"},
};

MenuEntry Cmd(unsigned id)
{
    return MenuEntry{id, nullptr, {}};
}
MenuEntry Sep()
{
    return MenuEntry{};
}
MenuEntry Sub(const char* title, std::vector<MenuEntry> entries)
{
    return MenuEntry{0, title, std::move(entries)};
}
} // namespace

const std::vector<CommandInfo>& AllCommands()
{
    return kCommands;
}

const CommandInfo* FindCommandInfo(unsigned id)
{
    auto it = std::find_if(kCommands.begin(), kCommands.end(), [id](const CommandInfo& c) { return c.id == id; });
    return it == kCommands.end() ? nullptr : &*it;
}

const std::vector<MenuEntry>& MainMenu()
{
    static const std::vector<MenuEntry> menu = {
        Sub("&File", {Cmd(57600), Cmd(57601), Cmd(57602), Cmd(57603), Cmd(57604), Sep(), Cmd(32812), Cmd(32814), Sep(),
                      Cmd(57607), Cmd(57609),
                      Sub("&Report", {Cmd(32832), Cmd(32833), Cmd(32834), Cmd(32835), Cmd(32836), Cmd(32853),
                                      Cmd(32854), Cmd(32855), Cmd(32856), Cmd(32857)}),
                      Cmd(57606), Sep(), Cmd(57665)}),
        Sub("&Edit", {Cmd(57635), Cmd(57634), Cmd(57637)}),
        Sub("&View", {Cmd(59392), Cmd(59393)}),
        Sub("Fi&lter", {Cmd(32786), Cmd(32859), Cmd(32816), Sep(), Cmd(32843), Sep(), Cmd(32828), Sep(), Cmd(32870),
                        Cmd(32871), Cmd(32872)}),
        Sub("&Service", {Cmd(32771), Cmd(32808)}),
        Sub("&Window", {Cmd(57650), Cmd(57651), Cmd(57649)}),
        Sub("&Help", {Cmd(57667), Cmd(57669), Sep(), Cmd(32845), Sep(), Cmd(57664)}),
    };
    return menu;
}

const std::vector<unsigned>& MainToolbar()
{
    static const std::vector<unsigned> bar = {57600, 57601, 57603, 0, 32771, 0, 32828, 32859, 32816, 32786, 0, 57669};
    return bar;
}
