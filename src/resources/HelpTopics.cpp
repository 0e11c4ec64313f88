#include "resources/HelpTopics.h"

#include <map>

namespace {
const std::map<unsigned, const char*> kPopups = {
    // Commands (0x10000 + command number).
    {0x10000 + 32771, "Opens the Groups of Elements dialog, where you build your tree of element groups."},
    {0x10000 + 32786, "Searches the lines database with the settings of the active filter window."},
    {0x10000 + 32808, "Lists the elements of both line tables with their wavelength ranges and line counts."},
    {0x10000 + 32812, "Logs you on with your user name and password and opens the databases."},
    {0x10000 + 32813, "Closes all filters and reports and the databases; you can log on again."},
    {0x10000 + 32814, "Registers a new user account (administrators only)."},
    {0x10000 + 32816, "Chooses which columns the result table shows."},
    {0x10000 + 32828, "Switches between a filter window and its report."},
    {0x10000 + 32845, "Opens the Tarvolin web page in your browser."},
    {0x10000 + 32859, "Sets the fields of the filter back to the ranges of the lines database."},
    {0x10000 + 32870,
     "Copies the graph of the active filter window to the clipboard as a picture of the window's size."},
    {0x10000 + 32871, "Copies the graph to the clipboard as a picture of the width and height you give."},
    {0x10000 + 32872, "Saves the graph as a PNG image or an SVG drawing of the width and height you give."},
    {0x10000 + 57600, "Creates a new filter from one of your groups of elements."},
    {0x10000 + 57601, "Opens one of your saved filters."},
    {0x10000 + 57603, "Saves the active filter."},
    {0x10000 + 57664, "Shows the program's version, the versions of the databases and of the system."},
    {0x10000 + 57669, "Click this, then click any part of the window to learn what it does."},
    // Panes (0x20000 + the pane's number).
    {0x20077, "The found lines as bars of intensity over wavelength. Drag a rectangle to zoom in, click the right "
              "button to see all lines again, double-click near a line to select it in the table, and step from "
              "line to line with the Left and Right arrow keys. Red bars are the lines of the element selected in "
              "the element list."},
    // Controls (0x50000 + control ID).
    {0x50000 + 1005, "Your user name. The name you last logged on with is offered."},
    {0x50000 + 1006, "Your password. Letters are case-sensitive."},
    {0x50000 + 1007, "The password of the new user, at most 14 characters."},
    {0x50000 + 1008, "Type the new user's password once more to confirm it."},
    {0x50000 + 1063, "The program's name and version."},
    {0x50000 + 1064, "The operating system the program runs on."},
    {0x50000 + 1065, "The version of the lines database (shown once you are logged on)."},
    {0x50000 + 1066, "The version of the filters database (shown once you are logged on)."},
    {0x50000 + 1067, "The system libraries that are missing or too old."},
    {0x50000 + 1106, "The name of the new user, at most 14 characters, without the listed symbols."},
    {0x50000 + 1153, "Each element of the table \"Lines of Elements\" with its wavelength range and number of lines."},
    {0x50000 + 1154, "Each element of the table \"Lines Length\" with its wavelength range and number of lines."},
};
} // namespace

const char* FindHelpPopup(unsigned context)
{
    auto it = kPopups.find(context);
    return it == kPopups.end() ? nullptr : it->second;
}
