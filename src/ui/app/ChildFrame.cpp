#include "app/ChildFrame.h"

#include "Dao.h"
#include "filter/TarvoDoc.h"
#include "platform/ProgramMessage.h"
#include "platform/WndView.h"
#include "reports/FilterReportCommands.h"
#include "reports/FilterWindowReportSource.h"
#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"
#include "views/GraphView.h"
#include "views/NewResultView.h"

#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <algorithm>
#include <memory>

namespace {
// The initial heights of the outer rows and widths of the inner columns.
const QList<int> kRowHeights = {185, 158, 200};
const QList<int> kColumnWidths = {125, 415, 0};
const QSize kLimitViewSize(578, 78);
const QSize kFirstWindowSize(760, 600);

const QColor kActiveOutline(64, 0, 64);
const QColor kActiveLight(250, 250, 250);

// A pane of the window: the view's window 1 pixel inside, and in that margin
// the outline of the frame's active view (or the button face, which takes an
// earlier outline away).
class PaneCell : public QWidget {
public:
    explicit PaneCell(const CChildFrame& frame) : m_frame(frame)
    {
        // The splitters may make a pane as small as nothing.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }

    void SetContent(QWidget* content, const CView* view)
    {
        m_pContent = content;
        m_pView = view;
        Place();
    }

protected:
    void resizeEvent(QResizeEvent*) override { Place(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool active = m_pView && m_frame.GetActiveView() == m_pView;
        painter.setPen(active ? kActiveOutline : palette().color(QPalette::Button));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    void Place()
    {
        if (m_pContent)
            m_pContent->setGeometry(rect().adjusted(1, 1, -1, -1));
    }

    const CChildFrame& m_frame;
    QPointer<QWidget> m_pContent;
    const CView* m_pView = nullptr;
};

// A pane without a view of its own.
class EmptyPane : public QWidget, public CWndView {
public:
    explicit EmptyPane(QWidget* parent) : QWidget(parent), CWndView(this)
    {
        setObjectName(QStringLiteral("EmptyPane"));
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }
};
} // namespace

CChildFrame* CChildFrame::Create(CDocument* doc, const FilterPaneFactory& panes, IReportHost* reports, QWidget* parent)
{
    std::unique_ptr<CChildFrame> frame(new CChildFrame(doc, parent));
    if (!frame->OnCreateClient(panes))
        return nullptr;
    if (auto* filter = dynamic_cast<CTarvoDoc*>(doc)) {
        frame->m_pReportSource = std::make_unique<CFilterWindowReportSource>(*filter, *frame);
        CChildFrame* window = frame.get();
        frame->m_pReportSource->SetLocalWindowsText([window] {
            auto* list = dynamic_cast<IElementListView*>(window->PaneView(kElementView));
            return list ? list->LocalWindowsText() : QString();
        });
        if (reports)
            frame->m_pReportCommands = std::make_unique<CFilterReportCommands>(*filter, *reports);
    }
    return frame.release();
}

bool CChildFrame::OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui)
{
    if (CMDIChildWnd::OnCmdMsg(id, code, ui))
        return true;
    return m_pReportCommands && m_pReportCommands->OnCmdMsg(id, code, ui);
}

CFilterReportSource& CChildFrame::GetReportSource()
{
    // Filter windows are made for filter documents only (Create).
    Q_ASSERT(m_pReportSource);
    return *m_pReportSource;
}

CChildFrame::CChildFrame(CDocument* doc, QWidget* parent) : CMDIChildWnd(doc, parent)
{
    setObjectName(QStringLiteral("ChildFrame"));
    setWindowIcon(ResourceIcon(IDR_TARVOTYPE));
    BuildMessageMap();
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                const bool was = oldState & Qt::WindowActive;
                const bool is = newState & Qt::WindowActive;
                if (was != is)
                    OnMDIActivate(is);
            });
}

CChildFrame::~CChildFrame()
{
    // The window's base deactivates it as it goes.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
}

CView* CChildFrame::MakeEmptyPane(QWidget* parent)
{
    return new EmptyPane(parent);
}

void CChildFrame::BuildMessageMap()
{
    OnCommand(ID_FILE_CLOSE, [this] { close(); });
    OnCommand(ID_NEXT_PANE, [this] { ActivateNextPane(false); });
    OnCommand(ID_PREV_PANE, [this] { ActivateNextPane(true); });
}

