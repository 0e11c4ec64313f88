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
    {HID_BASE_COMMAND + ID_FILE_NEW, "Creates a new filter from one of your groups of elements."},
    {HID_BASE_COMMAND + ID_FILE_OPEN, "Opens one of your saved filters."},
    {HID_BASE_COMMAND + ID_FILE_SAVE, "Saves the active filter."},
    {HID_BASE_COMMAND + ID_APP_ABOUT, "Shows the program's version, the versions of the databases and of the system."},
    {HID_BASE_COMMAND + ID_CONTEXT_HELP, "Click this, then click any part of the window to learn what it does."},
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
