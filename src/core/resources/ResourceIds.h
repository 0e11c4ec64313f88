#pragma once

// The program's resource numbers by name: strings, commands, menus and
// pictures, dialogs, controls and help contexts. Every number is defined
// here once; the tables that give texts, menus and help read these names.

// Strings ------------------------------------------------------------------

// The framework's.
constexpr unsigned IDS_APP_TITLE = 57344;    // "Tarvolin"
constexpr unsigned IDS_IDLE_MESSAGE = 57345; // "Ready"
constexpr unsigned IDS_ASK_TO_SAVE = 61699;  // "Save changes to %1?"
// The product name in the framework's default document titles ("Tarvolin1").
constexpr unsigned IDS_PRODUCT_NAME = 128;

// The program's own messages and texts.
constexpr unsigned IDS_ARE_YOU_SURE = 61216;
constexpr unsigned IDS_GROUP_ELEMENTS_INACCESSIBLE = 61217;
constexpr unsigned IDS_REENTER_PASSWORD = 61223;
constexpr unsigned IDS_GROUPS_ROOT = 61225; // "Groups"
constexpr unsigned IDS_ALL_SOURCES = 61228;
constexpr unsigned IDS_PROCESSING = 61232;
constexpr unsigned IDS_INQUIRY_EXECUTION = 61234;
// The status-bar panes of the user and of the lines found: a pane's number
// is the string it shows at first, which also fixes the width of the lines
// pane (the padded "Empty").
constexpr unsigned ID_INDICATOR_USER = 61235;
constexpr unsigned ID_INDICATOR_LINES = 61237;
constexpr unsigned IDS_LINES_FOUND = 61238; // "%d lines found"
constexpr unsigned IDS_INCLUSIVE = 61239;
constexpr unsigned IDS_EXCLUSIVE = 61240;
constexpr unsigned IDS_NO_ELEMENT_CHOSEN = 61241;
constexpr unsigned IDS_COLUMN_ELEMENT = 61244;
constexpr unsigned IDS_COLUMN_LINES_LENGTH = 61245;
constexpr unsigned IDS_COLUMN_LINES = 61246;
constexpr unsigned IDS_ENTER_DATABASE = 61247;
constexpr unsigned IDS_ENTER_SYSTEM_ERROR = 61248;
constexpr unsigned IDS_OUTSIDE_SYSTEM = 61249;
constexpr unsigned IDS_GROUP_EMPTY_NO_FILTER = 61250;
constexpr unsigned IDS_NEED_ADMIN_RIGHTS = 61252;
constexpr unsigned IDS_PARENT_GROUP_EMPTY = 61253;
constexpr unsigned IDS_DELETE_EMPTY_GROUP = 61254;
constexpr unsigned IDS_GROUP_NAME_EXISTS = 61255;
constexpr unsigned IDS_DONE = 61256;
constexpr unsigned IDS_MIN_EXCEEDS_MAX = 61257;
constexpr unsigned IDS_SOURCE_NOT_SET = 61258;
constexpr unsigned IDS_NAME_EMPTY = 61259;
constexpr unsigned IDS_ELEMENTS_LOADING = 61260;
constexpr unsigned IDS_FIELD_BORDERS_LOADING = 61261;
constexpr unsigned IDS_FILTER_NAME_EXISTS = 61262;
constexpr unsigned IDS_FILTER_NAME_FORBIDDEN = 61263;
constexpr unsigned IDS_REPORT = 61264;
constexpr unsigned IDS_EXIT_SYSTEM = 61265; // the menu text of ID_LOG_OFF
constexpr unsigned IDS_MIN = 61266;
constexpr unsigned IDS_MAX = 61267;
constexpr unsigned IDS_OK = 61268;
constexpr unsigned IDS_ELEMENT_PROPERTIES = 61269;
constexpr unsigned IDS_INVALID_IONISATION_LIMIT = 61270;
constexpr unsigned IDS_TABLE_WAVELENGTHS = 61272;
constexpr unsigned IDS_TABLE_ELEMENT_LINES = 61273;
constexpr unsigned IDS_LOG_ON_SYSTEM = 61274; // the menu text of ID_LOG_ON
constexpr unsigned IDS_LANTHANIDES = 61276;
constexpr unsigned IDS_ACTINIDES = 61277;
constexpr unsigned IDS_FILTER = 61278;
constexpr unsigned IDS_GROUP_NAME_FORBIDDEN = 61281;
constexpr unsigned IDS_INVALID_LOGON = 61282;
constexpr unsigned IDS_USER_EXISTS = 61283;
constexpr unsigned IDS_GROUP_HAS_FILTERS = 61284;
constexpr unsigned IDS_GROUP_FILTERS_OPEN = 61285;
constexpr unsigned IDS_RESET_FILTER_FIELDS = 61286;
constexpr unsigned IDS_TABLE_OUTDATED = 61287;
constexpr unsigned IDS_NEW_GROUP = 61288;
constexpr unsigned IDS_SAVE_REPORT = 61289;
constexpr unsigned IDS_ENTER_NUMBER = 61290;
constexpr unsigned IDS_ENTER_INTEGER = 61291;
constexpr unsigned IDS_NUMBER_RANGE = 61293;
constexpr unsigned IDS_INTEGER_RANGE = 61294;
constexpr unsigned IDS_USER_NAME_FORBIDDEN = 61296;
constexpr unsigned IDS_PASSWORD_FORBIDDEN = 61297;
constexpr unsigned IDS_DELETE_FILTER = 61298;
constexpr unsigned IDS_GROUP_DEPTH_LIMIT = 61299;
constexpr unsigned IDS_NO_ELEMENT_INFO = 61301;
constexpr unsigned IDS_SAVE_GROUPS = 61302;
constexpr unsigned IDS_NO_LINES_FOUND = 61303;
constexpr unsigned IDS_LIBRARIES_MISSING = 61304;
constexpr unsigned IDS_LIBRARIES_DOWNLOAD = 61306;
constexpr unsigned IDS_FILTER_DAMAGED = 61340;
// A report template that cannot be used.
constexpr unsigned IDS_TEMPLATE_UNREADABLE = 61360;
constexpr unsigned IDS_TEMPLATE_NOT_RTF = 61361;
// Shared and damaged files; the information dialog's unit and empty table.
constexpr unsigned IDS_GROUP_GONE = 61380;
constexpr unsigned IDS_LINES_TABLE_MISSING = 61381;
constexpr unsigned IDS_FILTERS_TABLE_MISSING = 61382;
constexpr unsigned IDS_WAVE_UNIT_ANGSTROM = 61383;
constexpr unsigned IDS_TABLE_HAS_NO_LINES = 61384;
// The user's data folder of an installed program.
constexpr unsigned IDS_DATA_FOLDER_NOT_MADE = 61416;
constexpr unsigned IDS_DATA_FILE_NOT_MADE = 61417;
constexpr unsigned IDS_SHARED_DATA_FOLDER_MISSING = 61418;
constexpr unsigned IDS_DATA_FOLDER_SETTING_RELATIVE = 61419;
// The page numbers of a printed report.
constexpr unsigned IDS_REPORT_PAGE = 61400;
// Columns of the databases that the log-on refuses, and what they must hold.
constexpr unsigned IDS_LINES_COLUMN_MISSING = 61401;
constexpr unsigned IDS_FILTERS_COLUMN_MISSING = 61402;
constexpr unsigned IDS_LINES_COLUMN_TYPE = 61403;
constexpr unsigned IDS_FILTERS_COLUMN_TYPE = 61404;
constexpr unsigned IDS_HOLDS_WHOLE_NUMBERS = 61405;
constexpr unsigned IDS_HOLDS_NUMBERS = 61406;
constexpr unsigned IDS_HOLDS_YES_NO = 61407;
constexpr unsigned IDS_HOLDS_TEXT = 61408;
constexpr unsigned IDS_HOLDS_BINARY = 61409;
constexpr unsigned IDS_HOLDS_ROW_KEY = 61410;
// Saves that another running copy's changes refuse, and names the store refuses.
constexpr unsigned IDS_FILTER_GROUP_GONE = 61411;
constexpr unsigned IDS_FILTER_CHANGED_ELSEWHERE = 61412;
constexpr unsigned IDS_GROUP_PARENT_GONE = 61413;
constexpr unsigned IDS_GROUP_CHANGED_ELSEWHERE = 61414;
constexpr unsigned IDS_FILTER_NAME_INVALID = 61415;
// A report, its PDF or the found lines that could not be written.
constexpr unsigned IDS_REPORT_NOT_SAVED = 61370;
constexpr unsigned IDS_PDF_NOT_EXPORTED = 61371;
constexpr unsigned IDS_CSV_NOT_SAVED = 61372;
// Identifying lines: lines near a wavelength, and a peak list ranked by
// element (tarvo-identify gives the same messages).
constexpr unsigned IDS_PEAKS_UNREADABLE = 61420;
constexpr unsigned IDS_PEAKS_NOT_TEXT = 61421;
constexpr unsigned IDS_PEAKS_EMPTY = 61422;
constexpr unsigned IDS_PEAK_BAD_ROW = 61423;
constexpr unsigned IDS_PEAK_NOT_NUMBER = 61424;
constexpr unsigned IDS_PEAK_NO_WAVELENGTH = 61425;
constexpr unsigned IDS_PEAK_INTENSITY_NOT_NUMBER = 61426;
constexpr unsigned IDS_PEAK_TOO_MANY_VALUES = 61427;
constexpr unsigned IDS_PEAK_NOT_POSITIVE = 61428;
constexpr unsigned IDS_PEAK_NEGATIVE_INTENSITY = 61429;
constexpr unsigned IDS_PEAK_NOT_CONVERTIBLE = 61430;
constexpr unsigned IDS_PEAKS_CLIPBOARD = 61431;
constexpr unsigned IDS_NEAR_NO_WAVELENGTH = 61432;
constexpr unsigned IDS_NEAR_BAD_WAVELENGTH = 61433;
constexpr unsigned IDS_NEAR_BAD_TOLERANCE = 61434;
constexpr unsigned IDS_NEAR_BAD_INTENSITY = 61435;
constexpr unsigned IDS_NEAR_NOT_IN_SYSTEM = 61436;
constexpr unsigned IDS_NEAR_NONE = 61437;
constexpr unsigned IDS_NEAR_FOUND = 61438;
constexpr unsigned IDS_NEAR_NO_LINE_BEYOND = 61439;
constexpr unsigned IDS_IDENTIFY_EVIDENCE = 61440;
constexpr unsigned IDS_IDENTIFY_MISSING = 61441;
constexpr unsigned IDS_IDENTIFICATION_NAME_EXISTS = 61442;
constexpr unsigned IDS_IDENTIFICATION_NOT_SAVED = 61443;
constexpr unsigned IDS_IDENTIFICATION_DAMAGED = 61444;
constexpr unsigned IDS_DELETE_IDENTIFICATION = 61445;
constexpr unsigned IDS_IDENTIFY_NO_LINES = 61447;
constexpr unsigned IDS_IDENTIFY_CSV_NOT_SAVED = 61448;
constexpr unsigned IDS_ALL_ELEMENTS = 61449;
constexpr unsigned IDS_IDENTIFY_STRONG = 61450;
constexpr unsigned IDS_IDENTIFY_NO_STRONG = 61451;
constexpr unsigned IDS_IDENTIFY_MISSING_ONE = 61452;
constexpr unsigned IDS_NEAR_FOUND_ONE = 61453;
constexpr unsigned IDS_SAVE_IDENTIFICATION = 61454;
// A search the user stopped with Esc.
constexpr unsigned IDS_SEARCH_CANCELLED = 61390;
// The log-on on this computer or on a database server.
constexpr unsigned IDS_FILTERS_ON_NETWORK_SHARE = 61460;
constexpr unsigned IDS_LINES_VERSION_DIFFERS = 61461;
constexpr unsigned IDS_CONNECTION_TLS = 61462;
constexpr unsigned IDS_CONNECTION_NO_TLS = 61463;
constexpr unsigned IDS_SERVER_ADDRESS_INVALID = 61464;

