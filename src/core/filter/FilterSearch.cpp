#include "filter/FilterSearch.h"

#include "Dao.h"
#include "data/LinesContext.h"
#include "filter/FilterQuery.h"
#include "filter/ResultColumns.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace {
// A random name that is taken already is drawn again, this many times in all.
constexpr int kNameAttempts = 20;

// A global window of at most this many lines is asked first which elements
// it holds.
constexpr int kFewLinesInWindow = 2000;

// The graph's points are gathered in chunks of this many.
constexpr size_t kPointChunk = 16384;

// The schema name of the lines database on the scratch connection.
const QString kLinesSchema = QStringLiteral("TarvoLines");

// The lines database attached to the scratch connection, where it stays for
// the searches that follow: attaching reads its schema again and detaching
// ends the statements of every open result set of the connection.
void AttachLines(CDaoDatabase& scratch, const CDaoDatabase& lines)
{
    if (scratch.KeepAttachedReadOnly(lines, kLinesSchema))
        // The lines are read once, in the order of the index: a small cache
        // serves that as well as a large one.
        scratch.Execute(QStringLiteral("PRAGMA %1.cache_size=-256").arg(kLinesSchema));
}

// The fields of an open recordset, with their sizes.
std::vector<CDaoFieldInfo> FieldsOf(CDaoRecordset& rs)
{
    std::vector<CDaoFieldInfo> fields(static_cast<size_t>(rs.GetFieldCount()));
    for (short i = 0; i < rs.GetFieldCount(); ++i)
        rs.GetFieldInfo(i, fields[static_cast<size_t>(i)], AFX_DAO_SECONDARY_INFO);
    return fields;
}

void ShowDaoError(const CDaoException& e)
{
    AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
}

// Ends a transaction that did not finish; one that was committed leaves
// nothing to roll back.
void RollbackQuietly(CDaoWorkspace& workspace)
{
    try {
        workspace.Rollback();
    } catch (const CDaoException&) {
        // The engine rolled it back itself.
    }
}
} // namespace

CFilterSearch::CFilterSearch(ILinesContext& context, const CFilterQuery& query)
    : m_context(context), m_query(query), m_pLinesDB(context.LinesDatabase()), m_pScratchDB(context.ScratchDatabase())
{
}

bool CFilterSearch::CreateMainTable()
{
    try {
        QString sql = m_query.SelectList();
        sql.insert(7, QStringLiteral("TOP 1 "));
        const QString file = m_pLinesDB->CanonicalPath();
        if (sql != m_strMainFieldsStatement || file != m_strMainFieldsFile) {
            CDaoRecordset model(m_pLinesDB);
            model.Open(dbOpenDynaset, sql);
            m_mainFields = FieldsOf(model);
            m_strMainFieldsStatement = sql;
            m_strMainFieldsFile = file;
        }
        if (!CreateTempTable(m_mainFields))
            return false;
    } catch (const CDaoException& e) {
        m_strMainFieldsStatement.clear();
        ShowDaoError(e);
        return false;
    }
    return true;
}

