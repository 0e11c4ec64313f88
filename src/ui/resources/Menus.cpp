#include "resources/Menus.h"

#include "resources/ResourceIds.h"

#include <algorithm>

namespace {
const std::vector<CommandInfo> kCommands = {
    {ID_GROUPS, "&Groups...\tCtrl+G", "Edit your groups of elements\nGroups"},
    {ID_FILTER_APPLY, "&Apply a Filter\tCtrl+F", "Search the lines with the settings of the filter\nApply a Filter"},
    {ID_INFORMATION, "&Information...\tCtrl+I", "Information on the lines database\nInformation"},
    {ID_LOG_ON, "Log on to the System", "Log on with your user name and password\nLog on"},
    {ID_LOG_OFF, "Exit the &System (Log Off)",
     "Log off: close every filter, report and database; Tarvolin stays open for the next log-on\nExit the system"},
    {ID_NEW_USER, "Register a &New User...", "Register a new user account\nNew user"},
    {ID_FILTER_COLUMNS, "&Columns\tCtrl+L", "Choose the columns of the result table\nColumns"},
    {ID_SWITCH_FILTER_REPORT, "Switching between Filter and &Report",
     "Switch between the filter and its report\nFilter or report"},
    {ID_REPORT_1, "Report", "Choose the current report for demonstration\nReport"},
    {ID_REPORT_2, "Report", "Choose the current report for demonstration\nReport"},
    {ID_REPORT_3, "Report", "Choose the current report for demonstration\nReport"},
    {ID_REPORT_4, "Report", "Choose the current report for demonstration\nReport"},
    {ID_REPORT_5, "Report", "Choose the current report for demonstration\nReport"},
    {ID_ELEMENT_PROPERTIES, "&Properties of the Element...\tCtrl+E",
     "Properties of the selected element\nProperties of the Element"},
    {ID_WEB_SITE, "Tarvolin on the &Web", "Open the Tarvolin web page\nTarvolin on the Web"},
    {ID_REPORT_6, "Report", "Choose the current report for demonstration\nReport"},
    {ID_REPORT_7, "Report", "Choose the current report for demonstration\nReport"},
    {ID_REPORT_8, "Report", "Choose the current report for demonstration\nReport"},
    {ID_REPORT_9, "Report", "Choose the current report for demonstration\nReport"},
    {ID_REPORT_10, "Report", "Choose the current report for demonstration\nReport"},
    {ID_FILTER_INITIAL_VALUES, "Set up &initial values in a filter",
     "Set the filter fields to the ranges of the database\nSet up initial values"},
    {ID_GRAPH_COPY, "Copy the &Graph\tCtrl+Shift+C", "Copy the graph to the clipboard as a picture\nCopy the Graph"},
    {ID_GRAPH_COPY_SIZED, "Copy the Graph at a Si&ze...",
     "Copy the graph to the clipboard as a picture of the size you give\nCopy the Graph at a Size"},
    {ID_GRAPH_SAVE_IMAGE, "&Save the Graph as Image...",
     "Save the graph as a PNG image or an SVG drawing\nSave the Graph as Image"},
    {ID_GRAPH_LOG_INTENSITY, "Logarit&hmic Intensity Axis",
     "Show the graph's intensities in decades, 1, 10, 100 and on\nLogarithmic Intensity Axis"},
    {ID_REPORT_EXPORT_PDF, "Export as P&DF...", "Save the report as a PDF file, as it is printed\nExport as PDF"},
    {ID_RESULT_SAVE_CSV, "Save the Lines as CS&V...",
     "Save every found line in a CSV file for spreadsheets\nSave the Lines as CSV"},
    {ID_RESULT_COPY_LINES, "Copy the Selected &Lines\tCtrl+C",
     "Copy the selected lines of the result table as tab-separated text\nCopy the Selected Lines"},
    {ID_FILE_NEW, "Cre&ate a Filter\tCtrl+N", "Create a new filter\nCreate a Filter"},
    {ID_FILE_OPEN, "&Open a Filter\tCtrl+O", "Open a saved filter\nOpen a Filter"},
    {ID_FILE_CLOSE, "&Close the Filter", "Close the active window\nClose"},
    {ID_FILE_SAVE, "&Save a Filter\tCtrl+S", "Save the active filter\nSave a Filter"},
    {ID_FILE_SAVE_AS, "Save &As...", "Save the active filter under a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Printer &Settings", "Change the printer and printing options\nPrinter Settings"},
    {ID_FILE_PRINT, "&Print...\tCtrl+P", "Print the active report\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Pre&view", "Show the report as it will be printed\nPreview"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C", "Copy the selection to the clipboard\nCopy"},
    {ID_EDIT_CUT, "Cu&t\tCtrl+X", "Cut the selection to the clipboard\nCut"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V", "Insert the clipboard contents\nPaste"},
    {ID_WINDOW_ARRANGE, "&Arrange Icons", "Arrange the icons of minimised windows\nArrange Icons"},
    {ID_WINDOW_CASCADE, "&Cascade", "Arrange the windows so that they overlap\nCascade"},
    {ID_WINDOW_TILE_HORZ, "&Tile", "Arrange the windows side by side\nTile"},
    {ID_APP_ABOUT, "&About Tarvolin", "Program, database and system versions\nAbout"},
    {ID_APP_EXIT, "&Exit the Application (Close Tarvolin)", "Log off if logged on, and close Tarvolin\nExit"},
    {ID_HELP_FINDER, "&Help Topics", "Open the help\nHelp Topics"},
    {ID_CONTEXT_HELP, "&What's this?\tShift+F1", "Show help on a part of the window you click\nWhat's this?"},
    {ID_HELP, "Help", "Help on the active window\nHelp"},
    {ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToolbar"},
    {ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nStatus Bar"},
    // Identifying lines.
    {ID_LINES_NEAR, "Lines &Near a Wavelength...\tCtrl+K",
     "Every line of every element near a wavelength you type, nearest first\nLines Near a Wavelength"},
    {ID_IDENTIFY_PEAKS, "Identify a &Peak List...",
     "Rank the elements whose lines explain a list of measured peaks\nIdentify a Peak List"},
    {ID_OPEN_IDENTIFICATION, "Saved I&dentifications...",
     "Open or delete the identifications you saved\nSaved Identifications"},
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
        Sub("&File", {Cmd(ID_FILE_NEW), Cmd(ID_FILE_OPEN), Cmd(ID_FILE_CLOSE), Cmd(ID_FILE_SAVE), Cmd(ID_FILE_SAVE_AS),
                      Sep(), Cmd(ID_LOG_ON), Cmd(ID_NEW_USER), Sep(), Cmd(ID_FILE_PRINT), Cmd(ID_FILE_PRINT_PREVIEW),
                      Sub("&Report",
                          {Cmd(ID_REPORT_1), Cmd(ID_REPORT_2), Cmd(ID_REPORT_3), Cmd(ID_REPORT_4), Cmd(ID_REPORT_5),
                           Cmd(ID_REPORT_6), Cmd(ID_REPORT_7), Cmd(ID_REPORT_8), Cmd(ID_REPORT_9), Cmd(ID_REPORT_10)}),
                      Cmd(ID_REPORT_EXPORT_PDF), Cmd(ID_FILE_PRINT_SETUP), Sep(), Cmd(ID_APP_EXIT)}),
        Sub("&Edit", {Cmd(ID_EDIT_CUT), Cmd(ID_EDIT_COPY), Cmd(ID_EDIT_PASTE)}),
        Sub("&View", {Cmd(ID_VIEW_TOOLBAR), Cmd(ID_VIEW_STATUS_BAR)}),
        Sub("Fi&lter",
            {Cmd(ID_FILTER_APPLY), Cmd(ID_FILTER_INITIAL_VALUES), Cmd(ID_FILTER_COLUMNS), Cmd(ID_RESULT_SAVE_CSV),
             Cmd(ID_RESULT_COPY_LINES), Sep(), Cmd(ID_ELEMENT_PROPERTIES), Sep(), Cmd(ID_SWITCH_FILTER_REPORT), Sep(),
             Cmd(ID_GRAPH_COPY), Cmd(ID_GRAPH_COPY_SIZED), Cmd(ID_GRAPH_SAVE_IMAGE), Cmd(ID_GRAPH_LOG_INTENSITY)}),
        Sub("&Service", {Cmd(ID_GROUPS), Cmd(ID_INFORMATION), Sep(), Cmd(ID_LINES_NEAR), Cmd(ID_IDENTIFY_PEAKS),
                         Cmd(ID_OPEN_IDENTIFICATION)}),
        Sub("&Window", {Cmd(ID_WINDOW_CASCADE), Cmd(ID_WINDOW_TILE_HORZ), Cmd(ID_WINDOW_ARRANGE)}),
        Sub("&Help", {Cmd(ID_HELP_FINDER), Cmd(ID_CONTEXT_HELP), Sep(), Cmd(ID_WEB_SITE), Sep(), Cmd(ID_APP_ABOUT)}),
    };
    return menu;
}

const std::vector<unsigned>& MainToolbar()
{
    static const std::vector<unsigned> bar = {
        ID_FILE_NEW,
        ID_FILE_OPEN,
        ID_FILE_SAVE,
        0,
        ID_GROUPS,
        ID_LINES_NEAR,
        0,
        ID_SWITCH_FILTER_REPORT,
        ID_FILTER_INITIAL_VALUES,
        ID_FILTER_COLUMNS,
        ID_FILTER_APPLY,
        0,
        ID_CONTEXT_HELP,
    };
    return bar;
}
