#pragma once

// Constants of the data-access layer. The numbers are those the program's
// callers pass and compare, so they keep the values of the original engine.

// Field types (CDaoFieldInfo::m_nType, CDaoTableDef::CreateField).
enum DaoFieldType : short {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3, // 16-bit integer
    dbLong = 4,    // 32-bit integer
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Recordset types.
constexpr int dbOpenTable = 1;
constexpr int dbOpenDynaset = 2;
constexpr int dbOpenSnapshot = 4;
// Rows in the statement's order, each read once while the statement steps.
constexpr int dbOpenForwardOnly = 8;

// Execute options.
constexpr int dbFailOnError = 128;

// Field attributes.
constexpr long dbFixedField = 0x1;
constexpr long dbVariableField = 0x2;
constexpr long dbAutoIncrField = 0x10;

// Table attributes. dbTemporaryTable is this layer's own: the table lives in the
// connection's temporary store, is seen by no other connection and vanishes
// when the connection closes, also when the process dies.
constexpr long dbTemporaryTable = 0x40000000;

// Container permissions.
constexpr long dbSecNoAccess = 0x0;
constexpr long dbSecCreate = 0x1;
constexpr long dbSecFullAccess = 0xFFFFF;

// Levels of information for the GetXxxInfo calls.
constexpr int AFX_DAO_PRIMARY_INFO = 0;
constexpr int AFX_DAO_SECONDARY_INFO = 1;
constexpr int AFX_DAO_ALL_INFO = 2;

// Error numbers raised in CDaoException.
namespace DaoError {
constexpr long Generic = 3000; // an engine error without a number of its own
constexpr long NoCurrentRecord = 3021;
constexpr long DuplicateKey = 3022;
constexpr long FileNotFound = 3024;
constexpr long ReadOnly = 3027;    // cannot update: database or object is read-only
constexpr long NoWorkgroup = 3028; // workgroup file missing or unusable
constexpr long BadAccount = 3029;  // not a valid account name or password
constexpr long BadAccountName = 3030;
constexpr long BadPassword = 3031; // not a valid (database) password
constexpr long NoPermission = 3033;
constexpr long FileInUse = 3045;
constexpr long CorruptDatabase = 3049;
constexpr long CannotOpenFile = 3051; // e.g. read-only on disk when opened for writing
constexpr long SyntaxError = 3075;
constexpr long TableNotFound = 3078;
constexpr long TableExists = 3010;
constexpr long FieldTooSmall = 3163;
constexpr long DatabaseExists = 3204;
constexpr long Locked = 3218;
constexpr long InvalidOperation = 3219;
constexpr long ItemNotFound = 3265;
constexpr long BadPid = 3304;
constexpr long UnrecognizedFormat = 3343;
constexpr long ExclusivelyOpen = 3356;
constexpr long AccountExists = 3390;
constexpr long ObjectClosed = 3420;
constexpr long EngineInit = 3447; // the engine could not be started
constexpr long DataTypeMismatch = 3464;
// The database server cannot be reached or refuses the connection for
// another reason than the account (its text names the server and gives the
// client library's reason).
constexpr long ServerUnreachable = 3151;
// The connection to the database server broke during a statement; nothing
// of the statement (or of the open transaction) was saved.
constexpr long ServerConnectionLost = 3146;
} // namespace DaoError