// Commands -----------------------------------------------------------------
// A command's prompt may also stand in the string table under its number.

// The program's.
constexpr unsigned ID_GROUPS = 32771;
constexpr unsigned ID_FILTER_APPLY = 32786;
// The local wavelength windows of the filter window.
constexpr unsigned ID_LIMIT_DELETE = 32796;
constexpr unsigned ID_LIMIT_ADD = 32797;
constexpr unsigned ID_LIMIT_CHANGE = 32798;
constexpr unsigned ID_INFORMATION = 32808;
constexpr unsigned ID_LOG_ON = 32812;
constexpr unsigned ID_LOG_OFF = 32813;
constexpr unsigned ID_NEW_USER = 32814;
constexpr unsigned ID_FILTER_COLUMNS = 32816;
constexpr unsigned ID_SWITCH_FILTER_REPORT = 32828;
// The report templates 1 to 10, in two runs of five.
constexpr unsigned ID_REPORT_1 = 32832;
constexpr unsigned ID_REPORT_2 = 32833;
constexpr unsigned ID_REPORT_3 = 32834;
constexpr unsigned ID_REPORT_4 = 32835;
constexpr unsigned ID_REPORT_5 = 32836;
constexpr unsigned ID_REPORT_6 = 32853;
constexpr unsigned ID_REPORT_7 = 32854;
constexpr unsigned ID_REPORT_8 = 32855;
constexpr unsigned ID_REPORT_9 = 32856;
constexpr unsigned ID_REPORT_10 = 32857;
constexpr unsigned ID_ELEMENT_PROPERTIES = 32843;
constexpr unsigned ID_WEB_SITE = 32845;
// The element menu: the pages 0 to 4 of the property sheet, in page order.
constexpr unsigned ID_GENERAL_PROPERTIES = 32847;
constexpr unsigned ID_PHYSICAL_PROPERTIES = 32848;
constexpr unsigned ID_ATOMIC_PROPERTIES = 32849;
constexpr unsigned ID_ELEMENT_HISTORY = 32850;
constexpr unsigned ID_LITERATURE = 32851;
constexpr unsigned ID_FILTER_INITIAL_VALUES = 32859;
// Pictures of the line graph: the clipboard at the window's size or at a
// size the user gives, and a PNG or SVG file.
constexpr unsigned ID_GRAPH_COPY = 32870;
constexpr unsigned ID_GRAPH_COPY_SIZED = 32871;
constexpr unsigned ID_GRAPH_SAVE_IMAGE = 32872;
constexpr unsigned ID_GRAPH_FIRST_IMAGE = ID_GRAPH_COPY;
constexpr unsigned ID_GRAPH_LAST_IMAGE = ID_GRAPH_SAVE_IMAGE;
// The graph's intensity axis in decades (a check mark).
constexpr unsigned ID_GRAPH_LOG_INTENSITY = 32873;
// The report as PDF, the whole result as CSV and the selected lines as
// tab-separated text.
constexpr unsigned ID_REPORT_EXPORT_PDF = 32880;
constexpr unsigned ID_RESULT_SAVE_CSV = 32881;
constexpr unsigned ID_RESULT_COPY_LINES = 32882;
// Identifying lines: the lines near a typed wavelength, a peak list ranked
// by element, and the identifications saved in the filters database.
constexpr unsigned ID_LINES_NEAR = 32900;
constexpr unsigned ID_IDENTIFY_PEAKS = 32901;
constexpr unsigned ID_OPEN_IDENTIFICATION = 32902;

