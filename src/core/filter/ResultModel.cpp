/*
 * Serves a table view with the rows of the document's open result set, reading records on demand
 * instead of copying the result. A fill takes the columns, the field numbers and the row count
 * from the set. After that, a cell request moves the set to its row, and the whole row is
 * formatted into a one-row cache that answers requests for neighbouring cells. The document moves
 * the same set too, so the position is asked for before each read. Sorting writes the column marks
 * into the set's sort clause, queries again and fills the rows anew.
 */
#include "filter/ResultModel.h"

#include "Dao.h"
#include "data/LinesContext.h"
#include "filter/TarvoDoc.h"
#include "platform/MessageBox.h"

#include <cstring>

namespace {
// The background of a table that no longer matches the filter: the
// platform's light 3-D colour.
QColor DisabledBackground()
{
    return QColor(227, 227, 227);
}
} // namespace

CResultModel::CResultModel(CTarvoDoc& doc, QObject* parent) : QAbstractTableModel(parent), m_doc(doc) {}

// Empties the table without touching the result set. With deleteColumns false the columns and
// captions stay and just lose their sort marks, so the header remains visible above no rows.
bool CResultModel::ResetTable(bool deleteColumns)
{
    beginResetModel();
    for (Column& c : m_columns)
        c.mark = kNotSorted;
    m_nCurrentRecord = -1;
    m_nRowCount = 0;
    if (deleteColumns)
        m_columns.clear();
    m_bReadErrorShown = false;
    DropCells();
    m_fieldOfName.clear();
    endResetModel();
    return true;
}

// Takes over the result set as it stands now; call it after each open or requery, since row count
// and field numbers are read here and kept. A set that is not open leaves the table as it was.
// With createColumns false the columns keep their sort marks, which ApplySort relies on.
void CResultModel::FillTable(bool createColumns)
{
    CDaoRecordset* rs = &m_doc.ResultSet();
    if (!rs || !rs->IsOpen())
        return;
    beginResetModel();
    if (createColumns) {
        m_columns.clear();
        const auto& layout = ResultColumns::Layout(m_doc.Criteria().m_bByWavelengths);
        for (int i = 0; i < static_cast<int>(layout.size()); ++i) {
            const QString caption = LookupCaption(QString::fromLatin1(layout[static_cast<size_t>(i)].key));
            // A column without a caption is left out, so model and layout columns can differ in
            // number: if layout column 2 has no caption, model column 2 is layout column 3. The
            // stored i keeps the link.
            if (!caption.isEmpty())
                m_columns.append({i, caption, kNotSorted});
        }
        ClearSortMarks(-1);
    }
    MapFields();
    m_nCurrentRecord = -1;
    m_bReadErrorShown = false;
    // The cached row is recognised by row number and unit alone. After a requery row 5 would still
    // match, though it now stands for another record, so the cache must go with each fill.
    DropCells();
    try {
        m_nRowCount = static_cast<int>(rs->GetRecordCount());
    } catch (const CDaoException& e) {
        // The exception ends here so that endResetModel is still reached; the table then has its
        // columns but no rows.
        m_nRowCount = 0;
        AfxMessageBox(e.GetDescription(), MB_ICONWARNING);
    }
    endResetModel();
}

// Builds the table from a field's place in the column list to its number in the open set. Names
// are matched without regard to case, and a field the set does not have keeps -1, which Field
// turns into an empty value.
void CResultModel::MapFields()
{
    const auto& fields = ResultColumns::Fields(ResultByWavelengths());
    m_anFieldIndex.fill(-1, static_cast<int>(fields.size()));
    m_fieldOfName.clear();
    CDaoRecordset* rs = &m_doc.ResultSet();
    if (!rs || !rs->IsOpen())
        return;
    const short count = rs->GetFieldCount();
    for (short i = 0; i < count; ++i) {
        CDaoFieldInfo info;
        rs->GetFieldInfo(i, info);
        for (size_t f = 0; f < fields.size(); ++f)
            if (info.m_strName.compare(QLatin1String(fields[f].name), Qt::CaseInsensitive) == 0)
                m_anFieldIndex[static_cast<int>(f)] = i;
    }
}

void CResultModel::SetTableEnabled(bool enabled)
{
    if (m_bEnabled == enabled)
        return;
    m_bEnabled = enabled;
    // Just the colours depend on the enabled state, so the cells are repainted without a model
    // reset. An empty table is skipped because it has no last cell to name in the signal.
    if (m_nRowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_nRowCount - 1, static_cast<int>(m_columns.size()) - 1),
                         {Qt::ForegroundRole, Qt::BackgroundRole});
}

