/*
 * Compares the columns a database declares with those the program needs, and raises an exception
 * at the first one that is missing or of the wrong kind. The expected columns are listed by table,
 * or taken from Schema for the property and added columns; CheckColumn looks each up by name and
 * tests its type with Fits. Only declarations are read, not the rows. AddMissingColumns is the one
 * function that changes the database, and it goes by presence alone, so a wrong type in an added
 * column is found only by CheckFiltersColumns.
 */
#include "data/SchemaCheck.h"

#include "Dao.h"
#include "data/Schema.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <initializer_list>
#include <vector>

namespace {

// What a column must hold.
enum class Holds {
    Anything, // copied with the result, not interpreted
    Whole,    // whole numbers
    Number,   // numbers
    YesNo,    // yes or no
    // Short or long text alike; the declared length is not compared.
    Text,     //
    Binary,   // binary data
    RowKey,   // the whole number the database gives each new row
};

struct Column {
    const char* name;
    Holds holds;
};

// In DAO dbInteger has 16 bits and dbLong 32. Any of the three widths passes, and the width is not
// compared with the one Schema declares.
bool IsWhole(short type)
{
    return type == dbByte || type == dbInteger || type == dbLong;
}

// Tests the kind of a type, not the exact type. A dbInteger column passes as Number, but a
// dbDouble column fails as Whole even if all its values happen to be whole.
bool Fits(const CDaoFieldInfo& field, Holds holds)
{
    const short t = field.m_nType;
    switch (holds) {
    case Holds::Anything:
        return true;
    case Holds::Whole:
        return IsWhole(t);
    case Holds::Number:
        return IsWhole(t) || t == dbSingle || t == dbDouble || t == dbCurrency;
    case Holds::YesNo:
        // Whole numbers can stand for yes and no, but not the reverse: a dbBoolean column fails as
        // Whole.
        return t == dbBoolean || IsWhole(t);
    case Holds::Text:
        return t == dbText || t == dbMemo;
    case Holds::Binary:
        return t == dbLongBinary || t == dbBinary;
    case Holds::RowKey:
        // The attributes are a set of flags, so the one for automatic numbering is masked out. A
        // plain dbLong column is refused, since new rows would get no key from it.
        return t == dbLong && (field.m_lAttributes & dbAutoIncrField) != 0;
    }
    return false;
}

// Returns the resource number of the wording, which CheckColumn loads into its message. Anything
// needs no wording of its own, because Fits accepts every type for it and no type error can arise.
unsigned HoldsText(Holds holds)
{
    switch (holds) {
    case Holds::Whole:
        return IDS_HOLDS_WHOLE_NUMBERS;
    case Holds::Number:
        return IDS_HOLDS_NUMBERS;
    case Holds::YesNo:
        return IDS_HOLDS_YES_NO;
    case Holds::Text:
        return IDS_HOLDS_TEXT;
    case Holds::Binary:
        return IDS_HOLDS_BINARY;
    case Holds::RowKey:
        return IDS_HOLDS_ROW_KEY;
    case Holds::Anything:
        break;
    }
    return IDS_HOLDS_NUMBERS;
}

// Resource numbers of the two message texts, so that the same checks can report on either
// database. The text for a missing column is filled with path, table and column; the one for a
// wrong type takes the expected kind as a fourth value.
struct Messages {
    unsigned missing;
    unsigned wrongType;
};
constexpr Messages kLinesMessages{IDS_LINES_COLUMN_MISSING, IDS_LINES_COLUMN_TYPE};
constexpr Messages kFiltersMessages{IDS_FILTERS_COLUMN_MISSING, IDS_FILTERS_COLUMN_TYPE};

// The table's columns as the database declares them.
std::vector<CDaoFieldInfo> Fields(CDaoDatabase& db, const QString& table)
{
    CDaoTableDef def(&db);
    def.Open(table);
    // The field descriptions are copied into the vector, so they remain usable after the table
    // definition is gone at the end of this function.
    std::vector<CDaoFieldInfo> fields(static_cast<size_t>(def.GetFieldCount()));
    for (int i = 0; i < def.GetFieldCount(); ++i)
        def.GetFieldInfo(i, fields[static_cast<size_t>(i)]);
    return fields;
}

// Ignores case, as SQL does, so a column declared "WAVE" is found as "Wave". The pointer leads
// into the given vector and is valid only as long as that is; null means there is no such column.
const CDaoFieldInfo* Find(const std::vector<CDaoFieldInfo>& fields, const QString& name)
{
    for (const CDaoFieldInfo& f : fields)
        if (f.m_strName.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

void CheckColumn(const std::vector<CDaoFieldInfo>& fields, const QString& path, const QString& table,
                 const QString& name, Holds holds, const Messages& messages, bool required = true)
{
    const CDaoFieldInfo* field = Find(fields, name);
    if (!field) {
        // An optional column may be absent, but one that is present still goes through the type
        // test below.
        if (!required)
            return;
        throw CDaoException(DaoError::ItemNotFound, LoadResString(messages.missing).arg(path, table, name));
    }
    if (!Fits(*field, holds))
        throw CDaoException(DaoError::DataTypeMismatch,
                            LoadResString(messages.wrongType).arg(path, table, name, LoadResString(HoldsText(holds))));
}

// Reads the declarations once for all columns. The order of the list decides which fault is
// reported: with Wave missing and Bright of a wrong type in ElementLines, only Wave is named.
void CheckTable(CDaoDatabase& db, const QString& path, const char* table, std::initializer_list<Column> columns,
                const Messages& messages)
{
    const QString name = QLatin1String(table);
    const std::vector<CDaoFieldInfo> fields = Fields(db, name);
    for (const Column& c : columns)
        CheckColumn(fields, path, name, QLatin1String(c.name), c.holds, messages);
}

// Drops the difference in size: Single and Double both become Number, so "Atomic Weight" passes in
// either precision.
Holds HoldsOf(Schema::PropertyStorage storage)
{
    switch (storage) {
    case Schema::PropertyStorage::Integer:
        return Holds::Whole;
    case Schema::PropertyStorage::Text:
    case Schema::PropertyStorage::Memo:
        return Holds::Text;
    case Schema::PropertyStorage::YesNo:
        return Holds::YesNo;
    case Schema::PropertyStorage::Single:
    case Schema::PropertyStorage::Double:
        return Holds::Number;
    }
    return Holds::Anything;
}

} // namespace

namespace SchemaCheck {

void CheckLinesColumns(CDaoDatabase& db, const QString& path)
{
    using namespace Schema;
    const Messages& m = kLinesMessages;
    // Harrison is only checked for presence, here and in WaveLengths, which suits its different
    // types in the two tables. WaveDecimals is not asked for, so older files without it pass.
    CheckTable(db, path, kElementLines,
               {{kElement, Holds::Text},
                {kWave, Holds::Number},
                {kExcitation, Holds::Number},
                {kExcitation2, Holds::Number},
                {kExcitation3, Holds::Number},
                {kIonisation, Holds::Whole},
                {kIonisation2, Holds::Whole},
                {kIonisation3, Holds::Whole},
                {kBright, Holds::Number},
                {kSelfReversalBright, Holds::Anything},
                {kHarrison, Holds::Anything},
                {kSource, Holds::Text},
                {kE1, Holds::Number},
                {kSnoska, Holds::Text}},
               m);
    CheckTable(db, path, kElements,
               {{kElementsZ, Holds::Whole},
                {kElementsName, Holds::Text},
                {kElementsSymbol, Holds::Text},
                {kElementsPeriod, Holds::Whole},
                {kElementsMetal, Holds::Whole},
                {kElementsGroup, Holds::Whole}},
               m);
    CheckTable(db, path, kWaveLengths,
               {{kElement, Holds::Text},
                {kWave, Holds::Number},
                {kIonisation, Holds::Whole},
                {kIonisation2, Holds::Whole},
                {kIonRely1, Holds::Whole},
                {kIonRely2, Holds::Whole},
                {kArc, Holds::Whole},
                {kSpark, Holds::Whole},
                {kSelfReversalA, Holds::Anything},
                {kSelfReversalS, Holds::Anything},
                {kHarrison, Holds::Anything},
                {kKant, Holds::Whole},
                {kGas, Holds::Whole},
                {kSnoska, Holds::Text}},
               m);
    const QString properties = QLatin1String(kPropertyEn);
    const std::vector<CDaoFieldInfo> fields = Fields(db, properties);
    // These are the same entries the table is created from, so a column added to PropertyColumns
    // is at once required of every existing lines database.
    for (const PropertyColumn& c : PropertyColumns())
        CheckColumn(fields, path, properties, QLatin1String(c.name), HoldsOf(c.storage), m);
}

void CheckFiltersColumns(CDaoDatabase& db, const QString& path)
{
    using namespace Schema;
    const Messages& m = kFiltersMessages;
    CheckTable(db, path, kFilters,
               {{kFiltersFilterName, Holds::Text},
                {kFiltersGroupElemId, Holds::Whole},
                {kFiltersUser, Holds::Text},
                {kFiltersDocumentContents, Holds::Binary},
                {kFiltersDocSize, Holds::Whole}},
               m);
    CheckTable(db, path, kGroupElem,
               {{kGroupElemId, Holds::RowKey},
                {kGroupElemName, Holds::Text},
                {kGroupElemParentId, Holds::Whole},
                {kGroupElemUser, Holds::Text},
                {kGroupElemState, Holds::Text}},
               m);
    for (const AddedColumn& added : kAddedFiltersColumns) {
        const QString table = QLatin1String(added.table);
        // The false makes the column optional: a GroupElem without Revision passes, one with
        // Revision as text raises DataTypeMismatch.
        CheckColumn(Fields(db, table), path, table, QLatin1String(added.column), Holds::Whole, m, false);
    }
}

void AddMissingColumns(CDaoDatabase& db)
{
    // Each column is looked up afresh in the database, so a second run finds nothing to add, and a
    // run that stopped halfway can be repeated. The result of Find is only tested for null,
    // because the vector it points into is gone before Execute runs.
    for (const Schema::AddedColumn& added : Schema::kAddedFiltersColumns)
        if (!Find(Fields(db, QLatin1String(added.table)), QLatin1String(added.column)))
            db.Execute(Schema::AddColumnStatement(added));
}

} // namespace SchemaCheck