// The framework's.
constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_CLOSE = 57602;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_WINDOW_ARRANGE = 57649;
constexpr unsigned ID_WINDOW_CASCADE = 57650;
constexpr unsigned ID_WINDOW_TILE_HORZ = 57651;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;
constexpr unsigned ID_HELP_INDEX = 57666;
constexpr unsigned ID_HELP_FINDER = 57667;
constexpr unsigned ID_CONTEXT_HELP = 57669;
constexpr unsigned ID_HELP = 57670;
constexpr unsigned ID_DEFAULT_HELP = 57671;
constexpr unsigned ID_NEXT_PANE = 57680;
constexpr unsigned ID_PREV_PANE = 57681;
constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// Menus, toolbars, icons and pictures ----------------------------------------

// The main window: its menu, toolbar, icon and help topic.
constexpr unsigned IDR_MAINFRAME = 128;
// Report windows: their document template and icon.
constexpr unsigned IDR_REPORTTYPE = 130;
constexpr unsigned IDI_LOGON = 144;
constexpr unsigned IDI_NEW_USER = 147;
// Filter documents: the template, the filter window's icon and help topic.
constexpr unsigned IDR_TARVOTYPE = 129;
// The result table's row picture (a small table) and its header's sort
// arrows (up, then down).
constexpr unsigned IDB_RESULT_ROW = 179;
constexpr unsigned IDB_SORT_ARROWS = 185;
// The element menu of the periodic table (ID_GENERAL_PROPERTIES ...).
constexpr unsigned IDR_ELEMENTMENU = 209;
// The context menu of the local wavelength windows.
constexpr unsigned IDR_LOCALMENU = 166;
constexpr unsigned IDB_SPLASH = 236;