// Returns an empty string when there is no database, no matching row or a read error, and
// FillTable then drops the column. A row whose English text is empty still gives four blanks,
// which is not empty, so that column stays.
QString CResultModel::LookupCaption(const QString& name) const
{
    QString caption;
    if (!m_doc.LinesDatabase())
        return caption;
    try {
        CDaoRecordset rs(m_doc.LinesDatabase());
        // The name is always one of the layouts' column names, never user text.
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM TableHeader WHERE Table='%1'").arg(name));
        if (!rs.IsBOF() && !rs.IsEOF()) {
            rs.MoveFirst();
            caption =
                QStringLiteral("  ") + rs.GetFieldValue(QStringLiteral("English")).toString() + QStringLiteral("  ");
        }
        rs.Close();
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONWARNING);
    }
    return caption;
}

// Translates a model column to its index in the layout, or -1 outside the table. Anything that
// asks ResultColumns for a column has to go through this, as columns without a caption are missing
// from the model.
int CResultModel::LayoutIndex(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].layoutIndex : -1;
}

bool CResultModel::ResultByWavelengths() const
{
    return m_doc.ResultByWavelengths();
}

// Puts the result set on the given row, counted from 0, and returns false if it is not open, the
// row is out of range or the move fails. Field reads whatever record is current, so this has to
// succeed first.
bool CResultModel::MoveTo(int row) const
{
    CDaoRecordset* rs = &m_doc.ResultSet();
    if (!rs || !rs->IsOpen() || row < 0 || row >= m_nRowCount)
        return false;
    try {
        // The set's own position counts: the document moves the set too (the
        // graph's points, locating a line), and a cell read in between, when
        // the table paints, must not take a stale position for the set's.
        const long current = rs->GetAbsolutePosition();
        m_nCurrentRecord = current >= 0 ? static_cast<int>(current) : -1;
        // A negative position means there is no current record to count from, so the row is set
        // absolutely. Otherwise the move is relative: from record 10, row 13 is Move(3) and row 8
        // is Move(-2).
        if (m_nCurrentRecord < 0) {
            rs->SetAbsolutePosition(row);
            m_nCurrentRecord = row;
        } else if (m_nCurrentRecord != row) {
            rs->Move(row - m_nCurrentRecord);
            m_nCurrentRecord = row;
        }
    } catch (const CDaoException& e) {
        // The set's position is unknown now: the next read sets it absolutely.
        m_nCurrentRecord = -1;
        ReportReadError(e.GetDescription());
        return false;
    }
    return true;
}

// Reads a field of the current record in two steps: the name gives its place in the column list,
// and m_anFieldIndex gives the number in the set. With place 4 and m_anFieldIndex[4] equal to 6,
// field 6 is read. A name in neither gives an empty variant. Unlike in MapFields, case matters
// here.
CDaoVariant CResultModel::Field(const char* name) const
{
    int f = -1;
    for (const auto& [known, index] : m_fieldOfName)
        if (known == name) {
            f = index;
            break;
        }
    if (f < 0) {
        const auto& fields = ResultColumns::Fields(ResultByWavelengths());
        for (size_t i = 0; i < fields.size() && f < 0; ++i)
            if (std::strcmp(fields[i].name, name) == 0)
                f = static_cast<int>(i);
        m_fieldOfName.emplace_back(name, f);
    }
    const int i = f >= 0 && f < m_anFieldIndex.size() ? m_anFieldIndex[f] : -1;
    if (i < 0)
        return {};
    return m_doc.ResultSet().GetFieldValue(i);
}

void CResultModel::ReportReadError(const QString& description) const
{
    if (m_bReadErrorShown)
        return;
    // Set before the box opens, so a repaint while it is up does not open another. One message
    // stands for all failed reads until the next fill or reset; otherwise a bad result could bring
    // one per painted cell.
    m_bReadErrorShown = true;
    AfxMessageBox(description, MB_ICONWARNING);
}

