/*
 * Holds the table layouts of the lines and filters databases and turns them into the SQL text that
 * creates or extends them; no statement is run here. CreateTableStatement picks a table's layout
 * by its name, and the statement lists call it for each name in a table list, so a table has to be
 * in both places to be created. The two property tables are built from a single column array,
 * which callers can also read by position or search by name. The functions share only constant
 * data, so the same arguments give the same text on every call.
 */
#include "data/Schema.h"

namespace Schema {
namespace {
using S = PropertyStorage;

// The place of an entry is its column index for the callers: "Sub Group" is column 6 and "Melting
// Point,K" column 33, and an entry put in the middle moves all later ones. Names are stored letter
// for letter, down to the missing space after that comma. An entry more than kPropertyColumnCount
// does not compile, but one too few would leave the last place with a null name.
constexpr std::array<PropertyColumn, kPropertyColumnCount> kPropertyColumns = {{
    {"Number", S::Integer},
    {"Title", S::Text},
    {"Latin Title", S::Text},
    {"Symbol", S::Text},
    {"Group", S::Text},
    {"Group Name", S::Text},
    {"Sub Group", S::YesNo},
    {"Period", S::Text},
    {"Row", S::Integer},
    {"History", S::Memo},
    {"Atomic Weight", S::Double},
    {"Molar volume", S::Single},
    {"Number of Neutron", S::Integer},
    {"Synthetic", S::Text},
    {"Crystal Structure", S::Text},
    {"Density of Solid", S::Single},
    {"Oxidation States", S::Text},
    {"Acid/Base Properties", S::Text},
    {"List of the literature", S::Memo},
    {"Youngs modulus", S::Single},
    {"Rigidity modulus", S::Single},
    {"Bulk modulus", S::Single},
    {"Modulus of elasticity", S::Text},
    {"Mineral hardness", S::Text},
    {"Brinell hardness", S::Single},
    {"Vickers hardness", S::Single},
    {"Velocity of sound", S::Single},
    {"Poissons ratio", S::Single},
    {"Electrical resistivity", S::Text},
    {"Electrical Conductivity", S::Text},
    {"Thermal Conductivity", S::Text},
    {"Specific Heat", S::Single},
    {"Specific resistance", S::Text},
    {"Melting Point,K", S::Single},
    {"Boiling Point,K", S::Single},
    {"Reflectivity", S::Integer},
    {"Refractive index", S::Text},
    {"Enthalpies vaporization", S::Single},
    {"Enthalpies of formation in a gas phase", S::Single},
    {"Enthalpies fusion", S::Single},
    {"Bond Length", S::Single},
    {"Frequencies NMR for nucleuses", S::Single},
    {"Atomic Radius", S::Single},
    {"Covalent Radius", S::Single},
    {"Pauling Radius of the +1 ion", S::Single},
    {"Van der Waals Radius", S::Single},
    {"Electronegativity (by Pauling)", S::Single},
    {"Electronegativity (by Allred Rochow)", S::Single},
    {"K", S::Integer},
    {"L", S::Integer},
    {"M", S::Integer},
    {"N", S::Integer},
    {"O", S::Integer},
    {"P", S::Integer},
    {"Q", S::Integer},
    {"First ionization potential", S::Double},
    {"Second ionization potential", S::Double},
    {"Third ionization potential", S::Double},
    {"Fourth ionization potential", S::Double},
    {"Fifth ionization potential", S::Double},
}};

// A column of a CREATE TABLE statement. The name is given without brackets, since Create adds
// them; the type is copied as written and may carry constraints such as PRIMARY KEY.
struct Column {
    const char* name;
    const char* type;
};

// The columns of kAddedFiltersColumns: whole numbers, 0 unless written.
constexpr const char* kAddedColumnType = "INTEGER NOT NULL DEFAULT 0";

// The order of the list becomes the column order of the table. For the table Source the result is
// CREATE TABLE [Source] ([Name] TEXT(50), [Description] TEXT(255)).
QString Create(const char* table, std::initializer_list<Column> columns)
{
    QStringList parts;
    for (const Column& c : columns)
        parts << Bracket(QLatin1String(c.name)) + QLatin1Char(' ') + QLatin1String(c.type);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Bracket(QLatin1String(table)), parts.join(QStringLiteral(", ")));
}

// Gives PropertyEn and PropertyRu identical columns, so they can differ only in table name and
// rows. The statement begins CREATE TABLE [PropertyEn] ([Number] INTEGER PRIMARY KEY, [Title]
// TEXT(255).
QString CreateProperties(const char* table)
{
    QStringList parts;
    for (const PropertyColumn& c : kPropertyColumns) {
        QString part = Bracket(QLatin1String(c.name)) + QLatin1Char(' ') + PropertyDeclaredType(c.storage);
        // The names are compared as text; comparing the two char pointers would compare addresses,
        // and equal literals need not share one. The key allows at most one row per atomic number.
        if (QLatin1String(c.name) == QLatin1String(kPropertyNumber))
            part += QStringLiteral(" PRIMARY KEY");
        parts << part;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Bracket(QLatin1String(table)), parts.join(QStringLiteral(", ")));
}
} // namespace