// Dialogs ------------------------------------------------------------------

constexpr unsigned IDD_ABOUTBOX = 100;
// The criteria form and the element list of the filter window.
constexpr unsigned IDD_LIMIT_VIEW = 103;
constexpr unsigned IDD_ELEMENT_VIEW = 158;
constexpr unsigned IDD_LOCAL_LIMITS = 167;
constexpr unsigned IDD_GROUPS = 137;
constexpr unsigned IDD_LOGON = 141;
constexpr unsigned IDD_NEW_USER = 146;
constexpr unsigned IDD_INFORMATION = 182;
// The filter dialogs.
constexpr unsigned IDD_FILTER_CREATION = 171;
constexpr unsigned IDD_FILTER_SAVING = 180;
constexpr unsigned IDD_OPEN_FILTER = 181;
constexpr unsigned IDD_COLUMNS = 187;
// The pages of the element property sheet.
constexpr unsigned IDD_PROP_ATOMIC = 193;
constexpr unsigned IDD_PROP_HISTORY = 194;
constexpr unsigned IDD_PROP_GENERAL = 195;
constexpr unsigned IDD_PROP_PHYSICAL = 196;
constexpr unsigned IDD_PROP_LITERATURE = 197;
constexpr unsigned IDD_SPLASH = 228;
constexpr unsigned IDD_LIBRARY_CHECK = 232;
// Identifying lines: the lines near a wavelength, the peak list, saving and
// opening identifications, the result window.
constexpr unsigned IDD_LINES_NEAR = 260;
constexpr unsigned IDD_IDENTIFY_PEAKS = 261;
constexpr unsigned IDD_IDENTIFICATION_SAVING = 262;
constexpr unsigned IDD_OPEN_IDENTIFICATION = 263;
constexpr unsigned IDD_IDENTIFICATION = 264;

