// The search as the filter window runs it: the criteria from the views, the
// search's tables, the result set over the last one, the result table and the graph.
#include "filter/TarvoDoc.h"

#include "Dao.h"
#include "data/LinesContext.h"
#include "filter/ResultColumns.h"
#include "filter/ResultModel.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/View.h"
#include "resources/ResourceIds.h"

#include <QScopeGuard>
#include <cmath>

namespace {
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
    bool cancelled = false;
    // The graph is drawn once, with its points and the marker of the row the
    // table selects, in the paint of the whole window that follows the
    // command: the clearing of the views and the selection of the first row
    // would each paint the whole window again. The graph's own clearing
    // still shows with the progress of the search.
    m_bDeferGraphRedraw = true;
    m_bGraphRedrawDue = false;
    const auto redraw = qScopeGuard([this] {
        m_bDeferGraphRedraw = false;
        if (IGraphView* graph = Graph(); graph && m_bGraphRedrawDue)
            graph->InvalidateGraph();
        m_bGraphRedrawDue = false;
    });
    try {
        // The criteria first: a rejected one (the form has said why and has
        // the focus) leaves the present result as it is, until a search runs.
        UpdateAllViews(nullptr, 0, this);
        if (!UpdateFromViews()) {
            app.EndBusy();
            return true;
        }
        // The form may have switched the table or the unit: the statements
        // and the result follow the criteria the search runs with.
        m_bResultByWavelengths = m_criteria.m_bByWavelengths;
        m_bResultNanometres = m_criteria.m_bNanometres;
        ClearResultViews(m_bRebuildColumns);
        if (m_pResultSet->IsOpen())
            m_pResultSet->Close();
        m_pResultSet->m_strFilter.clear();
        m_pResultSet->m_strSort.clear();
        m_search.DropTempTables();

        QString statement;
        searched = RunSearch(statement);
        cancelled = !searched && m_search.WasCancelled();
        // Nothing of a cancelled search stays behind.
        if (cancelled)
            m_search.DropTempTables();
        // The new tables took what the old ones left first; the rest of that
        // memory goes back.
        m_search.ReturnFreedMemory();
        if (searched) {
            // Rows written in the result's order open without a sort; the
            // sort text then names that order for a later requery.
            m_pResultSet->m_strSort = m_search.ResultOrder();
            m_pResultSet->Open(dbOpenDynaset, statement);
            m_pResultSet->m_strSort = QStringLiteral("Element, Wave");
        }
        m_bRebuildColumns = !ShowResult(m_bRebuildColumns);
        FillGraph();
        // A search that stopped has told why: the table takes the focus
        // only after a search.
        if (IResultTableView* table = ResultTable(); table && searched) {
            table->ActivateTable();
            table->SelectAndFocusRow(0);
        }
        NotifyResultChanged(true);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        app.EndBusy();
        return false;
    }
    app.EndBusy();
    if (cancelled)
        app.SetPaneText(0, LoadResString(IDS_SEARCH_CANCELLED));
    return true;
}

bool CTarvoDoc::RunSearch(QString& statement)
{
    if (!m_search.CreateMainTable())
        return false;
    EnsureOneElementTicked();
    // The graph's points are gathered during the copy when the copy is the result.
    if (!m_search.FillMainTable(m_criteria.m_bByWavelengths, !m_criteria.m_bLinesExtension && Graph()))
        return false;
    if (m_criteria.m_bLinesExtension) {
        if (!m_search.BuildOverlapTable())
            return false;
        if (!m_criteria.m_bOverlapping && !m_search.BuildNonOverlapTable())
            return false;
    }
    statement = m_search.ResultStatement();
    return true;
}