bool CChildFrame::OnCreateClient(const FilterPaneFactory& panes)
{
    m_wndOuterSplitter = new QSplitter(Qt::Vertical);
    m_wndOuterSplitter->setObjectName(QStringLiteral("OuterSplitter"));
    m_wndOuterSplitter->setChildrenCollapsible(true);
    m_wndInnerSplitter = new QSplitter(Qt::Horizontal, m_wndOuterSplitter);
    m_wndInnerSplitter->setObjectName(QStringLiteral("InnerSplitter"));
    m_wndInnerSplitter->setChildrenCollapsible(true);
    m_wndInnerSplitter->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_wndOuterSplitter->addWidget(m_wndInnerSplitter);
    setWidget(m_wndOuterSplitter);

    CDocument* doc = GetActiveDocument();
    const auto resultView = [](QWidget* parent) -> CView* { return new CNewResultView(parent); };
    const auto graphView = [](QWidget* parent) -> CView* { return new CGraphView(parent); };
    if (!AddPane(kElementView, m_wndInnerSplitter, panes.makeElementView) ||
        !AddPane(kLimitView, m_wndInnerSplitter, panes.makeLimitView) ||
        !AddPane(kLocalView, m_wndInnerSplitter, panes.makeLocalView) ||
        !AddPane(kResultView, m_wndOuterSplitter, resultView) || !AddPane(kGraphView, m_wndOuterSplitter, graphView))
        return false;
    m_apViews[kLimitView]->GetWidget()->resize(kLimitViewSize);
    for (CView* view : m_apViews)
        view->SetDocument(doc);

    // The last row and the last column take what the others leave. The
    // criteria form gets at least the room its fields need at the window's
    // font, so that it shows without scroll bars.
    QList<int> rows = kRowHeights;
    QList<int> columns = kColumnWidths;
    const QSize form = m_apViews[kLimitView]->GetWidget()->sizeHint();
    if (form.isValid()) {
        rows[0] = std::max(rows[0], form.height() + 2);
        columns[1] = std::max(columns[1], form.width() + 2);
    }
    m_wndOuterSplitter->setSizes(rows);
    m_wndOuterSplitter->setStretchFactor(0, 0);
    m_wndOuterSplitter->setStretchFactor(1, 0);
    m_wndOuterSplitter->setStretchFactor(2, 1);
    m_wndInnerSplitter->setSizes(columns);
    m_wndInnerSplitter->setStretchFactor(0, 0);
    m_wndInnerSplitter->setStretchFactor(1, 0);
    m_wndInnerSplitter->setStretchFactor(2, 1);

    SetActiveView(m_apViews[kElementView]);
    return true;
}

bool CChildFrame::AddPane(int pane, QSplitter* splitter, const FilterPaneFactory::MakeView& make)
{
    auto* cell = new PaneCell(*this);
    splitter->addWidget(cell);
    CView* view = make ? make(cell) : MakeEmptyPane(cell);
    QWidget* window = view ? view->GetWidget() : nullptr;
    if (!window) {
        delete view;
        return false;
    }
    if (window->parentWidget() != cell)
        window->setParent(cell);
    cell->SetContent(window, view);
    m_apViews[static_cast<size_t>(pane)] = view;
    m_apCells[static_cast<size_t>(pane)] = cell;
    return true;
}

CView* CChildFrame::PaneView(int pane) const
{
    return pane >= 0 && pane < kPanes ? m_apViews[static_cast<size_t>(pane)] : nullptr;
}

CNewResultView* CChildFrame::ResultView() const
{
    return dynamic_cast<CNewResultView*>(PaneView(kResultView));
}

CGraphView* CChildFrame::GraphView() const
{
    return dynamic_cast<CGraphView*>(PaneView(kGraphView));
}

int CChildFrame::PaneOf(const CView* view) const
{
    if (!view)
        return -1;
    for (int i = 0; i < kPanes; ++i)
        if (m_apViews[static_cast<size_t>(i)] == view)
            return i;
    return -1;
}

QSize CChildFrame::sizeHint() const
{
    const QMdiArea* area = mdiArea();
    if (!area)
        return kFirstWindowSize;
    return (area->viewport()->size() * 3 / 4).expandedTo(kFirstWindowSize);
}

// --- rows ---

QList<int> CChildFrame::EqualisedRows(const QList<int>& rows)
{
    if (rows.size() != 3)
        return rows;
    const int both = rows[1] + rows[2];
    const int middle = both / 2;
    return {rows[0], middle, both - middle};
}

void CChildFrame::EqualiseRows()
{
    if (!m_wndOuterSplitter || !m_wndOuterSplitter->isVisible())
        return;
    const QList<int> rows = m_wndOuterSplitter->sizes();
    const QList<int> even = EqualisedRows(rows);
    if (even != rows)
        m_wndOuterSplitter->setSizes(even);
}

void CChildFrame::showEvent(QShowEvent* event)
{
    CMDIChildWnd::showEvent(event);
    if (!m_bPanesFitted) {
        m_bPanesFitted = true;
        FitPanes();
    }
    EqualiseRows();
}