// Returns the formatted cells of a row, or null if the set cannot be moved there. The pointer
// leads into the single cached row, so its contents change as soon as another row is asked for.
const CResultModel::RowCells* CResultModel::Cells(int row)
{
    if (m_cells.row == row && m_cells.nanometres == m_doc.ResultNanometres())
        return &m_cells;
    // Marked as holding no row until the new one is complete, so a failed move cannot leave old
    // texts filed under a valid row number.
    m_cells.row = -1;
    if (!MoveTo(row))
        return nullptr;
    const bool byWavelengths = ResultByWavelengths();
    ResultColumns::FormatOptions options;
    // The wavelengths are in the unit of the search, also after a unit switch.
    options.nanometres = m_doc.ResultNanometres();
    options.formatSource = [this](QString& text) { m_doc.FormatSource(text); };
    const ResultColumns::FieldReader record = [this](const char* name) { return Field(name); };
    const int columns = static_cast<int>(m_columns.size());
    m_cells.texts.resize(columns);
    m_cells.styles.resize(columns);
    for (int column = 0; column < columns; ++column) {
        QString& text = m_cells.texts[column];
        ResultColumns::CellStyle& style = m_cells.styles[column];
        style = {};
        const ResultColumns::ResultColumn* c = ResultColumns::Column(byWavelengths, LayoutIndex(column));
        if (!c) {
            text = QStringLiteral(" ");
            continue;
        }
        // Text and style are caught separately: a failed text leaves the cell blank but may still
        // get its colours, and the remaining columns are formatted as usual.
        try {
            text = c->format(record, options);
        } catch (const CDaoException& e) {
            text.clear();
            ReportReadError(e.GetDescription());
        }
        try {
            style = c->style(record);
        } catch (const CDaoException& e) {
            ReportReadError(e.GetDescription());
        }
    }
    m_cells.row = row;
    m_cells.nanometres = m_doc.ResultNanometres();
    return &m_cells;
}

// A column without a layout entry shows one blank and does not move the result set; a row that
// cannot be reached gives an empty string.
QString CResultModel::CellText(int row, int column)
{
    if (!ResultColumns::Column(ResultByWavelengths(), LayoutIndex(column)))
        return QStringLiteral(" ");
    const RowCells* cells = Cells(row);
    return cells ? cells->texts.value(column) : QString();
}

ResultColumns::CellStyle CResultModel::CellStyle(int row, int column)
{
    if (!ResultColumns::Column(ResultByWavelengths(), LayoutIndex(column)))
        return {};
    const RowCells* cells = Cells(row);
    return cells ? cells->styles.value(column) : ResultColumns::CellStyle{};
}

// Gives the values of one row as numbers for use outside the table, bypassing the cell cache. A
// missing wavelength becomes 0. Use the outputs only when it returns true, because a failure
// part-way can leave some of them already written.
bool CResultModel::LineAt(int row, double& wave, double& intensity, QString& element)
{
    if (!MoveTo(row))
        return false;
    try {
        const CDaoVariant w = Field("Wave");
        wave = w.isEmpty() ? 0.0 : w.toDouble();
        intensity = ResultByWavelengths() ? ResultColumns::GraphIntensity(Field("Arc"), Field("Spark"))
                                          : ResultColumns::GraphIntensity(Field("Bright"), CDaoVariant());
        element = Field("Element").toString().trimmed();
    } catch (const CDaoException& e) {
        ReportReadError(e.GetDescription());
        return false;
    }
    return true;
}

int CResultModel::GetSortMark(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].mark : kNotSorted;
}

// Clears the marks of all columns but one; -1 matches no column and so clears them all.
void CResultModel::ClearSortMarks(int except)
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (i != except)
            m_columns[i].mark = kNotSorted;
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_columns.size()) - 1);
}

// An unsorted column becomes ascending, and further calls switch between descending and ascending.
// Other columns keep their marks, so a sort by several columns is possible; for a single one call
// ClearSortMarks with this column as well.
void CResultModel::ToggleSortMark(int column)
{
    if (column < 0 || column >= m_columns.size())
        return;
    int& mark = m_columns[column].mark;
    mark = mark == kAscending ? kDescending : kAscending;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Joins the sort fields of the marked columns from left to right, so the leftmost marked column
// sorts first, whatever the order of the clicks. DESC is added to each field of a descending
// column.
QString CResultModel::BuildSortClause() const
{
    QString clause;
    for (const Column& c : m_columns) {
        if (c.mark == kNotSorted)
            continue;
        const ResultColumns::ResultColumn* column = ResultColumns::Column(ResultByWavelengths(), c.layoutIndex);
        if (!column)
            continue;
        for (const QString& field : column->sortFields)
            clause += field + (c.mark == kAscending ? QStringLiteral(", ") : QStringLiteral(" DESC, "));
    }
    // Both endings finish with a comma and a blank, so two characters go: "Wave, Element DESC, "
    // becomes "Wave, Element DESC". With no marks the clause is empty and stays so.
    clause.chop(2);
    return clause;
}

bool CResultModel::ApplySort()
{
    CDaoRecordset* rs = &m_doc.ResultSet();
    if (!rs)
        return false;
    // The sort has to be in place before Requery, which runs the query with it.
    rs->m_strSort = BuildSortClause();
    ILinesContext& context = m_doc.Context();
    context.BeginBusy();
    bool ok = true;
    try {
        rs->Requery();
        FillTable(false);
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONWARNING);
        ok = false;
    }
    // Reached after a caught failure too, so the busy state is ended and listeners are told either
    // way; just the return value shows whether the sort worked.
    context.EndBusy();
    emit sortApplied();
    m_doc.NotifyResultChanged(false);
    return ok;
}

int CResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_nRowCount;
}

int CResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_nRowCount || index.column() >= m_columns.size())
        return {};
    return CellData(index.row(), index.column(), role);
}

// Answers several roles of a cell in one call. It has to give the same values as CellData, which
// serves single roles through data, so a change to a role belongs in both.
void CResultModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // The view asks for all roles of a cell at once: the cell's row is
    // looked up once for its text and its colours.
    const bool valid = index.isValid() && index.row() < m_nRowCount && index.column() < m_columns.size();
    const int column = index.column();
    const bool inLayout = valid && ResultColumns::Column(ResultByWavelengths(), LayoutIndex(column)) != nullptr;
    const RowCells* cells = nullptr;
    bool looked = false;
    // Fetches the row at the first role that needs it. The looked flag also remembers a failed
    // fetch, which would otherwise be tried again for each further role.
    const auto style = [&]() -> ResultColumns::CellStyle {
        if (!looked) {
            cells = inLayout ? const_cast<CResultModel*>(this)->Cells(index.row()) : nullptr;
            looked = true;
        }
        return cells ? cells->styles.value(column) : ResultColumns::CellStyle{};
    };
    for (QModelRoleData& roleData : roleDataSpan) {
        if (!valid) {
            roleData.clearData();
            continue;
        }
        switch (roleData.role()) {
        case Qt::DisplayRole:
            if (!inLayout) {
                roleData.setData(QStringLiteral(" "));
            } else {
                // Called for its side effect: it fills cells, which the next line reads.
                style();
                roleData.setData(cells ? cells->texts.value(column) : QString());
            }
            break;
        case Qt::AccessibleTextRole:
            // A screen reader reads the value, not the blanks of its format.
            style();
            roleData.setData(inLayout && cells ? cells->texts.value(column).simplified() : QString());
            break;
        case Qt::ForegroundRole:
            // A disabled table takes black without calling style, so its colours need no read from
            // the result set.
            roleData.setData(ResultColumns::ColourOf(m_bEnabled ? style().text : ResultColumns::CellColour::Black));
            break;
        case Qt::BackgroundRole:
            if (!m_bEnabled)
                roleData.setData(DisabledBackground());
            else
                roleData.setData(style().markedRow ? ResultColumns::MarkedRowBackground() : QColor(Qt::white));
            break;
        default:
            roleData.clearData();
            break;
        }
    }
}

QVariant CResultModel::CellData(int row, int column, int role) const
{
    auto* self = const_cast<CResultModel*>(this);
    switch (role) {
    case Qt::DisplayRole:
        return self->CellText(row, column);
    case Qt::AccessibleTextRole:
        // A screen reader reads the value, not the blanks of its format.
        return self->CellText(row, column).simplified();
    case Qt::ForegroundRole:
        if (!m_bEnabled)
            return ResultColumns::ColourOf(ResultColumns::CellColour::Black);
        return ResultColumns::ColourOf(self->CellStyle(row, column).text);
    case Qt::BackgroundRole:
        if (!m_bEnabled)
            return DisabledBackground();
        return self->CellStyle(row, column).markedRow ? ResultColumns::MarkedRowBackground() : QColor(Qt::white);
    default:
        return {};
    }
}

// Hands row headers and sections out of range to the base class. SortMarkRole passes the column's
// sort mark to whatever draws the header, and the padding blanks of the caption are removed for
// screen readers.
QVariant CResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[section].caption;
    case Qt::AccessibleTextRole:
        return m_columns[section].caption.simplified();
    case SortMarkRole:
        return m_columns[section].mark;
    default:
        return {};
    }
}