void CTarvoDoc::ReleaseResult()
{
    if (m_pResultSet && m_pResultSet->IsOpen())
        m_pResultSet->Close();
    m_search.Release();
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
    if (!m_pResultSet->IsOpen() || (m_pResultSet->IsBOF() && m_pResultSet->IsEOF()) || m_search.TempTables().isEmpty())
        return;
    const long rows = m_pResultSet->GetRecordCount();
    graph->SetPointCount(static_cast<unsigned>(rows));
    const bool byWavelengths = m_bResultByWavelengths;
    const std::vector<CFilterSearch::ElementRun>& runs = m_search.ResultRuns();
    if (!runs.empty() && m_search.ResultPointCount() == static_cast<size_t>(rows)) {
        // The points were gathered while the lines were copied, in the
        // result's order, each element's lines after the other's; each
        // chunk's memory goes back once it is in the graph.
        std::vector<CFilterSearch::GraphPoint> chunk;
        size_t inChunk = 0;
        unsigned i = 0;
        for (const CFilterSearch::ElementRun& run : runs)
            for (long k = 0; k < run.lines; ++k, ++i, ++inChunk) {
                if (inChunk == chunk.size()) {
                    inChunk = 0;
                    if (!m_search.TakeResultPoints(chunk))
                        break;
                }
                const CFilterSearch::GraphPoint& p = chunk[inChunk];
                // A line without wavelength or element cannot be drawn.
                if (byWavelengths && (std::isnan(p.wave) || run.symbol.isEmpty()))
                    continue;
                graph->SetPoint(i, p.wave, p.intensity, run.symbol);
            }
        m_search.ReleaseResultPoints();
    } else {
        FillGraphFromResult(*graph, static_cast<unsigned>(rows));
    }
    graph->ComputeRanges();
    graph->SetShowElement(false);
    RedrawGraphView(*graph);
}

void CTarvoDoc::RedrawGraphView(IGraphView& graph)
{
    if (m_bDeferGraphRedraw)
        m_bGraphRedrawDue = true;
    else
        graph.RedrawGraph();
}

void CTarvoDoc::FillGraphFromResult(IGraphView& graph, unsigned rows)
{
    const bool byWavelengths = m_bResultByWavelengths;
    const std::vector<CFilterSearch::ElementRun>& runs = m_search.ResultRuns();
    // The points come in the result's order from one statement over the
    // result's table that reads only the wavelength, the intensities and,
    // unless the search knows which element's lines follow which, the
    // element; the result set stays where the table left it.
    const int element = byWavelengths ? 3 : 2;
    size_t run = 0;
    long leftInRun = runs.empty() ? 0 : runs.front().lines;
    CDaoRecordset points(m_pScratchDB);
    points.Open(dbOpenForwardOnly, m_search.PointsStatement(byWavelengths));
    for (unsigned i = 0; i < rows && !points.IsEOF(); ++i, points.MoveNext()) {
        QString symbol;
        if (runs.empty()) {
            symbol = points.GetFieldValue(element).toString();
        } else {
            for (; leftInRun == 0 && run + 1 < runs.size(); leftInRun = runs[++run].lines) {
            }
            --leftInRun;
            symbol = runs[run].symbol;
        }
        const CDaoVariant w = points.GetFieldValue(0);
        // A line without wavelength or element cannot be drawn; one without
        // intensity is drawn at 0.
        if (byWavelengths && (w.isEmpty() || symbol.isEmpty()))
            continue;
        const CDaoVariant first = points.GetFieldValue(1);
        // The spark intensity counts only for a line without arc intensity.
        const double y = ResultColumns::GraphIntensity(first, byWavelengths && first.isEmpty() ? points.GetFieldValue(2)
                                                                                               : CDaoVariant());
        graph.SetPoint(i, w.toDouble(), y, symbol);
    }
    points.Close();
}

void CTarvoDoc::LocateLine(double wave, double intensity)
{
    try {
        if (!m_pResultSet->IsOpen() || (m_pResultSet->IsBOF() && m_pResultSet->IsEOF()))
            return;
        const long saved = m_pResultSet->GetAbsolutePosition();
        // The graph shows the current result: a line by wavelength stands at
        // its arc intensity, or at its spark intensity when it has no arc
        // value; a line of elements at its brightness; a line without one at 0.
        QString criteria;
        if (m_bResultByWavelengths)
            criteria = intensity == 0
                           ? QString::asprintf("((([Arc]=%f) OR ([Arc] IS NULL AND (([Spark]=%f) OR "
                                               "([Spark] IS NULL)))))",
                                               intensity, intensity)
                           : QString::asprintf("(([Arc]=%f) OR ([Arc] IS NULL AND [Spark]=%f))", intensity, intensity);
        else
            criteria = intensity == 0 ? QString::asprintf("((([Bright]=%f) OR ([Bright] IS NULL)))", intensity)
                                      : QString::asprintf("([Bright]=%f)", intensity);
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
