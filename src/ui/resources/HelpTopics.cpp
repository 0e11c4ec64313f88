#include "resources/HelpTopics.h"

#include "resources/ResourceIds.h"

#include <map>

namespace {
const std::map<unsigned, const char*> kPopups = {
    // Commands.
    {HID_BASE_COMMAND + ID_GROUPS, "Opens the Groups of Elements dialog, where you build your tree of element groups."},
    {HID_BASE_COMMAND + ID_FILTER_APPLY, "Searches the lines database with the settings of the active filter window."},
    {HID_BASE_COMMAND + ID_INFORMATION,
     "Lists the elements of both line tables with their wavelength ranges and line counts."},
    {HID_BASE_COMMAND + ID_LOG_ON, "Logs you on with your user name and password and opens the databases."},
    {HID_BASE_COMMAND + ID_LOG_OFF, "Closes all filters and reports and the databases; you can log on again."},
    {HID_BASE_COMMAND + ID_NEW_USER, "Registers a new user account (administrators only)."},
    {HID_BASE_COMMAND + ID_FILTER_COLUMNS, "Chooses which columns the result table shows."},
    {HID_BASE_COMMAND + ID_SWITCH_FILTER_REPORT, "Switches between a filter window and its report."},
    {HID_BASE_COMMAND + ID_WEB_SITE, "Opens the Tarvolin web page in your browser."},
    {HID_BASE_COMMAND + ID_FILTER_INITIAL_VALUES,
     "Sets the fields of the filter back to the ranges of the lines database."},
    {HID_BASE_COMMAND + ID_GRAPH_COPY,
     "Copies the graph of the active filter window to the clipboard as a picture of the window's size."},
    {HID_BASE_COMMAND + ID_GRAPH_COPY_SIZED,
     "Copies the graph to the clipboard as a picture of the width and height you give."},
    {HID_BASE_COMMAND + ID_GRAPH_SAVE_IMAGE,
     "Saves the graph as a PNG image or an SVG drawing of the width and height you give."},
    {HID_BASE_COMMAND + ID_GRAPH_LOG_INTENSITY,
     "Switches the graph's intensity axis between even steps and decades (1, 10, 100 and on), in which lines "
     "from 1 to 1,000,000,000 all show; lines without an intensity then stand as ticks at the axis's foot."},
    {HID_BASE_COMMAND + ID_REPORT_EXPORT_PDF,
     "Saves the active report as a PDF file with the pages, margins and paper of printing."},
    {HID_BASE_COMMAND + ID_RESULT_SAVE_CSV,
     "Saves every line the filter found, not only the first hundred of a report, as a CSV file with the "
     "columns the result table shows."},
    {HID_BASE_COMMAND + ID_RESULT_COPY_LINES,
     "Copies the selected lines of the result table to the clipboard, one line per row, the cells separated by "
     "tabs."},
    {HID_BASE_COMMAND + ID_FILE_NEW, "Creates a new filter from one of your groups of elements."},
    {HID_BASE_COMMAND + ID_FILE_OPEN, "Opens one of your saved filters."},
    {HID_BASE_COMMAND + ID_FILE_SAVE, "Saves the active filter."},
    {HID_BASE_COMMAND + ID_FILE_SAVE_AS, "Saves the active filter under a new name, as a filter of its own."},
    {HID_BASE_COMMAND + ID_APP_ABOUT, "Shows the program's version, the versions of the databases and of the system."},
    {HID_BASE_COMMAND + ID_CONTEXT_HELP, "Click this, then click any part of the window to learn what it does."},
    // Panes.
    {HID_GRAPH_VIEW,
     "The found lines as bars of intensity over wavelength. Drag a rectangle to zoom in, click the right "
     "button to see all lines again, double-click near a line to select it in the table, and step from "
     "line to line with the Left and Right arrow keys. Red bars are the lines of the element selected in "
     "the element list."},
    {HID_LIMIT_VIEW, "The settings of the search: the table, the wavelength window and its unit, the ionization "
                     "stages, the intensity or excitation ranges, the light source and the lines extension."},
    {HID_ELEMENT_VIEW, "The elements of the filter. The tick says whether an element takes part in the search; the "
                       "selected element's local windows are shown on the right. Double-click for its properties."},
    {HID_LOCAL_VIEW, "The wavelength windows of the selected element: Ins adds one, Enter changes, Del deletes; "
                     "right-click for the commands."},
    {HID_REPORT_VIEW,
     "The report of a filter window, filled from its template. Select and copy text; click the right mouse "
     "button to choose another template. The report cannot be edited."},
    {HID_RESULT_VIEW,
     "The lines the filter found. Click a column header to sort by it, hold Ctrl and click several headers to "
     "sort by them, drag a header to move its column. The selected line is marked in the graph."},
    // Controls.
    {HID_BASE_CONTROL + IDC_USER_NAME, "Your user name. The name you last logged on with is offered."},
    {HID_BASE_CONTROL + IDC_PASSWORD, "Your password. Letters are case-sensitive."},
    {HID_BASE_CONTROL + IDC_NEW_PASSWORD, "The password of the new user, at most 14 characters."},
    {HID_BASE_CONTROL + IDC_CONFIRM_PASSWORD, "Type the new user's password once more to confirm it."},
    {HID_BASE_CONTROL + IDC_PROGRAM_VERSION, "The program's name and version."},
    {HID_BASE_CONTROL + IDC_SYSTEM_VERSION, "The operating system the program runs on."},
    {HID_BASE_CONTROL + IDC_LINES_DB_VERSION, "The version of the lines database (shown once you are logged on)."},
    {HID_BASE_CONTROL + IDC_FILTERS_DB_VERSION, "The version of the filters database (shown once you are logged on)."},
    {HID_BASE_CONTROL + IDC_LIBRARY_TEXT, "The system libraries that are missing or too old."},
    {HID_BASE_CONTROL + IDC_NEW_USER_NAME,
     "The name of the new user, at most 14 characters, without the listed symbols."},
    {HID_BASE_CONTROL + IDC_TABLE_BY_ELEMENTS,
     "Each element of the table \"Lines of Elements\" with its wavelength range and number of lines."},
    {HID_BASE_CONTROL + IDC_CREATION_GROUP_TREE,
     "Your groups of elements. The new filter is made from the group you select here."},
    {HID_BASE_CONTROL + IDC_FILTER_INCLUSIVE,
     "The filter searches the elements of the group, each within its own wavelength windows if you give any."},
    {HID_BASE_CONTROL + IDC_FILTER_EXCLUSIVE, "The filter searches every element except those of the group."},
    {HID_BASE_CONTROL + IDC_FILTER_NAME,
     "The name of the filter, at most 50 characters, without the symbols | = + ' \" \\ / [ ] . , : ; ? ! < >. "
     "Each of your filters has a name of its own."},
    {HID_BASE_CONTROL + IDC_OPEN_GROUP_TREE, "Your groups of elements. Select one to list its saved filters."},
    {HID_BASE_CONTROL + IDC_FILTER_LIST, "The saved filters of the selected group. Double-click one to open it."},
    {HID_BASE_CONTROL + IDC_OPEN_FILTER, "Opens the selected filter."},
    {HID_BASE_CONTROL + IDC_DELETE_FILTER, "Deletes the selected filter after asking you."},
    {HID_BASE_CONTROL + IDC_TABLE_BY_WAVES,
     "Each element of the table \"Lines Length\" with its wavelength range and number of lines."},
};
} // namespace

const char* FindHelpPopup(unsigned context)
{
    auto it = kPopups.find(context);
    return it == kPopups.end() ? nullptr : it->second;
}