// Controls -----------------------------------------------------------------
// A control's number is its objectName; OK and Cancel are IDOK and IDCANCEL.

// A label that no code addresses.
constexpr int IDC_STATIC = -1;

// Windows made at run time. The status bar carries the number of the
// command that shows and hides it.
constexpr int IDC_STATUS_PROGRESS = 1; // the progress bar in the status bar
constexpr unsigned IDW_STATUS_BAR = ID_VIEW_STATUS_BAR;

// About box.
constexpr int IDC_PROGRAM_VERSION = 1063;
constexpr int IDC_SYSTEM_VERSION = 1064;
constexpr int IDC_LINES_DB_VERSION = 1065;
constexpr int IDC_FILTERS_DB_VERSION = 1066;

// Library check. The atomic property page uses the same number for
// IDC_PROP_NMR_FREQUENCY.
constexpr int IDC_LIBRARY_TEXT = 1067;

// Log-on and new user.
constexpr int IDC_USER_NAME = 1005;
constexpr int IDC_PASSWORD = 1006;
constexpr int IDC_NEW_PASSWORD = 1007;
constexpr int IDC_CONFIRM_PASSWORD = 1008;
constexpr int IDC_NEW_USER_NAME = 1106;
// Where the log-on finds the accounts and the filters: this computer or a
// database server (its name, port and database).
constexpr int IDC_LOGON_THIS_COMPUTER = 1260;
constexpr int IDC_LOGON_SERVER = 1261;
constexpr int IDC_SERVER_HOST = 1262;
constexpr int IDC_SERVER_PORT = 1263;
constexpr int IDC_SERVER_DATABASE = 1264;

