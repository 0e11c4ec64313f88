#pragma once

#include "platform/MdiChildWnd.h"
#include "reports/FilterReportWindow.h"

#include <QList>
#include <array>
#include <functional>
#include <memory>

class CFilterReportCommands;
class CFilterWindowReportSource;
class CGraphView;
class CNewResultView;
class CView;
class IReportHost;
class QPainter;
class QSplitter;

// The views of a filter window's top row, as the document template makes
// them: each function makes its view with the view's window a child of
// parent, or returns null when it cannot.
struct FilterPaneFactory {
    using MakeView = std::function<CView*(QWidget* parent)>;
    MakeView makeElementView; // the element list (left)
    MakeView makeLimitView;   // the criteria form (middle), 578 x 78 at first
    MakeView makeLocalView;   // the local limits (right)
};

// The window of a filter document: two splitters holding five views, in the
// order of the document's view list: the element list, the criteria form and
// the local limits side by side on top, the result table in the middle and
// the line graph at the bottom. The middle and bottom rows are kept equally
// high, the active view is outlined, and a change of the filter's settings
// greys the result table and the graph until the next search. The window is
// also what its filter's report is made from.
class CChildFrame : public CMDIChildWnd, public IFilterReportWindow {
    Q_OBJECT
public:
    // Pane indices, the same as the document's view indices.
    static constexpr int kPanes = 5;

    // The window with its panes for doc; null, with nothing left behind,
    // when a pane cannot be made. Without a report host the window has no
    // report commands.
    static CChildFrame* Create(CDocument* doc, const FilterPaneFactory& panes, IReportHost* reports = nullptr,
                               QWidget* parent = nullptr);
    ~CChildFrame() override;

    // A pane that shows nothing (for a view not given).
    static CView* MakeEmptyPane(QWidget* parent);

    QSplitter* OuterSplitter() const { return m_wndOuterSplitter; }
    QSplitter* InnerSplitter() const { return m_wndInnerSplitter; }
    // The view of a pane (0 to 4), null outside.
    CView* PaneView(int pane) const;
    CNewResultView* ResultView() const;
    CGraphView* GraphView() const;
    // The pane index of a view of this window, -1 for another.
    int PaneOf(const CView* view) const;

    // Row heights after the middle and bottom rows were made equally high:
    // the middle row (a + b) / 2, the bottom row the rest.
    static QList<int> EqualisedRows(const QList<int>& rows);
    void EqualiseRows();

    // The inner outline of the active view, drawn by a view that wants one
    // inside its own window: a 3-D rectangle 1 pixel inside the window's
    // rectangle. Every pane also has a 1-pixel margin in which the frame
    // draws the outer outline of the active view.
    void DrawPaneFrame(CView* view, QPainter& painter) const;

    void SetActiveView(CView* view, bool notify = true) override;
    // The report commands of the filter (the switch and the ten templates)
    // come after the window's usual route.
    bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui) override;

    // What the filter's report is made from: the document, the criteria
    // form's controls, the element list's local windows, the result table.
    CFilterReportSource& GetReportSource() override;

    // Program messages.
    qintptr OnNextPane(const CView* sender, bool previous);
    qintptr OnFilterChanged();
    // The window became the active one (true) or stopped being it.
    void OnMDIActivate(bool active);

    // A new window takes three quarters of the MDI area, and at least room
    // for its rows and columns at their first sizes.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit CChildFrame(CDocument* doc, QWidget* parent);
    bool OnCreateClient(const FilterPaneFactory& panes);
    // Makes the view of a pane inside its margin cell; false on failure.
    bool AddPane(int pane, QSplitter* splitter, const FilterPaneFactory::MakeView& make);
    void BuildMessageMap();
    // The next or previous pane in the window's order, as a view without a
    // pane command of its own gets it.
    void ActivateNextPane(bool previous);
    void UpdatePaneBorder(const CView* view);
    // The widths the top row's panes need to show their texts whole: the
    // element list's widest entry, the criteria form, the local windows (for
    // an Inclusive filter; an Exclusive one has none).
    QList<int> PaneWidths() const;
    // On the first show, once the views hold their entries: the window grows
    // to the top row's widths where the MDI area has room, and the row takes them.
    void FitPanes();

    QSplitter* m_wndOuterSplitter = nullptr;
    QSplitter* m_wndInnerSplitter = nullptr;
    std::array<CView*, kPanes> m_apViews{};
    std::array<QWidget*, kPanes> m_apCells{};
    std::unique_ptr<CFilterWindowReportSource> m_pReportSource;
    std::unique_ptr<CFilterReportCommands> m_pReportCommands;
    bool m_bPanesFitted = false;
};
