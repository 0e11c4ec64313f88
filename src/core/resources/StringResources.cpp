#include "resources/StringResources.h"

#include "resources/ResourceIds.h"

#include <map>
#include <utility>

namespace {
// The program's string table, by resource number. Texts are UTF-8.
const std::pair<unsigned, const char*> kStringTable[] = {
    {ID_REPORT_1, "Choose the current report for demonstration\nReport"},
    {IDS_PRODUCT_NAME, "Tarvolin"},
    {IDS_APP_TITLE, "Tarvolin"},
    {IDS_IDLE_MESSAGE, "Ready"},
    {IDS_ARE_YOU_SURE, "Are you sure?"},
    {IDS_GROUP_ELEMENTS_INACCESSIBLE,
     "One or more elements in the associated group will be inaccessible. Do you want to continue?"},
    {IDS_REENTER_PASSWORD, "Please re-enter your password"},
    {IDS_GROUPS_ROOT, "Groups"},
    {IDS_ALL_SOURCES, "<All sources>"},
    {IDS_PROCESSING, "Processing..."},
    {IDS_INQUIRY_EXECUTION, "Inquiry execution"},
    {ID_INDICATOR_USER, " "},
    {ID_INDICATOR_LINES, "              Empty                "},
    {IDS_LINES_FOUND, "%d lines found"},
    {IDS_INCLUSIVE, "Inclusive"},
    {IDS_EXCLUSIVE, "Exclusive"},
    {IDS_NO_ELEMENT_CHOSEN, "There is no chosen elements. Choose the first element in the group."},
    {IDS_COLUMN_ELEMENT, "Element"},
    {IDS_COLUMN_LINES_LENGTH, "Lines length"},
    {IDS_COLUMN_LINES, "Lines"},
    {IDS_ENTER_DATABASE, "Please enter the database"},
    {IDS_ENTER_SYSTEM_ERROR, "Error on entering the system!\nLines database or filters file are not found or damaged. "
                             "Please choose lines database."},
    {IDS_OUTSIDE_SYSTEM, "Outside the system"},
    {IDS_GROUP_EMPTY_NO_FILTER, "Group of elements is empty. Cannot create a filter!"},
    {IDS_NEED_ADMIN_RIGHTS, "To create a user account you must have administrator rights"},
    {IDS_PARENT_GROUP_EMPTY, "Cannot create a new group. Parent group is empty."},
    {IDS_DELETE_EMPTY_GROUP,
     "The group is empty and will be deleted with all its subgroups!\n Are you sure you want to delete it?"},
    {IDS_GROUP_NAME_EXISTS, "The group with such a name already exists. Please choose another name."},
    {IDS_DONE, "Done"},
    {IDS_MIN_EXCEEDS_MAX, "Minimum value exceeds the maximum value"},
    {IDS_SOURCE_NOT_SET, "<Source was not set>"},
    {IDS_NAME_EMPTY, "Name cannot be empty!"},
    {IDS_ELEMENTS_LOADING, "Elements loading"},
    {IDS_FIELD_BORDERS_LOADING, "Fields borders loading"},
    {IDS_FILTER_NAME_EXISTS, "The filter with such a name already exists. Please, choose another name."},
    {IDS_FILTER_NAME_FORBIDDEN, "Filter name cannot contain symbols %s"},
    {IDS_REPORT, "REPORT"},
    {IDS_EXIT_SYSTEM, "Exit the &System (Log Off)"},
    {IDS_MIN, "Min"},
    {IDS_MAX, "Max"},
    {IDS_OK, "OK"},
    {IDS_ELEMENT_PROPERTIES, "Properties of the Element"},
    {IDS_INVALID_IONISATION_LIMIT, "Invalid data on ionization limit value is set!"},
    {IDS_TABLE_WAVELENGTHS, "Table \"Lines Length\""},
    {IDS_TABLE_ELEMENT_LINES, "Table \"Lines of Elements\""},
    {IDS_LOG_ON_SYSTEM, "Log on to the &system..."},
    {IDS_LANTHANIDES, "* Lanthanides"},
    {IDS_ACTINIDES, "** Actinides"},
    {IDS_FILTER, "Filter"},
    {IDS_GROUP_NAME_FORBIDDEN, "Group name cannot contain symbols %s"},
    {IDS_INVALID_LOGON, "The user name or password are invalid!"},
    {IDS_USER_EXISTS, "Sorry, the user with such a name already exists!"},
    {IDS_GROUP_HAS_FILTERS, "The group contains saved filters. Delete the group?"},
    {IDS_GROUP_FILTERS_OPEN, "You cannot delete this group because its filters or subgroups are opened. To delete the "
                             "group close the filters first!"},
    {IDS_RESET_FILTER_FIELDS, "To set the initial settings for the filter fields?"},
    {IDS_TABLE_OUTDATED,
     "The table does not correspond to the filter settings. Please click Apply Filter to update it."},
    {IDS_NEW_GROUP, "New group"},
    {IDS_SAVE_REPORT, "Do you want to save the report [%1]?"},
    {IDS_ENTER_NUMBER, "Please enter a number."},
    {IDS_ENTER_INTEGER, "Please enter a whole number."},
    {IDS_NUMBER_RANGE, "Please enter a number between %1 and %2"},
    {IDS_INTEGER_RANGE, "Please enter a whole number between %1 and %2."},
    {IDS_USER_NAME_FORBIDDEN, "User's name cannot contain symbols  %s"},
    {IDS_PASSWORD_FORBIDDEN, "User's password cannot contain symbols  %s"},
    {IDS_DELETE_FILTER, "Are you sure you want to delete the filter \"%s\" ?"},
    {IDS_GROUP_DEPTH_LIMIT, "The limit amount of enclosed subgroups is achieved."},
    {IDS_NO_ELEMENT_INFO, "There is no information in Tarvolin database on the element \"%s\"."},
    {IDS_SAVE_GROUPS, "Do you want to save changes in the groups of elements?"},
    {IDS_NO_LINES_FOUND, "There are no lines found matching your filter settings!"},
    {IDS_LIBRARIES_MISSING, "The following system libraries are not found or out of date:"},
    {IDS_LIBRARIES_DOWNLOAD, "You have to download all the missing libraries for a correct performance. You can "
                             "download libraries installers from the CD-Rom disc with program installers of Tarvolin."},
    {IDS_FILTER_DAMAGED, "The filter cannot be opened: its stored contents are damaged."},
    {IDS_TEMPLATE_UNREADABLE, "The report template %1 cannot be read: %2"},
    {IDS_TEMPLATE_NOT_RTF, "The report template %1 is not a rich-text file."},
    {IDS_REPORT_NOT_SAVED, "The report could not be saved to %1: %2"},
    {IDS_PDF_NOT_EXPORTED, "The report could not be exported to %1: %2"},
    {IDS_CSV_NOT_SAVED, "The found lines could not be saved to %1: %2"},
    {IDS_ASK_TO_SAVE, "Save changes to %1?"},
    {IDS_GROUP_GONE, "The group ' %s ' is no longer in the filters database: another running copy of the program "
                     "has deleted it. Its changes are not saved; it leaves the tree with its subgroups."},
    {IDS_LINES_TABLE_MISSING, "The lines database '%1' has no table '%2'."},
    {IDS_FILTERS_TABLE_MISSING, "The filters database '%1' has no table '%2'."},
    {IDS_WAVE_UNIT_ANGSTROM, "\u00c5"},
    {IDS_TABLE_HAS_NO_LINES, "%1: the table holds no lines."},
    {IDS_DATA_FOLDER_NOT_MADE, "The folder %1 for your filters and user accounts cannot be made: %2"},
    {IDS_DATA_FILE_NOT_MADE, "The file %1 cannot be made: %2"},
    {IDS_SHARED_DATA_FOLDER_MISSING, "The folder %1, which the setting DataFolder names for the filters database "
                                     "and the workgroup file, does not exist. Ask the administrator of this computer "
                                     "to make it."},
    {IDS_DATA_FOLDER_SETTING_RELATIVE, "The setting DataFolder, \"%1\", is not an absolute path and is not taken; "
                                       "your own folder %2 is used."},
    {IDS_REPORT_PAGE, "Page %1 of %2"},
    {IDS_LINES_COLUMN_MISSING, "The lines database '%1' has no column '%3' in table '%2'."},
    {IDS_FILTERS_COLUMN_MISSING, "The filters database '%1' has no column '%3' in table '%2'."},
    {IDS_LINES_COLUMN_TYPE,
     "In the lines database '%1', column '%3' of table '%2' has the wrong type: it must hold %4."},
    {IDS_FILTERS_COLUMN_TYPE,
     "In the filters database '%1', column '%3' of table '%2' has the wrong type: it must hold %4."},
    {IDS_HOLDS_WHOLE_NUMBERS, "whole numbers"},
    {IDS_HOLDS_NUMBERS, "numbers"},
    {IDS_HOLDS_YES_NO, "yes or no"},
    {IDS_HOLDS_TEXT, "text"},
    {IDS_HOLDS_BINARY, "binary data"},
    {IDS_HOLDS_ROW_KEY, "the key the database gives each new row (declared INTEGER PRIMARY KEY)"},
    {IDS_FILTER_GROUP_GONE, "The filter \"%1\" is not saved: its group ' %2 ' is no longer in the filters "
                            "database; another running copy of the program has deleted it."},
    {IDS_FILTER_CHANGED_ELSEWHERE,
     "The filter \"%1\" was saved by another running copy of the program after it was opened here, and saving it "
     "now would overwrite those changes. It is not saved.\nDo you want to reload the filter as it is stored? The "
     "changes made in this window will be lost."},
    {IDS_GROUP_PARENT_GONE, "The group ' %s ' is not saved: the group it belongs to is no longer in the filters "
                            "database; another running copy of the program has deleted it. It leaves the tree with "
                            "its subgroups."},
    {IDS_GROUP_CHANGED_ELSEWHERE,
     "The group ' %s ' was saved by another running copy of the program after it was read here, and saving it now "
     "would overwrite those changes. It is not saved, nor are the groups after it.\nDo you want to reload the groups "
     "as they are stored? Your unsaved changes to the groups will be lost."},
    {IDS_FILTER_NAME_INVALID,
     "The filter name cannot be stored: a filter name has at most %1 characters, none of them a control character."},
    // Identifying lines.
    {IDS_PEAKS_UNREADABLE, "The peak list %1 cannot be read: %2"},
    {IDS_PEAKS_NOT_TEXT, "The peak list %1 is not a text file."},
    {IDS_PEAKS_EMPTY, "The peak list %1 holds no peaks."},
    {IDS_PEAK_BAD_ROW, "Line %1: %2; the row is left out."},
    {IDS_PEAK_NOT_NUMBER, "\"%1\" is not a number"},
    {IDS_PEAK_NO_WAVELENGTH, "the row has no wavelength before its separator"},
    {IDS_PEAK_INTENSITY_NOT_NUMBER, "the intensity \"%1\" is not a number"},
    {IDS_PEAK_TOO_MANY_VALUES, "%1 values, where a wavelength and an intensity are read"},
    {IDS_PEAK_NOT_POSITIVE, "the wavelength %1 is not above 0"},
    {IDS_PEAK_NEGATIVE_INTENSITY, "the intensity %1 is below 0"},
    {IDS_PEAK_NOT_CONVERTIBLE, "the air wavelength %1 cannot be converted to vacuum"},
    {IDS_PEAKS_CLIPBOARD, "on the clipboard"},
    {IDS_NEAR_NO_WAVELENGTH, "Type a wavelength and press Enter."},
    {IDS_NEAR_BAD_WAVELENGTH, "\"%1\" is not a wavelength: type a number above 0, such as 3247.54."},
    {IDS_NEAR_BAD_TOLERANCE, "The tolerance \"%1\" is not a number above 0: type one, or leave the field empty to "
                             "take each line's own precision."},
    {IDS_NEAR_BAD_INTENSITY, "The minimum intensity \"%1\" is not a whole number: type one, or leave the field "
                             "empty."},
    {IDS_NEAR_NOT_IN_SYSTEM, "Log on to the system to look up lines."},
    {IDS_NEAR_NONE, "No line lies within %1 of %2."},
    {IDS_NEAR_FOUND, "%1 lines within %2 of %3, nearest first."},
    {IDS_NEAR_FOUND_ONE, "1 line within %1 of %2."},
    {IDS_SAVE_IDENTIFICATION, "Save the identification of %1 before it closes?"},
    {IDS_NEAR_NO_LINE_BEYOND, "No line lies %1 %2."},
    {IDS_IDENTIFY_EVIDENCE, "%1: %2 of %3 peaks matched"},
    {IDS_IDENTIFY_STRONG, "%1 of its %2 strongest lines in the range matched"},
    {IDS_IDENTIFY_NO_STRONG, "no strong line of it in the range"},
    {IDS_IDENTIFY_MISSING_ONE, "1 strong line without a peak (%1)"},
    {IDS_IDENTIFY_MISSING, "%1 strong lines without a peak (%2)"},
    {IDS_IDENTIFICATION_NAME_EXISTS, "An identification with such a name already exists. Please choose another name."},
    {IDS_IDENTIFICATION_NOT_SAVED, "The identification could not be saved: %1"},
    {IDS_IDENTIFICATION_DAMAGED, "The identification cannot be opened: its stored contents are damaged."},
    {IDS_DELETE_IDENTIFICATION, "Are you sure you want to delete the identification \"%1\"?"},
    {IDS_IDENTIFY_NO_LINES, "The lines database has no lines to compare the peaks with: %1"},
    {IDS_IDENTIFY_CSV_NOT_SAVED, "The table could not be saved to %1: %2"},
    {IDS_ALL_ELEMENTS, "All elements"},
    {IDS_SEARCH_CANCELLED, "The search was cancelled."},
    {IDS_FILTERS_ON_NETWORK_SHARE,
     "The filters database %1 lies on a network file system (%2).\nWhen it is used from several computers at once, "
     "it can be damaged and groups and filters can be lost. To share groups and filters between computers, keep them "
     "on a database server: choose \"Server\" when you log on (see SERVER.md in the program's documentation).\nThis "
     "warning is not shown again for this file."},
    {IDS_LINES_VERSION_DIFFERS,
     "The lines database of this computer (version \"%1\") is not the one the groups and filters on the server "
     "were made with (version \"%2\").\nSearches here can find other lines than on the laboratory's other "
     "computers."},
    {IDS_CONNECTION_TLS, " %1, encrypted (TLS)"},
    {IDS_CONNECTION_NO_TLS, " %1, not encrypted"},
    {IDS_SERVER_ADDRESS_INVALID,
     "Please enter the server's name or address (letters, digits, '.', '-' and '_'; an IPv6 address; or the folder "
     "of the server's socket, beginning with '/'), its port (1 to 65535) and the name of the database."},
};

const std::map<unsigned, const char*>& Strings()
{
    static const std::map<unsigned, const char*> strings(std::begin(kStringTable), std::end(kStringTable));
    return strings;
}
} // namespace

const char* FindResourceString(unsigned id)
{
    const auto it = Strings().find(id);
    return it == Strings().end() ? nullptr : it->second;
}

std::vector<unsigned> StringResourceNumbers()
{
    std::vector<unsigned> numbers;
    for (const auto& entry : kStringTable)
        numbers.push_back(entry.first);
    return numbers;
}
