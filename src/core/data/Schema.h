#pragma once

#include <QString>
#include <QStringList>
#include <array>

// Table and column names of the lines database ("Tarvo.dat") and the filters
// database ("Setting.dat"), and the statements that create them. Names are
// exactly as stored; SQL compares them without regard to case.
namespace Schema {

// --- lines database ---------------------------------------------------------

constexpr auto kElements = "Elements";
constexpr auto kElementsZ = "z";
constexpr auto kElementsName = "name";
constexpr auto kElementsSymbol = "symbol";
constexpr auto kElementsPeriod = "period";
constexpr auto kElementsMetal = "metal";
constexpr auto kElementsGroup = "egroup";

// Values of Elements.metal.
constexpr int kMetal = 1;
constexpr int kMetalloid = 0;
constexpr int kNonMetal = -1;

// Columns both line tables share.
constexpr auto kElement = "Element";
constexpr auto kWave = "Wave";
constexpr auto kIonisation = "Ionisation";
constexpr auto kIonisation2 = "Ionisation2";
constexpr auto kHarrison = "Harrison";
constexpr auto kSnoska = "Snoska";
// The decimals of Wave as its source stated them, in ångström terms; a
// column of both line tables that older lines databases lack.
constexpr auto kWaveDecimals = "WaveDecimals";

constexpr auto kElementLines = "ElementLines";
constexpr auto kIonisation3 = "Ionisation3";
constexpr auto kExcitation = "Excitation";
constexpr auto kExcitation2 = "Excitation2";
constexpr auto kExcitation3 = "Excitation3";
constexpr auto kBright = "Bright";
constexpr auto kSelfReversalBright = "Self_Reversal_Bright";
constexpr auto kSource = "Source"; // column of ElementLines, also the table
constexpr auto kE1 = "E1";

constexpr auto kWaveLengths = "WaveLengths";
constexpr auto kIonRely1 = "Ion_Rely1";
constexpr auto kIonRely2 = "Ion_Rely2";
constexpr auto kArc = "Arc";
constexpr auto kSpark = "Spark";
constexpr auto kSelfReversalA = "Self_Reversal_A";
constexpr auto kSelfReversalS = "Self_Reversal_S";
constexpr auto kKant = "Kant";
constexpr auto kGas = "Gas";

constexpr auto kSourceTable = "Source";
constexpr auto kSourceName = "Name";
constexpr auto kSourceDescription = "Description";

constexpr auto kTableHeader = "TableHeader";
constexpr auto kTableHeaderTable = "Table";
constexpr auto kTableHeaderEnglish = "English";

// The keys of TableHeader the result table asks for, one per result column.
constexpr std::array<const char*, 11> kResultColumnKeys = {
    "Element", "Wave", "Ionisation", "Excitation", "Bright", "E1", "Source", "Snoska", "Arc", "Spark", "Gas"};

constexpr auto kAbout = "About"; // in both databases
constexpr auto kAboutVersion = "Version";

constexpr auto kPropertyEn = "PropertyEn";
constexpr auto kPropertyRu = "PropertyRu";

// How a column of PropertyEn/PropertyRu is stored.
enum class PropertyStorage {
    Integer, // 32-bit integer
    Text,    // short text
    Memo,    // long text
    YesNo,
    Single, // single-precision real
    Double, // double-precision real
};

struct PropertyColumn {
    const char* name;
    PropertyStorage storage;
};

constexpr int kPropertyColumnCount = 60;
// The columns in their fixed order; column 0, "Number", is the atomic number
// and the key.
const std::array<PropertyColumn, kPropertyColumnCount>& PropertyColumns();
constexpr auto kPropertyNumber = "Number";
// Index of a property column by its exact name, -1 when there is none.
int PropertyColumnIndex(const QString& name);

// --- filters database -------------------------------------------------------

constexpr auto kGroupElem = "GroupElem";
constexpr auto kGroupElemId = "ID";
constexpr auto kGroupElemName = "Name";
constexpr auto kGroupElemParentId = "Parent_id";
constexpr auto kGroupElemUser = "User";
constexpr auto kGroupElemState = "State";
constexpr int kStateLength = 110;
// How often the row was written: a save of the row made from an older
// reading is refused. 0 for a new row.
constexpr auto kGroupElemRevision = "Revision";
// The open generation of the filters database (CDaoDatabase::
// GetOpenGeneration) in which the row was inserted; 0 when not known.
constexpr auto kGroupElemGeneration = "Generation";

constexpr auto kFilters = "Filters";
constexpr auto kFiltersFilterName = "FilterName";
constexpr auto kFiltersGroupElemId = "GroupElemID";
constexpr auto kFiltersUser = "User";
constexpr auto kFiltersDocumentContents = "DocumentContents";
constexpr auto kFiltersDocSize = "DocSize";
constexpr auto kFiltersRevision = "Revision"; // as GroupElem's
// A filter's name has at most this many characters.
constexpr int kFilterNameLength = 50;

// Columns later versions added to tables of the filters database. A file
// without one gets it when it is opened, with the value 0 in every row, and
// is otherwise unchanged.
struct AddedColumn {
    const char* table;
    const char* column;
};
constexpr std::array<AddedColumn, 3> kAddedFiltersColumns = {{
    {kGroupElem, kGroupElemRevision},
    {kGroupElem, kGroupElemGeneration},
    {kFilters, kFiltersRevision},
}};
// "ALTER TABLE ... ADD COLUMN ..." for one of them.
QString AddColumnStatement(const AddedColumn& added);

// --- statements -------------------------------------------------------------

// The declared column type of a property column ("INTEGER", "FLOAT", ...).
QString PropertyDeclaredType(PropertyStorage storage);

// CREATE TABLE statement of one table of either database (PropertyEn and
// PropertyRu included), or an empty text for an unknown name.
QString CreateTableStatement(const QString& table);

// The tables of each database in the order they are created.
QStringList LinesDatabaseTables();
QStringList FiltersDatabaseTables();

// CREATE INDEX statements of the line tables (element and wavelength).
QStringList LinesIndexStatements();

// Everything that makes an empty database: the tables, then the indexes.
QStringList LinesDatabaseStatements();
QStringList FiltersDatabaseStatements();

// A name in brackets, as the statements write every column name.
QString Bracket(const QString& name);

} // namespace Schema
