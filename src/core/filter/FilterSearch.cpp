#include "filter/FilterSearch.h"

#include "Dao.h"
#include "data/LinesContext.h"
#include "filter/FilterQuery.h"
#include "filter/ResultColumns.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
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

CFilterSearch::CFilterSearch(ILinesContext& context, const CFilterQuery& query)
    : m_context(context), m_query(query), m_pLinesDB(context.LinesDatabase()), m_pFiltersDB(context.FiltersDatabase())
{
}

bool CFilterSearch::CreateMainTable()
{
    try {
        CDaoRecordset model(m_pLinesDB);
        QString sql = m_query.SelectList();
        sql.insert(7, QStringLiteral("TOP 1 "));
        model.Open(dbOpenDynaset, sql);
        if (!CreateTempTable(model))
            return false;
        model.Close();
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

bool CFilterSearch::FillMainTable(bool byWavelengths)
{
    const ElementSlotTable& elementSlots = m_context.Elements();
    try {
        const QString target = m_astrTempTables.value(0);
        // Each element's lines are copied inside the engine: the filters
        // connection reads the lines database attached under a schema name
        // of its own, and one INSERT ... SELECT per element fills the table.
        const LinesAttachment attached(*m_pFiltersDB, *m_pLinesDB);
        QStringList names;
        for (const ResultColumns::ResultField& f : ResultColumns::Fields(byWavelengths))
            names << QLatin1String(f.name);
        const QString insert = QStringLiteral("INSERT INTO [%1] (%2) ").arg(target, names.join(QStringLiteral(", ")));
        const std::unique_ptr<IProgress> progress =
            m_context.MakeProgress(LoadResString(IDS_INQUIRY_EXECUTION), kElementSlots, 0, 1);
        progress->Show();
        QString statement;
        for (int i = 0; i < kElementSlots; ++i) {
            const QString symbol = elementSlots[static_cast<size_t>(i)].symbol;
            if (m_query.IsSearched(symbol)) {
                m_query.BuildElementQuery(statement, symbol);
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

bool CFilterSearch::CreateTempTable(CDaoRecordset& model)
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

bool CFilterSearch::AppendRows(CDaoRecordset& source, const QString& table)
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

bool CFilterSearch::CopyToNewTempTable(CDaoRecordset& source)
{
    if (!CreateTempTable(source))
        return false;
    return AppendRows(source, m_astrTempTables.last());
}

bool CFilterSearch::IndexWaveColumn(const QString& table)
{
    try {
        m_pFiltersDB->Execute(QStringLiteral("CREATE INDEX [%1_Wave] ON [%1] (Wave)").arg(table));
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

bool CFilterSearch::BuildOverlapTable()
{
    // The self-join looks up each line's neighbours by wavelength.
    if (!IndexWaveColumn(m_astrTempTables.value(0)))
        return false;
    try {
        CDaoRecordset rs(m_pFiltersDB);
        rs.Open(dbOpenDynaset, m_query.OverlapQuery(m_astrTempTables.value(0)));
        return CopyToNewTempTable(rs);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
}

bool CFilterSearch::BuildNonOverlapTable()
{
    try {
        CDaoRecordset rs(m_pFiltersDB);
        rs.Open(dbOpenDynaset, m_query.NonOverlapQuery(m_astrTempTables.value(0), m_astrTempTables.value(1)));
        return CopyToNewTempTable(rs);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
}

QString CFilterSearch::ResultStatement() const
{
    return QStringLiteral("SELECT * FROM [%1]").arg(m_astrTempTables.last());
}

bool CFilterSearch::DropTempTables()
{
    bool result = true;
    for (const QString& name : std::as_const(m_astrTempTables))
        result = DropTempTable(name);
    m_astrTempTables.clear();
    return result;
}

bool CFilterSearch::DropTempTable(const QString& name)
{
    try {
        m_pFiltersDB->DeleteTableDef(name);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

bool CFilterSearch::DropLastTempTable()
{
    if (m_astrTempTables.isEmpty())
        return true;
    return DropTempTable(m_astrTempTables.takeLast());
}

void CFilterSearch::Release()
{
    // The temporary tables went with the connection when it is closed already.
    if (m_pFiltersDB && m_pFiltersDB->IsOpen())
        DropTempTables();
    m_astrTempTables.clear();
}