bool CFilterSearch::FillMainTable(bool byWavelengths, bool gatherPoints)
{
    const ElementSlotTable& elementSlots = m_context.Elements();
    m_bCancelled = false;
    m_bInResultOrder = false;
    m_runs.clear();
    ReleaseResultPoints();
    // A search that stops leaves no points of half its lines.
    auto dropPoints = qScopeGuard([&] { ReleaseResultPoints(); });
    try {
        const QString target = m_astrTempTables.value(0);
        // Each element's lines are copied inside the engine: the scratch
        // connection reads the lines database attached under a schema name
        // of its own, and one INSERT ... SELECT per element fills the table.
        AttachLines(*m_pScratchDB, *m_pLinesDB);
        QStringList names;
        for (const ResultColumns::ResultField& f : ResultColumns::Fields(byWavelengths))
            names << QLatin1String(f.name);
        const QString insert = QStringLiteral("INSERT INTO [%1] (%2) ").arg(target, names.join(QStringLiteral(", ")));
        // The graph's points are taken from the rows as they are written: a
        // function of the copy's SQL watches the wavelength and the
        // intensities pass, read as the table's fields read them, so that
        // the lines need not be read again.
        std::unique_ptr<CDaoValueTap> tap;
        QString plainSelect, tappedSelect;
        if (gatherPoints) {
            const QStringList watched =
                byWavelengths ? QStringList{QStringLiteral("Wave"), QStringLiteral("Arc"), QStringLiteral("Spark")}
                              : QStringList{QStringLiteral("Wave"), QStringLiteral("Bright")};
            // The watched columns' types are those the first table was made with.
            std::vector<short> types;
            for (const QString& name : watched) {
                const auto field = std::find_if(m_mainFields.begin(), m_mainFields.end(), [&](const CDaoFieldInfo& f) {
                    return f.m_strName.compare(name, Qt::CaseInsensitive) == 0;
                });
                if (field == m_mainFields.end())
                    CDaoException::Throw(DaoError::ItemNotFound, name);
                types.push_back(field->m_nType);
            }
            tap = std::make_unique<CDaoValueTap>(*m_pScratchDB, QStringLiteral("TarvoGraphPoint"), std::move(types),
                                                 [this, byWavelengths](const CDaoValueTap::Number* v) {
                                                     // As the graph is given a line read from the table: one
                                                     // by wavelength without a wavelength is not drawn, the
                                                     // spark intensity stands for a missing arc intensity.
                                                     const double wave = v[0].present || !byWavelengths
                                                                             ? v[0].value
                                                                             : std::numeric_limits<double>::quiet_NaN();
                                                     double y = v[1].present ? v[1].value : 0.0;
                                                     if (byWavelengths && !v[1].present && v[2].present)
                                                         y = v[2].value;
                                                     AddPoint({wave, y});
                                                 });
            // The wavelength's expression goes through the function, with the
            // intensities of the same line beside it.
            QStringList arguments{QStringLiteral("%1")};
            for (qsizetype k = 1; k < watched.size(); ++k)
                arguments << QStringLiteral("t1.") + watched[k];
            plainSelect = m_query.SelectList();
            tappedSelect = m_query.SelectList(tap->Call(arguments));
        }
        // The result is sorted by element symbol, as the engine compares
        // texts (byte by byte), then by wavelength: the slots are visited in
        // that order, and each element's lines are written sorted by their
        // stored wavelength, which the lines database's index of element and
        // wavelength gives without a sort (the scaled wavelength keeps that
        // order, and lines of one wavelength keep the order they are stored in).
        std::vector<QByteArray> keys(kElementSlots);
        for (int i = 0; i < kElementSlots; ++i)
            keys[static_cast<size_t>(i)] = elementSlots[static_cast<size_t>(i)].symbol.toUtf8();
        std::vector<int> order(kElementSlots);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
        // An element with no line in the global window finds nothing there.
        // When the window holds few lines, the elements that have one are
        // asked for first, so that the others' statements need not run.
        QSet<QString> inWindow;
        int linesInWindow = 0;
        {
            CDaoRecordset elements(m_pScratchDB);
            elements.Open(dbOpenForwardOnly, m_query.ElementsInWindowQuery(kFewLinesInWindow));
            for (; !elements.IsEOF(); elements.MoveNext()) {
                inWindow.insert(elements.GetFieldValue(0).toString());
                linesInWindow += elements.GetFieldValue(1).toInt();
            }
        }
        const bool fewInWindow = linesInWindow <= kFewLinesInWindow;
        const std::unique_ptr<IProgress> progress =
            m_context.MakeProgress(LoadResString(IDS_INQUIRY_EXECUTION), kElementSlots, 0, 1);
        progress->Show();
        const std::unique_ptr<ICancelWatch> watch = m_context.WatchForCancel();
        // One transaction for all the copies: on their own, each would begin
        // and end a transaction on both databases.
        CDaoWorkspace* workspace = m_pScratchDB->Workspace();
        workspace->BeginTrans();
        const auto rollback = qScopeGuard([&] { RollbackQuietly(*workspace); });
        bool inOrder = true;
        bool first = true;
        bool searchedOne = false;
        QByteArray previous;
        QString statement, globalStatement;
        // The elements' statements differ in the symbol alone unless an
        // element has windows of its own: the symbol is bound to one
        // prepared statement, which is prepared again only when the text
        // changes.
        CDaoQueryDef copy(m_pScratchDB);
        copy.Create();
        for (int i : order) {
            if (!first && watch->CancelRequested()) {
                m_bCancelled = true;
                progress->Hide();
                return false;
            }
            first = false;
            const QString symbol = elementSlots[static_cast<size_t>(i)].symbol;
            const bool cannotFind = fewInWindow && !inWindow.contains(symbol) && m_query.KeepsToGlobalWindow(symbol);
            if (m_query.IsSearched(symbol) && !cannotFind) {
                // Two slots of one symbol would write its lines twice, each
                // copy sorted on its own: such a result is sorted when it opens.
                const QByteArray& key = keys[static_cast<size_t>(i)];
                if (searchedOne && key <= previous)
                    inOrder = false;
                previous = key;
                searchedOne = true;
                // The element's own statement, in its order; with the points
                // watched, its wavelength column through the function. The
                // elements that keep to the global window share one text.
                const bool global = m_query.KeepsToGlobalWindow(symbol);
                if (!global || globalStatement.isEmpty()) {
                    m_query.BuildElementQueryWithSymbolParameter(statement, symbol);
                    if (tap && statement.startsWith(plainSelect))
                        statement.replace(0, plainSelect.size(), tappedSelect);
                    statement = insert + statement + QStringLiteral(" ORDER BY t1.Wave");
                    if (global)
                        globalStatement = statement;
                }
                copy.SetSQL(global ? globalStatement : statement);
                copy.SetParamValue(0, CDaoVariant(symbol));
                copy.Execute();
                if (const long lines = copy.GetRecordsAffected(); lines > 0)
                    m_runs.push_back({symbol, lines});
            }
            progress->StepIt();
        }
        workspace->CommitTrans();
        progress->Hide();
        m_bInResultOrder = inOrder;
        if (!inOrder)
            m_runs.clear();
        else
            dropPoints.dismiss();
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

bool CFilterSearch::CreateTempTable(CDaoRecordset& model)
{
    try {
        return CreateTempTable(FieldsOf(model));
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
}

bool CFilterSearch::CreateTempTable(const std::vector<CDaoFieldInfo>& fields)
{
    for (int attempt = 1;; ++attempt) {
        const QString name = QStringLiteral("Tmp_") + m_context.MakeRandomName(5);
        m_astrTempTables.append(name);
        try {
            CDaoTableDef table(m_pScratchDB);
            table.Create(name, dbTemporaryTable);
            // The right is one of the filters database: a scratch database
            // of its own needs none.
            if (m_pScratchDB == m_context.FiltersDatabase() && m_context.UserName() != QLatin1String("Admin"))
                m_context.GrantCreateTables();
            for (const CDaoFieldInfo& info : fields)
                table.CreateField(info.m_strName, info.m_nType, info.m_lSize, 0);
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
        CDaoRecordset target(m_pScratchDB);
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
        CDaoWorkspace* workspace = m_pScratchDB->Workspace();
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

bool CFilterSearch::InsertIntoNewTempTable(const QString& select)
{
    try {
        // The lines extension's tables repeat the first table's columns.
        if (!CreateTempTable(m_mainFields))
            return false;
        m_pScratchDB->Execute(
            QStringLiteral("INSERT INTO [%1] %2 ORDER BY t1.rowid").arg(m_astrTempTables.last(), select));
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

bool CFilterSearch::BuildOverlapTable()
{
    return InsertIntoNewTempTable(m_query.OverlapQuery(m_astrTempTables.value(0)));
}

bool CFilterSearch::BuildNonOverlapTable()
{
    return InsertIntoNewTempTable(m_query.NonOverlapQuery(m_astrTempTables.value(0), m_astrTempTables.value(1)));
}

QString CFilterSearch::ResultStatement() const
{
    return QStringLiteral("SELECT * FROM [%1]").arg(m_astrTempTables.last());
}

QString CFilterSearch::ResultOrder() const
{
    return m_bInResultOrder ? QStringLiteral("rowid") : QStringLiteral("Element, Wave");
}

const std::vector<CFilterSearch::ElementRun>& CFilterSearch::ResultRuns() const
{
    static const std::vector<ElementRun> none;
    return m_astrTempTables.size() == 1 ? m_runs : none;
}

void CFilterSearch::AddPoint(const GraphPoint& point)
{
    if (m_pointChunks.empty() || m_pointChunks.back().size() == kPointChunk) {
        m_pointChunks.emplace_back();
        m_pointChunks.back().reserve(kPointChunk);
    }
    m_pointChunks.back().push_back(point);
    ++m_nPoints;
}

size_t CFilterSearch::ResultPointCount() const
{
    return m_astrTempTables.size() == 1 && !m_runs.empty() ? m_nPoints : 0;
}

bool CFilterSearch::TakeResultPoints(std::vector<GraphPoint>& chunk)
{
    if (ResultPointCount() == 0 || m_nChunksTaken >= m_pointChunks.size())
        return false;
    chunk = std::move(m_pointChunks[m_nChunksTaken]);
    m_pointChunks[m_nChunksTaken++] = {};
    return true;
}

void CFilterSearch::ReleaseResultPoints()
{
    m_pointChunks = {};
    m_nPoints = 0;
    m_nChunksTaken = 0;
}

QString CFilterSearch::PointsStatement(bool byWavelengths) const
{
    return QStringLiteral("SELECT Wave, %1%2 FROM [%3] ORDER BY %4")
        .arg(byWavelengths ? QStringLiteral("Arc, Spark") : QStringLiteral("Bright"),
             ResultRuns().empty() ? QStringLiteral(", Element") : QString(), m_astrTempTables.last(), ResultOrder());
}

bool CFilterSearch::DropTempTables()
{
    bool result = true;
    for (const QString& name : std::as_const(m_astrTempTables))
        result = DropTempTable(name);
    m_astrTempTables.clear();
    m_bInResultOrder = false;
    m_runs.clear();
    ReleaseResultPoints();
    return result;
}

void CFilterSearch::ReturnFreedMemory()
{
    if (!m_pScratchDB || !m_pScratchDB->IsOpen())
        return;
    try {
        m_pScratchDB->ShrinkTemporaryStore();
    } catch (const CDaoException&) {
        // The pages stay for the next tables; nothing is lost.
    }
}

bool CFilterSearch::DropTempTable(const QString& name)
{
    try {
        m_pScratchDB->DeleteTableDef(name);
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
    if (m_pScratchDB && m_pScratchDB->IsOpen()) {
        DropTempTables();
        ReturnFreedMemory();
    }
    m_astrTempTables.clear();
}