// Information on the lines database.
constexpr int IDC_TABLE_BY_ELEMENTS = 1153;
constexpr int IDC_TABLE_BY_WAVES = 1154;

// The criteria form. A label's number is that of its field's caption.
constexpr int IDC_WAVE_MIN = 1010;
constexpr int IDC_WAVE_MAX = 1011;
constexpr int IDC_EXCITATION_MIN = 1014;
constexpr int IDC_EXCITATION_MAX = 1015;
constexpr int IDC_IONISATION_MIN = 1016;
constexpr int IDC_IONISATION_MAX = 1017;
constexpr int IDC_SOURCE = 1018;
constexpr int IDC_DELTA = 1019;
constexpr int IDC_NANOMETRES = 1020;
constexpr int IDC_ANGSTROMS = 1021;
constexpr int IDC_ARC_MIN = 1022;
constexpr int IDC_ARC_MAX = 1023;
constexpr int IDC_SPARK_MIN = 1024;
constexpr int IDC_SPARK_MAX = 1025;
constexpr int IDC_OVERLAPPING = 1041;
constexpr int IDC_NONOVERLAPPING = 1042;
constexpr int IDC_DELTA_LABEL = 1043;
constexpr int IDC_BY_ELEMENTS = 1044;
constexpr int IDC_BY_WAVELENGTHS = 1045;
constexpr int IDC_SOURCE_LABEL = 1046;
constexpr int IDC_EXCITATION_LABEL = 1047;
constexpr int IDC_ARC_LABEL = 1048;
constexpr int IDC_SPARK_LABEL = 1049;
constexpr int IDC_LINES_EXTENSION = 1105;

// The element list, and the local window dialog ("Min", "Max").
constexpr int IDC_ELEMENT_LIST = 1029;
constexpr int IDC_LIMIT_MIN = 1010;
constexpr int IDC_LIMIT_MAX = 1011;
// Columns dialog: the check list of the result table's columns.
constexpr int IDC_COLUMNS_LIST = 1065;

// Groups dialog. The periodic table is made with number 1 and gets
// IDC_PERIODIC_TABLE once the tree is loaded.
constexpr int IDC_NEW_GROUP = 52;
constexpr int IDC_DELETE_GROUP = 54;
constexpr int IDC_RENAME_GROUP = 55;
constexpr int IDC_APPLY_GROUPS = 56;
constexpr int IDC_PERIODIC_TABLE_INITIAL = 1;
constexpr int IDC_PERIODIC_TABLE = 117;
constexpr int IDC_GROUP_TREE = 1000;
constexpr int IDC_GROUP_ELEMENTS = 1004;

// Filter dialogs. Their "Groups" buttons carry the number of the Groups
// command (ID_GROUPS).
constexpr int IDC_CREATION_GROUP_TREE = 1038;
constexpr int IDC_FILTER_INCLUSIVE = 1039;
constexpr int IDC_FILTER_EXCLUSIVE = 1040;
constexpr int IDC_FILTER_NAME = 1051;
constexpr int IDC_DELETE_FILTER = 1052;
constexpr int IDC_FILTER_LIST = 1054;
constexpr int IDC_OPEN_GROUP_TREE = 1056;
constexpr int IDC_OPEN_FILTER = 1156;

