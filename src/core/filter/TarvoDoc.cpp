#include "filter/TarvoDoc.h"

#include "Dao.h"
#include "data/LinesContext.h"
#include "filter/ResultModel.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/View.h"
#include "resources/ResourceIds.h"

#include <algorithm>

CTarvoDoc::CTarvoDoc(ILinesContext& context)
    : m_pLinesDB(context.LinesDatabase()), m_pFiltersDB(context.FiltersDatabase()),
      m_pScratchDB(context.ScratchDatabase()), m_context(context), m_query(*this), m_search(context, m_query)
{
    for (int i = 0; i < kColumns; ++i) {
        m_columns.m_anColumnOrder[i] = i;
        m_columns.m_anColumnWidth[i] = -2;
    }
    m_pResultSet = std::make_unique<CDaoRecordset>(m_pScratchDB);
    m_pResultModel = std::make_unique<CResultModel>(*this);
    LoadSources();
    RouteGraphCommands();
    BuildFormCommands();
    BuildCommandMap();
}

void CTarvoDoc::RouteViewCommands(unsigned first, unsigned last, int viewIndex)
{
    // The view is fetched when the command arrives, not when the route is made, so routes can be
    // registered in the constructor, before the window has its views.
    OnCommandRange(first, last, [this, viewIndex](unsigned id) {
        if (CView* view = GetView(viewIndex))
            view->OnOwnCmdMsg(id, CmdCode::Command, nullptr);
    });
    OnUpdateCommandUIRange(first, last, [this, viewIndex](CCmdUI& ui) {
        CView* view = GetView(viewIndex);
        // The command is greyed when the view is absent or its own map does not handle the id.
        if (!view || !view->OnOwnCmdMsg(ui.m_nID, CmdCode::UpdateUI, &ui))
            ui.Enable(false);
    });
}

void CTarvoDoc::RouteGraphCommands()
{
    RouteViewCommands(ID_GRAPH_FIRST_IMAGE, ID_GRAPH_LAST_IMAGE, kGraphView);
    RouteViewCommands(ID_GRAPH_LOG_INTENSITY, ID_GRAPH_LOG_INTENSITY, kGraphView);
    // Saving the found lines works from every pane; copying the selected
    // ones only from the table, where Ctrl+C means it.
    RouteViewCommands(ID_RESULT_SAVE_CSV, ID_RESULT_SAVE_CSV, kResultView);
}

CTarvoDoc::~CTarvoDoc()
{
    ReleaseResult();
    ReleaseOpenFilterCount();
}

void CTarvoDoc::LoadSources()
{
    // Without an open lines database both source collections stay empty, and FormatSource then
    // shows question marks for each name.
    if (!m_pLinesDB || !m_pLinesDB->IsOpen())
        return;
    try {
        CDaoRecordset rs(m_pLinesDB);
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT Name, Description FROM Source ORDER BY Name"));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const QString name = rs.GetFieldValue(0).toString();
            const QString description = rs.GetFieldValue(1).toString();
            // The key is trimmed because FormatSource looks names up trimmed; the list item keeps
            // the name as the database returns it.
            m_mapSources.insert(name.trimmed(), description);
            m_astrSourceItems.append(name + QStringLiteral(" - ") + description);
        }
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
    }
}

IElementListView* CTarvoDoc::ElementList() const
{
    // dynamic_cast turns a null pointer into null, so an absent view and a view without this
    // interface give the same result. The three lookups below work alike.
    return dynamic_cast<IElementListView*>(GetView(kElementView));
}

ICriteriaView* CTarvoDoc::CriteriaForm() const
{
    return dynamic_cast<ICriteriaView*>(GetView(kLimitView));
}

IResultTableView* CTarvoDoc::ResultTable() const
{
    return dynamic_cast<IResultTableView*>(GetView(kResultView));
}

IGraphView* CTarvoDoc::Graph() const
{
    return dynamic_cast<IGraphView*>(GetView(kGraphView));
}

