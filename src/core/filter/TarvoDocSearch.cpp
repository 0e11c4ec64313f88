// The search: one statement per element slot into a temporary table of the
// filters database, the lines extension, and the result set over the last table.
#include "filter/TarvoDoc.h"

#include "Dao.h"
#include "data/LinesContext.h"
#include "filter/ResultColumns.h"
#include "filter/ResultModel.h"
#include "platform/MessageBox.h"
#include "platform/ProgramMessage.h"
#include "platform/ResourceString.h"
#include "platform/View.h"
#include "resources/ResourceIds.h"

#include <utility>

namespace {
// A random name that is taken already is drawn again, this many times in all.
constexpr int kNameAttempts = 20;

// The schema name of the lines database on the filters connection.
const QString kLinesSchema = QStringLiteral("TarvoLines");

// The lines database attached to the filters connection for the lifetime of
// the object.
class LinesAttachment {
public:
    LinesAttachment(CDaoDatabase& filters, const CDaoDatabase& lines) : m_filters(filters)
    {
        m_filters.AttachReadOnly(lines, kLinesSchema);
    }
    ~LinesAttachment()
    {
        try {
            m_filters.Detach(kLinesSchema);
        } catch (const CDaoException&) {
            // A connection that cannot detach keeps the schema until it closes.
        }
    }
    LinesAttachment(const LinesAttachment&) = delete;
    LinesAttachment& operator=(const LinesAttachment&) = delete;

private:
    CDaoDatabase& m_filters;
};

void ShowDaoError(const CDaoException& e)
{
    AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
}
} // namespace

void CTarvoDoc::EnableResultTable(bool enable)
{
    m_pResultModel->SetTableEnabled(enable);
    if (IResultTableView* table = ResultTable())
        table->EnableTable(enable);
}

bool CTarvoDoc::ApplyFilter()
{
    ILinesContext& app = m_context;
    app.BeginBusy();
    bool searched = false;
    try {
        m_bResultByWavelengths = m_bByWavelengths;
        ClearResultViews(m_bRebuildColumns);
        if (m_pResultSet->IsOpen())
            m_pResultSet->Close();
        m_pResultSet->m_strFilter.clear();
        m_pResultSet->m_strSort.clear();
        DropTempTables();

        QString statement;
        searched = RunSearch(statement);
        if (searched) {
            m_pResultSet->m_strSort = QStringLiteral("Element, Wave");
            m_pResultSet->Open(dbOpenDynaset, statement);
        }
        m_bRebuildColumns = !ShowResult(m_bRebuildColumns);
        FillGraph();

        // A search that stopped has told why, and a rejected criterion has
        // the focus: the table takes it only after a search.
        if (IResultTableView* table = ResultTable(); table && searched) {
            table->ActivateTable();
            table->SelectAndFocusRow(0);
        }
        if (m_pReportFrame)
            app.SendToMainFrame(UM_RESULTCHANGED);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        app.EndBusy();
        return false;
    }
    app.EndBusy();
    return true;
}

bool CTarvoDoc::RunSearch(QString& statement)
{
    UpdateAllViews(nullptr, 0, this);
    if (!UpdateFromViews())
        return false;
    // The form may have switched the table: the statements and the result
    // follow the table the criteria now name.
    m_bResultByWavelengths = m_bByWavelengths;
    if (!BuildMainTable())
        return false;
    if (m_bLinesExtension) {
        if (!BuildOverlapTable())
            return false;
        if (!m_bOverlapping && !BuildNonOverlapTable())
            return false;
    }
    statement = QStringLiteral("SELECT * FROM [%1]").arg(m_astrTempTables.last());
    return true;
}