// The array lives as long as the program, so callers may keep the reference.
const std::array<PropertyColumn, kPropertyColumnCount>& PropertyColumns()
{
    return kPropertyColumns;
}

// Case counts here, unlike in SQL: "Number" gives 0 and "number" gives -1. The result must be
// tested for -1 before it is used as an index.
int PropertyColumnIndex(const QString& name)
{
    for (int i = 0; i < kPropertyColumnCount; ++i)
        if (name == QLatin1String(kPropertyColumns[i].name))
            return i;
    return -1;
}

QString PropertyDeclaredType(PropertyStorage storage)
{
    // There is no default label, so a compiler can warn about a storage kind without a case. Such
    // a value would reach the empty text below, and its column would be declared without a type. A
    // new kind also needs a case in HoldsOf of SchemaCheck.cpp.
    switch (storage) {
    case S::Integer:
        return QStringLiteral("INTEGER");
    case S::Text:
        return QStringLiteral("TEXT(255)");
    case S::Memo:
        return QStringLiteral("MEMO");
    case S::YesNo:
        return QStringLiteral("BOOLEAN");
    case S::Single:
        return QStringLiteral("FLOAT");
    case S::Double:
        return QStringLiteral("DOUBLE");
    }
    return QString();
}

// The brackets let SQL accept names that are keywords or contain spaces and signs, such as [Table]
// in TableHeader or [Acid/Base Properties]. A closing bracket within the name is not escaped, so a
// name must not contain one.
QString Bracket(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The name must match exactly: "filters" gives the empty text, although SQL would take it for
// Filters.
QString CreateTableStatement(const QString& table)
{
    // Marks are 16-bit, stages bytes, as the readers expect; the arc and spark
    // intensities are 32-bit, since relative intensities reach 2,000,000.
    if (table == QLatin1String(kElements))
        return Create(kElements, {{kElementsZ, "SMALLINT"},
                                  {kElementsName, "TEXT(50)"},
                                  {kElementsSymbol, "TEXT(3)"},
                                  {kElementsPeriod, "SMALLINT"},
                                  {kElementsMetal, "SMALLINT"},
                                  {kElementsGroup, "SMALLINT"}});
    // Columns that share a name with WaveLengths need not share a type: Harrison is text here and
    // a number there. Source is a column of this table and also, as kSourceTable, a table of its
    // own.
    if (table == QLatin1String(kElementLines))
        return Create(kElementLines, {{kElement, "TEXT(3)"},
                                      {kWave, "DOUBLE"},
                                      {kExcitation, "DOUBLE"},
                                      {kExcitation2, "DOUBLE"},
                                      {kExcitation3, "DOUBLE"},
                                      {kIonisation, "TINYINT"},
                                      {kIonisation2, "TINYINT"},
                                      {kIonisation3, "TINYINT"},
                                      {kBright, "DOUBLE"},
                                      {kSelfReversalBright, "SMALLINT"},
                                      {kHarrison, "TEXT(2)"},
                                      {kSource, "TEXT(50)"},
                                      {kE1, "DOUBLE"},
                                      {kSnoska, "TEXT(255)"},
                                      {kWaveDecimals, "SMALLINT"}});
    // Arc and Spark must not be narrowed to the SMALLINT of their neighbours, which ends at
    // 32,767.
    if (table == QLatin1String(kWaveLengths))
        return Create(kWaveLengths, {{kElement, "TEXT(3)"},
                                     {kWave, "DOUBLE"},
                                     {kIonisation, "TINYINT"},
                                     {kIonisation2, "TINYINT"},
                                     {kIonRely1, "SMALLINT"},
                                     {kIonRely2, "SMALLINT"},
                                     {kArc, "INTEGER"},
                                     {kSpark, "INTEGER"},
                                     {kSelfReversalA, "SMALLINT"},
                                     {kSelfReversalS, "SMALLINT"},
                                     {kHarrison, "SMALLINT"},
                                     {kKant, "SMALLINT"},
                                     {kGas, "INTEGER"},
                                     {kSnoska, "TEXT(255)"},
                                     {kWaveDecimals, "SMALLINT"}});
    if (table == QLatin1String(kSourceTable))
        return Create(kSourceTable, {{kSourceName, "TEXT(50)"}, {kSourceDescription, "TEXT(255)"}});
    if (table == QLatin1String(kTableHeader))
        return Create(kTableHeader, {{kTableHeaderTable, "TEXT(50)"}, {kTableHeaderEnglish, "TEXT(255)"}});
    if (table == QLatin1String(kAbout))
        return Create(kAbout, {{kAboutVersion, "TEXT(50)"}});
    if (table == QLatin1String(kPropertyEn))
        return CreateProperties(kPropertyEn);
    if (table == QLatin1String(kPropertyRu))
        return CreateProperties(kPropertyRu);
    // ID has to stay a key that the database generates, because CheckFiltersColumns refuses any
    // other. The 110 of State repeats kStateLength and must change with it. Revision and
    // Generation take their type from the constant that AddColumnStatement uses, so new and
    // extended files declare them alike.
    if (table == QLatin1String(kGroupElem))
        return Create(kGroupElem, {{kGroupElemId, "INTEGER PRIMARY KEY AUTOINCREMENT"},
                                   {kGroupElemName, "TEXT(255)"},
                                   {kGroupElemParentId, "INTEGER"},
                                   {kGroupElemUser, "TEXT(50)"},
                                   {kGroupElemState, "TEXT(110)"},
                                   {kGroupElemRevision, kAddedColumnType},
                                   {kGroupElemGeneration, kAddedColumnType}});
    // The 50 of FilterName repeats kFilterNameLength and must change with it. A column entered in
    // kAddedFiltersColumns belongs in this list or the one above too, or a newly created file
    // starts without it.
    if (table == QLatin1String(kFilters))
        return Create(kFilters, {{kFiltersFilterName, "TEXT(50)"},
                                 {kFiltersGroupElemId, "INTEGER"},
                                 {kFiltersUser, "TEXT(50)"},
                                 {kFiltersDocumentContents, "BLOB"},
                                 {kFiltersDocSize, "INTEGER"},
                                 {kFiltersRevision, kAddedColumnType}});
    // An unknown name raises no error. A name put in a table list without a branch above would
    // become an empty statement among those that create the database.
    return QString();
}

QString AddColumnStatement(const AddedColumn& added)
{
    // The first entry gives ALTER TABLE [GroupElem] ADD COLUMN [Revision] INTEGER NOT NULL DEFAULT
    // 0. The default is what makes NOT NULL possible on a table that already has rows, since they
    // have no value for the new column.
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
        .arg(Bracket(QLatin1String(added.table)), Bracket(QLatin1String(added.column)),
             QLatin1String(kAddedColumnType));
}

QStringList LinesDatabaseTables()
{
    return {QLatin1String(kElements),    QLatin1String(kElementLines), QLatin1String(kWaveLengths),
            QLatin1String(kSourceTable), QLatin1String(kTableHeader),  QLatin1String(kAbout),
            QLatin1String(kPropertyEn),  QLatin1String(kPropertyRu)};
}

QStringList FiltersDatabaseTables()
{
    // About is in both lists, so each database gets the same one-column version table.
    return {QLatin1String(kGroupElem), QLatin1String(kFilters), QLatin1String(kAbout)};
}

QStringList LinesIndexStatements()
{
    QStringList out;
    // The table name in front keeps the four index names apart, as in ElementLines_Wave and
    // WaveLengths_Wave. The first index is sorted by element before wavelength, so it is no help
    // to a search by wavelength alone. The column names are written out here and must follow
    // kElement and kWave.
    for (const char* table : {kElementLines, kWaveLengths}) {
        const QString t = QLatin1String(table);
        // (Element, Wave) serves the per-element searches with a wavelength
        // window; Wave alone the searches over all elements.
        out << QStringLiteral("CREATE INDEX [%1_Element] ON [%1] ([Element], [Wave])").arg(t)
            << QStringLiteral("CREATE INDEX [%1_Wave] ON [%1] ([Wave])").arg(t);
    }
    return out;
}

QStringList LinesDatabaseStatements()
{
    QStringList out;
    for (const QString& t : LinesDatabaseTables())
        out << CreateTableStatement(t);
    // The indexes come last because each names a table that must already exist, so the list has to
    // be run in order: eight tables, then four indexes.
    out << LinesIndexStatements();
    return out;
}

// No index statements follow the three tables; the only index asked for is the one that comes with
// the key GroupElem.ID.
QStringList FiltersDatabaseStatements()
{
    QStringList out;
    for (const QString& t : FiltersDatabaseTables())
        out << CreateTableStatement(t);
    return out;
}

} // namespace Schema