void CTarvoDoc::AddElement(const QString& symbol, const QString& name, int z)
{
    auto entry = std::make_unique<ElementEntry>();
    entry->m_nZ = z;
    entry->m_strSymbol = symbol;
    entry->m_strName = name;
    entry->m_bChecked = true;
    // Column 0 is the lower bound and column 1 the upper one; LocalWindowsText reads them by these
    // indexes.
    entry->m_localLimits.AddColumn(LoadResString(IDS_MIN), 2, 0);
    entry->m_localLimits.AddColumn(LoadResString(IDS_MAX), 2, 0);
    m_aFilterElements.Add(std::move(entry));
}

int CTarvoDoc::FindElement(const QString& symbol) const
{
    for (int i = 0; i < m_aFilterElements.GetSize(); ++i)
        if (m_aFilterElements.GetAt(i)->m_strSymbol == symbol)
            return i;
    return -1;
}

// A symbol that is not among the filter's elements counts as unticked.
bool CTarvoDoc::IsElementChecked(const QString& symbol) const
{
    const int i = FindElement(symbol);
    return i >= 0 && m_aFilterElements.GetAt(i)->m_bChecked;
}

QString CTarvoDoc::GetElementSymbol(int i) const
{
    if (i < 0 || i >= m_aFilterElements.GetSize())
        return QString();
    return m_aFilterElements.GetAt(i)->m_strSymbol;
}

void CTarvoDoc::FormatSource(QString& text) const
{
    if (text.isEmpty())
        return;
    const QString name = text.trimmed();
    const auto it = m_mapSources.constFind(name);
    // A name L1 described as "Arc Lamp" becomes "(L1)  -  arc lamp".
    text = QStringLiteral("(") + name + QStringLiteral(")  -  ") +
           (it == m_mapSources.constEnd() ? QStringLiteral("???????") : it.value().toLower());
}

void CTarvoDoc::SetCurrentElement(int i, bool mark)
{
    // Stored before the range check, so that -1 can mean no current element; CurrentElement then
    // returns null.
    m_nCurElement = i;
    if (i < 0 || i >= m_aFilterElements.GetSize())
        return;
    // The list can hold fewer rows than the document has elements, so the tick is read only for a
    // row that exists.
    if (IElementListView* list = ElementList(); list && i < list->GetItemCount())
        m_aFilterElements.GetAt(i)->m_bChecked = list->GetCheck(i);
    if (!mark)
        return;
    IGraphView* graph = Graph();
    if (graph && graph->IsGraphEnabled()) {
        graph->MarkElement(GetElementSymbol(i));
        graph->SetShowElement(true);
    }
}

void CTarvoDoc::SetCurrentLine(double wave, double intensity, const QString& symbol)
{
    if (IGraphView* graph = Graph()) {
        graph->SetMarker(wave, intensity);
        if (graph->IsLaidOut())
            RedrawGraphView(*graph);
    }
    if (!symbol.isNull())
        if (IElementListView* list = ElementList())
            list->SelectElementBySymbol(symbol);
}

bool CTarvoDoc::UpdateFromViews()
{
    if (IElementListView* list = ElementList()) {
        // The smaller count bounds the loop, as the list and the elements can differ in length.
        const int n = std::min(list->GetItemCount(), m_aFilterElements.GetSize());
        for (int i = 0; i < n; ++i)
            m_aFilterElements.GetAt(i)->m_bChecked = list->GetCheck(i);
    }
    // The ticks have been taken by now, so they stay updated even when the form rejects its input
    // and false is returned.
    if (ICriteriaView* form = CriteriaForm())
        return form->ReadCriteria(m_criteria);
    return true;
}

void CTarvoDoc::UpdateViewsFromDoc()
{
    if (ICriteriaView* form = CriteriaForm())
        form->ShowCriteria(m_criteria);
    if (IElementListView* list = ElementList()) {
        const int n = std::min(list->GetItemCount(), m_aFilterElements.GetSize());
        for (int i = 0; i < n; ++i)
            list->SetCheck(i, m_aFilterElements.GetAt(i)->m_bChecked);
    }
}

QString CTarvoDoc::SourceItemText(int index) const
{
    if (const ICriteriaView* form = CriteriaForm())
        return form->GetSourceItemText(index);
    // Index 2 is the first row of table Source. Indexes 0 and 1 give negative positions, for which
    // value() returns an empty text, as it does past the end.
    return m_astrSourceItems.value(index - 2);
}