// Element property sheet: General page.
constexpr int IDC_PROP_NUMBER = 1081;
constexpr int IDC_PROP_NAME = 1084;
constexpr int IDC_PROP_LATIN_NAME = 1085;
constexpr int IDC_PROP_MOLAR_VOLUME = 1086;
constexpr int IDC_PROP_NEUTRONS = 1087;
constexpr int IDC_PROP_SYNTHETIC = 1088;
constexpr int IDC_PROP_GROUP = 1089;
constexpr int IDC_PROP_GROUP_NAME = 1090;
constexpr int IDC_PROP_SUBGROUP = 1091;
constexpr int IDC_PROP_CRYSTAL_STRUCTURE = 1092;
constexpr int IDC_PROP_DENSITY = 1093;
constexpr int IDC_PROP_OXIDATION_STATES = 1094;
constexpr int IDC_PROP_ACID_BASE = 1095;
constexpr int IDC_PROP_PERIOD = 1096;
constexpr int IDC_PROP_ROW = 1097;
constexpr int IDC_PROP_ATOMIC_WEIGHT = 1098;

// Physical Properties page.
constexpr int IDC_PROP_REFLECTIVITY = 1102;
constexpr int IDC_PROP_REFRACTIVE_INDEX = 1103;
constexpr int IDC_PROP_YOUNGS_MODULUS = 1121;
constexpr int IDC_PROP_RIGIDITY_MODULUS = 1122;
constexpr int IDC_PROP_BULK_MODULUS = 1123;
constexpr int IDC_PROP_ELASTICITY_MODULUS = 1124;
constexpr int IDC_PROP_MINERAL_HARDNESS = 1125;
constexpr int IDC_PROP_BRINELL_HARDNESS = 1126;
constexpr int IDC_PROP_VICKERS_HARDNESS = 1127;
constexpr int IDC_PROP_VAPORIZATION_ENTHALPY = 1128;
constexpr int IDC_PROP_FORMATION_ENTHALPY = 1129;
constexpr int IDC_PROP_FUSION_ENTHALPY = 1130;
constexpr int IDC_PROP_SOUND_VELOCITY = 1131;
constexpr int IDC_PROP_POISSONS_RATIO = 1132;
constexpr int IDC_PROP_RESISTIVITY = 1133;
constexpr int IDC_PROP_CONDUCTIVITY = 1134;
constexpr int IDC_PROP_THERMAL_CONDUCTIVITY = 1135;
constexpr int IDC_PROP_SPECIFIC_HEAT = 1136;
constexpr int IDC_PROP_MELTING_POINT = 1138;
constexpr int IDC_PROP_BOILING_POINT = 1139;

// Atomic page. The shells K to Q are not numbered in order.
constexpr int IDC_PROP_NMR_FREQUENCY = 1067;
constexpr int IDC_PROP_ATOMIC_RADIUS = 1068;
constexpr int IDC_PROP_COVALENT_RADIUS = 1069;
constexpr int IDC_PROP_PAULING_RADIUS = 1070;
constexpr int IDC_PROP_VAN_DER_WAALS_RADIUS = 1071;
constexpr int IDC_PROP_PAULING_ELECTRONEGATIVITY = 1072;
constexpr int IDC_PROP_ALLRED_ROCHOW_ELECTRONEGATIVITY = 1073;
constexpr int IDC_PROP_IONIZATION_1 = 1074;
constexpr int IDC_PROP_IONIZATION_2 = 1075;
constexpr int IDC_PROP_IONIZATION_3 = 1076;
constexpr int IDC_PROP_IONIZATION_4 = 1077;
constexpr int IDC_PROP_IONIZATION_5 = 1078;
constexpr int IDC_PROP_SHELL_K = 1079;
constexpr int IDC_PROP_SHELL_L = 1080;
constexpr int IDC_PROP_SHELL_M = 1082;
constexpr int IDC_PROP_SHELL_N = 1083;
constexpr int IDC_PROP_SHELL_O = 1099;
constexpr int IDC_PROP_SHELL_P = 1100;
constexpr int IDC_PROP_SHELL_Q = 1101;
constexpr int IDC_PROP_BOND_LENGTH = 1104;