bool CTarvoDoc::BuildMainTable()
{
    const ElementSlotTable& elementSlots = m_context.Elements();
    try {
        {
            CDaoRecordset model(m_pLinesDB);
            QString sql = SelectList();
            sql.insert(7, QStringLiteral("TOP 1 "));
            model.Open(dbOpenDynaset, sql);
            if (!CreateTempTable(model))
                return false;
            model.Close();
        }
        const QString target = m_astrTempTables.value(0);
        EnsureOneElementTicked();

        // Each element's lines are copied inside the engine: the filters
        // connection reads the lines database attached under a schema name
        // of its own, and one INSERT ... SELECT per element fills the table.
        const LinesAttachment attached(*m_pFiltersDB, *m_pLinesDB);
        const QString insert = QStringLiteral("INSERT INTO [%1] (%2) ").arg(target, ResultFieldNames());
        const std::unique_ptr<IProgress> progress =
            m_context.MakeProgress(LoadResString(IDS_INQUIRY_EXECUTION), kElementSlots, 0, 1);
        progress->Show();
        QString statement;
        for (int i = 0; i < kElementSlots; ++i) {
            const QString symbol = elementSlots[static_cast<size_t>(i)].symbol;
            const bool ticked = IsElementChecked(symbol);
            const bool searched = m_bInclusive ? ticked : !ticked;
            if (searched) {
                BuildElementQuery(statement, symbol);
                m_pFiltersDB->Execute(insert + statement);
                m_context.RedrawMainWindow();
            }
            progress->StepIt();
        }
        progress->Hide();
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

QString CTarvoDoc::ResultFieldNames() const
{
    QStringList names;
    for (const ResultColumns::ResultField& f : ResultColumns::Fields(m_bByWavelengths))
        names << QLatin1String(f.name);
    return names.join(QStringLiteral(", "));
}

bool CTarvoDoc::CreateTempTable(CDaoRecordset& model)
{
    for (int attempt = 1;; ++attempt) {
        const QString name = QStringLiteral("Tmp_") + m_context.MakeRandomName(5);
        m_astrTempTables.append(name);
        try {
            CDaoTableDef table(m_pFiltersDB);
            table.Create(name, dbTemporaryTable);
            if (m_context.UserName() != QLatin1String("Admin"))
                m_context.GrantCreateTables();
            const short fields = model.GetFieldCount();
            for (short i = 0; i < fields; ++i) {
                CDaoFieldInfo info;
                model.GetFieldInfo(i, info, AFX_DAO_SECONDARY_INFO);
                table.CreateField(info.m_strName, info.m_nType, info.m_lSize, 0);
            }
            table.Append();
            return true;
        } catch (const CDaoException& e) {
            // No table was made under this name: it has nothing to drop later.
            m_astrTempTables.removeLast();
            if (e.GetErrorCode() == DaoError::TableExists && attempt < kNameAttempts)
                continue;
            ShowDaoError(e);
            return false;
        }
    }
}

bool CTarvoDoc::AppendRows(CDaoRecordset& source, const QString& table)
{
    try {
        // The dynaset only adds rows: it holds none of the table's, so that
        // opening it does not cost a pass over the lines copied so far.
        CDaoRecordset target(m_pFiltersDB);
        target.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM [%1] WHERE 1=0").arg(table));
        if (source.IsBOF() && source.IsEOF())
            return true;
        source.MoveLast();
        source.MoveFirst();

        // The target field of each source field, found by name once.
        const short fields = source.GetFieldCount();
        std::vector<int> targetIndex(static_cast<size_t>(fields), -1);
        const short targetFields = target.GetFieldCount();
        for (short i = 0; i < fields; ++i) {
            CDaoFieldInfo info;
            source.GetFieldInfo(i, info);
            for (short j = 0; j < targetFields; ++j) {
                CDaoFieldInfo t;
                target.GetFieldInfo(j, t);
                if (t.m_strName.compare(info.m_strName, Qt::CaseInsensitive) == 0) {
                    targetIndex[static_cast<size_t>(i)] = j;
                    break;
                }
            }
            if (targetIndex[static_cast<size_t>(i)] < 0)
                CDaoException::Throw(DaoError::ItemNotFound, info.m_strName);
        }
        // One transaction for the whole copy: a commit per row would cost a
        // journal write and truncation per row.
        CDaoWorkspace* workspace = m_pFiltersDB->Workspace();
        workspace->BeginTrans();
        try {
            for (; !source.IsEOF(); source.MoveNext()) {
                target.AddNew();
                for (short i = 0; i < fields; ++i)
                    target.SetFieldValue(targetIndex[static_cast<size_t>(i)], source.GetFieldValue(i));
                target.Update();
            }
        } catch (const CDaoException&) {
            workspace->Rollback();
            throw;
        }
        workspace->CommitTrans();
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

bool CTarvoDoc::CopyToNewTempTable(CDaoRecordset& source)
{
    if (!CreateTempTable(source))
        return false;
    return AppendRows(source, m_astrTempTables.last());
}

bool CTarvoDoc::IndexWaveColumn(const QString& table)
{
    try {
        m_pFiltersDB->Execute(QStringLiteral("CREATE INDEX [%1_Wave] ON [%1] (Wave)").arg(table));
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

bool CTarvoDoc::BuildOverlapTable()
{
    // The self-join looks up each line's neighbours by wavelength.
    if (!IndexWaveColumn(m_astrTempTables.value(0)))
        return false;
    try {
        CDaoRecordset rs(m_pFiltersDB);
        rs.Open(dbOpenDynaset, OverlapQuery());
        return CopyToNewTempTable(rs);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
}

bool CTarvoDoc::BuildNonOverlapTable()
{
    try {
        CDaoRecordset rs(m_pFiltersDB);
        rs.Open(dbOpenDynaset, NonOverlapQuery());
        return CopyToNewTempTable(rs);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
}

bool CTarvoDoc::DropTempTables()
{
    bool result = true;
    for (const QString& name : std::as_const(m_astrTempTables))
        result = DropTempTable(name);
    m_astrTempTables.clear();
    return result;
}

bool CTarvoDoc::DropTempTable(const QString& name)
{
    try {
        m_pFiltersDB->DeleteTableDef(name);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

void CTarvoDoc::ReleaseResult()
{
    if (m_pResultSet && m_pResultSet->IsOpen())
        m_pResultSet->Close();
    // The temporary tables went with the connection when it is closed already.
    if (m_pFiltersDB && m_pFiltersDB->IsOpen())
        DropTempTables();
    m_astrTempTables.clear();
}

void CTarvoDoc::EnsureOneElementTicked()
{
    IElementListView* list = ElementList();
    if (!list || list->GetItemCount() == 0)
        return;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetCheck(i))
            return;
    TarvoMessageBox(LoadResString(IDS_NO_ELEMENT_CHOSEN), QString(), MB_ICONEXCLAMATION);
    list->SetCheck(0, true);
}

void CTarvoDoc::ClearResultViews(bool dropColumns)
{
    m_pResultModel->ResetTable(dropColumns);
    if (IGraphView* graph = Graph()) {
        graph->ClearGraph();
        graph->SetGraphActive(true);
    }
}

bool CTarvoDoc::ShowResult(bool rebuildColumns)
{
    m_context.BeginBusy();
    SetLinesCountText(0);
    bool found = m_pResultSet->IsOpen();
    if (found) {
        if (!m_pResultSet->IsBOF() || !m_pResultSet->IsEOF()) {
            m_pResultSet->MoveLast();
            m_pResultSet->MoveFirst();
            SetLinesCountText(static_cast<int>(m_pResultSet->GetRecordCount()));
        } else {
            found = false;
            AfxMessageBox(LoadResString(IDS_NO_LINES_FOUND), MB_ICONINFORMATION);
        }
    }
    m_pResultModel->FillTable(rebuildColumns);
    if (IResultTableView* table = ResultTable(); table && rebuildColumns) {
        table->RestoreColumnOrder();
        table->RestoreColumnWidths();
    }
    EnableResultTable(found);
    m_context.EndBusy();
    return found;
}

void CTarvoDoc::SetLinesCountText(int count)
{
    const QString text = count != 0
                             ? LoadResString(IDS_LINES_FOUND).replace(QLatin1String("%d"), QString::number(count))
                             : LoadResString(ID_INDICATOR_LINES);
    m_context.SetPaneText(2, text);
}

void CTarvoDoc::FillGraph()
{
    IGraphView* graph = Graph();
    if (!graph)
        return;
    graph->ClearGraph();
    if (!m_pResultSet->IsOpen() || (m_pResultSet->IsBOF() && m_pResultSet->IsEOF()))
        return;
    const long saved = m_pResultSet->GetAbsolutePosition();
    const long rows = m_pResultSet->GetRecordCount();
    graph->SetPointCount(static_cast<unsigned>(rows));
    m_pResultSet->MoveFirst();
    const QString wave = QStringLiteral("Wave");
    const QString element = QStringLiteral("Element");
    const QString intensity = m_bResultByWavelengths ? QStringLiteral("Arc") : QStringLiteral("Bright");
    for (unsigned i = 0; !m_pResultSet->IsEOF(); ++i, m_pResultSet->MoveNext()) {
        const CDaoVariant w = m_pResultSet->GetFieldValue(wave);
        const CDaoVariant y = m_pResultSet->GetFieldValue(intensity);
        const CDaoVariant e = m_pResultSet->GetFieldValue(element);
        // A line without wavelength or element cannot be drawn; one without
        // arc intensity is drawn at 0.
        if (m_bResultByWavelengths && (w.isEmpty() || e.isEmpty()))
            continue;
        graph->SetPoint(i, w.toDouble(), y.isEmpty() ? 0.0 : y.toDouble(), e.toString());
    }
    graph->ComputeRanges();
    graph->SetShowElement(false);
    graph->RedrawGraph();
    if (saved >= 0)
        m_pResultSet->SetAbsolutePosition(saved);
}

void CTarvoDoc::LocateLine(double wave, double intensity)
{
    try {
        if (!m_pResultSet->IsOpen() || (m_pResultSet->IsBOF() && m_pResultSet->IsEOF()))
            return;
        const long saved = m_pResultSet->GetAbsolutePosition();
        // The graph shows the current result, so the intensity column is the
        // one of the table that result came from.
        const char* column = m_bResultByWavelengths ? "Arc" : "Bright";
        QString criteria = intensity == 0
                               ? QString::asprintf("((([%s]=%f) OR ([%s] IS NULL)))", column, intensity, column)
                               : QString::asprintf("([%s]=%f)", column, intensity);
        // The wavelength goes into the criterion too, written so that it reads
        // back as the same double: each find is a pass over the result, and a
        // common intensity would otherwise take one pass per matching row.
        criteria = QStringLiteral("(%1 AND ([Wave]=%2))").arg(criteria, QString::number(wave, 'g', 17));
        IResultTableView* table = ResultTable();
        if (table)
            table->ClearSelection();
        m_pResultSet->MoveFirst();
        bool found = m_pResultSet->FindFirst(criteria);
        while (found && m_pResultSet->GetFieldValue(1).toDouble() != wave)
            found = m_pResultSet->FindNext(criteria);
        const long position = found ? m_pResultSet->GetAbsolutePosition() : -1;
        // Back where the result table left the set: it moves relative to that row.
        if (saved >= 0)
            m_pResultSet->SetAbsolutePosition(saved);
        if (position < 0 || !table)
            return;
        table->ScrollRowToTop(static_cast<int>(position));
        table->SelectAndFocusRow(static_cast<int>(position));
        table->ActivateTable();
    } catch (const CDaoException& e) {
        ShowDaoError(e);
    }
}