QList<int> CChildFrame::PaneWidths() const
{
    QList<int> widths = kColumnWidths;
    const auto hint = [this](int pane) {
        CView* view = m_apViews[static_cast<size_t>(pane)];
        const QWidget* window = view ? view->GetWidget() : nullptr;
        // The cell's 1-pixel margin on each side.
        return window ? window->sizeHint().width() + 2 : 0;
    };
    widths[0] = std::max(widths[0], hint(kElementView));
    widths[1] = std::max(widths[1], hint(kLimitView));
    const auto* doc = dynamic_cast<const CTarvoDoc*>(GetActiveDocument());
    widths[2] = doc && doc->IsInclusive() ? hint(kLocalView) : 0;
    return widths;
}

void CChildFrame::FitPanes()
{
    if (!m_wndInnerSplitter)
        return;
    const QList<int> widths = PaneWidths();
    const int handles = (m_wndInnerSplitter->count() - 1) * m_wndInnerSplitter->handleWidth();
    const int needed = widths[0] + widths[1] + widths[2] + handles;
    const int missing = needed - m_wndInnerSplitter->width();
    if (missing > 0) {
        int width = this->width() + missing;
        if (const QMdiArea* area = mdiArea())
            width = std::min(width, area->viewport()->width() - x());
        if (width > this->width())
            resize(width, height());
    }
    // What the row has beyond the widths goes to the local windows, the
    // last pane, as when the window is sized.
    QList<int> sizes = widths;
    const int spare = m_wndInnerSplitter->width() - needed;
    if (spare > 0)
        sizes[widths[2] > 0 ? 2 : 1] += spare;
    m_wndInnerSplitter->setSizes(sizes);
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    CMDIChildWnd::resizeEvent(event);
    EqualiseRows();
}

// --- the active pane ---

void CChildFrame::SetActiveView(CView* view, bool notify)
{
    const CView* old = GetActiveView();
    CMDIChildWnd::SetActiveView(view, notify);
    if (old != view) {
        UpdatePaneBorder(old);
        UpdatePaneBorder(view);
    }
}

void CChildFrame::UpdatePaneBorder(const CView* view)
{
    const int pane = PaneOf(view);
    if (pane >= 0 && m_apCells[static_cast<size_t>(pane)])
        m_apCells[static_cast<size_t>(pane)]->update();
}

void CChildFrame::DrawPaneFrame(CView* view, QPainter& painter) const
{
    QWidget* window = view ? view->GetWidget() : nullptr;
    if (!window || GetActiveView() != view)
        return;
    const QRect r = window->rect().adjusted(1, 1, -2, -2);
    if (r.width() < 2 || r.height() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kActiveOutline);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(kActiveLight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.restore();
}

void CChildFrame::ActivateNextPane(bool previous)
{
    const int pane = PaneOf(GetActiveView());
    const int next = pane < 0 ? 0 : (pane + (previous ? kPanes - 1 : 1)) % kPanes;
    SetActiveView(m_apViews[static_cast<size_t>(next)]);
}

// --- program messages ---

qintptr CChildFrame::OnNextPane(const CView* sender, bool previous)
{
    int next = -1;
    switch (PaneOf(sender)) {
    case kElementView:
        next = previous ? kResultView : -1;
        break;
    case kGraphView:
        next = previous ? kLocalView : kElementView;
        break;
    case kLocalView:
        next = previous ? -1 : kResultView;
        break;
    default:
        break;
    }
    if (next >= 0)
        SetActiveView(m_apViews[static_cast<size_t>(next)]);
    return 0;
}

qintptr CChildFrame::OnFilterChanged()
{
    auto* doc = dynamic_cast<CTarvoDoc*>(GetActiveDocument());
    if (doc)
        doc->EnableResultTable(false);
    else if (CNewResultView* table = ResultView())
        table->EnableTable(false);
    if (CGraphView* graph = GraphView())
        graph->SetGraphActive(false);
    if (doc)
        doc->SetModifiedFlag(true);
    return 0;
}

void CChildFrame::OnMDIActivate(bool active)
{
    if (!active)
        return;
    auto* doc = dynamic_cast<CTarvoDoc*>(GetActiveDocument());
    if (!doc)
        return;
    const CDaoRecordset* result = &doc->ResultSet();
    const int count = result && result->IsOpen() ? static_cast<int>(result->GetRecordCount()) : 0;
    doc->SetLinesCountText(count);
    doc->Report().m_bReportOutdated = true;
}

bool CChildFrame::event(QEvent* event)
{
    switch (ProgramMessageOf(event)) {
    case UM_NEXTPANE: {
        auto* message = static_cast<CProgramMessageEvent*>(event);
        message->SetResult(OnNextPane(reinterpret_cast<const CView*>(message->WParam()), message->LParam() != 0));
        return true;
    }
    case UM_FILTERCHANGED:
        static_cast<CProgramMessageEvent*>(event)->SetResult(OnFilterChanged());
        return true;
    default:
        break;
    }
    return CMDIChildWnd::event(event);
}