// History and Literature pages.
constexpr int IDC_PROP_HISTORY = 1118;
constexpr int IDC_PROP_LITERATURE = 1120;

// Identifying lines.
constexpr int IDC_NEAR_WAVE = 1200;
constexpr int IDC_NEAR_TOLERANCE = 1201;
constexpr int IDC_NEAR_ANGSTROMS = 1202;
constexpr int IDC_NEAR_NANOMETRES = 1203;
constexpr int IDC_NEAR_TABLE = 1204;
constexpr int IDC_NEAR_GROUP = 1205;
constexpr int IDC_NEAR_MIN_INTENSITY = 1206;
constexpr int IDC_NEAR_MESSAGE = 1207;
constexpr int IDC_NEAR_LINES = 1208;
constexpr int IDC_PEAKS_FILE = 1210;
constexpr int IDC_PEAKS_BROWSE = 1211;
constexpr int IDC_PEAKS_CLIPBOARD = 1212;
constexpr int IDC_PEAKS_ANGSTROMS = 1213;
constexpr int IDC_PEAKS_NANOMETRES = 1214;
constexpr int IDC_PEAKS_AIR = 1215;
constexpr int IDC_PEAKS_VACUUM = 1216;
constexpr int IDC_PEAKS_OWN_PRECISION = 1217;
constexpr int IDC_PEAKS_FIXED_TOLERANCE = 1218;
constexpr int IDC_PEAKS_TOLERANCE = 1219;
constexpr int IDC_PEAKS_GROUP = 1220;
constexpr int IDC_PEAKS_TABLE = 1221;
constexpr int IDC_PEAKS_MIN_INTENSITY = 1222;
constexpr int IDC_PEAKS_REPORT = 1223;
constexpr int IDC_IDENTIFICATION_NAME = 1230;
constexpr int IDC_IDENTIFICATION_MESSAGE = 1231;
constexpr int IDC_IDENTIFICATION_LIST = 1232;
constexpr int IDC_OPEN_IDENTIFICATION = 1233;
constexpr int IDC_DELETE_IDENTIFICATION = 1234;
constexpr int IDC_RESULT_SUMMARY = 1240;
constexpr int IDC_RESULT_ELEMENTS = 1241;
constexpr int IDC_RESULT_PEAKS = 1242;
constexpr int IDC_RESULT_GRAPH = 1243;
constexpr int IDC_RESULT_SAVE = 1244;
constexpr int IDC_RESULT_ELEMENTS_CSV = 1245;
constexpr int IDC_RESULT_PEAKS_CSV = 1246;

// Help contexts --------------------------------------------------------------
// A topic's context is its base plus the number of what it describes.

constexpr unsigned HID_BASE_COMMAND = 0x10000;  // + command
constexpr unsigned HID_BASE_RESOURCE = 0x20000; // + window or dialog
constexpr unsigned HID_BASE_CONTROL = 0x50000;  // + control

// The main window's topic, which also answers the help index and finder.
constexpr unsigned HIDR_MAINFRAME = HID_BASE_RESOURCE + IDR_MAINFRAME;
// The panes of the filter window.
constexpr unsigned HID_GRAPH_VIEW = HID_BASE_RESOURCE + 0x77;
constexpr unsigned HID_LIMIT_VIEW = HID_BASE_RESOURCE + IDD_LIMIT_VIEW;
constexpr unsigned HID_ELEMENT_VIEW = HID_BASE_RESOURCE + IDD_ELEMENT_VIEW;
constexpr unsigned HID_LOCAL_VIEW = HID_BASE_RESOURCE + 0x78;
// The report view.
constexpr unsigned HID_REPORT_VIEW = HID_BASE_RESOURCE + 0x76;
constexpr unsigned HID_RESULT_VIEW = HID_BASE_RESOURCE + 0x79;
