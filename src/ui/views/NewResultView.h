#pragma once

#include "filter/TarvoViews.h"
#include "platform/WndView.h"

#include <QTableView>
#include <memory>

class CResultCellDelegate;
class CResultHeaderView;
class CResultModel;
class CTarvoDoc;

// The middle pane of a filter window: the found lines of the document's
// result model, one row per line, read from the result set as they are
// shown. A click on a column header sorts by that column; with Ctrl held,
// clicks mark several columns and the release of Ctrl sorts by them. The
// selected line goes to the graph's marker and the element list; Left and
// Right step through the lines in the graph's wavelength order.
class CNewResultView : public QTableView, public CWndView, public IResultTableView {
    Q_OBJECT
public:
    explicit CNewResultView(QWidget* parent = nullptr);
    ~CNewResultView() override;

    // The document's result model becomes the table's; the table is empty
    // and disabled until a search finds lines.
    void OnInitialUpdate() override;
    // The whole table is redrawn when the frame makes it active or not, and
    // on every update of the document.
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;
    void OnUpdate(CView* sender, qintptr hint, QObject* hintObject) override;

    // --- IResultTableView ---
    void RestoreColumnOrder() override;
    void RestoreColumnWidths() override;
    void SaveColumnOrder() override;
    void SaveColumnWidths() override;
    void EnableTable(bool enable) override;
    void ClearSelection() override;
    void ScrollRowToTop(int row) override;
    void SelectAndFocusRow(int row) override;
    void ActivateTable() override;
    // The Columns dialog over this table (command 32816).
    void ShowColumnsDialog() override;

    // A click on the header of column c (a model column).
    void OnColumnClick(int column);

    // The row last reported as selected and focused; -1 when none.
    int SelectedRow() const { return m_nSelectedRow; }
    // 0 Ctrl not held; 1 Ctrl held, no column clicked yet; 2 a column's mark
    // changed with Ctrl held, the sort is due when Ctrl is released.
    int CtrlSortState() const { return m_nCtrlSort; }
    CResultHeaderView* Header() const { return m_pHeader; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Home and End go to the first and the last line, as in a list.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void BuildMessageMap();
    CTarvoDoc* Document() const;
    CResultModel* ResultModel() const;
    void ConnectSelection();
    void OnCurrentChanged(const QModelIndex& current);
    void OnSelectionChanged(const QItemSelection& selected);
    void OnModelAboutToBeReset();
    void OnModelReset();
    void OnSortApplied();
    // Reports the line of the row to the document (graph marker, element list).
    void AnnounceRow(int row);
    // The Ctrl sort ends: a sort is due when a mark changed.
    void EndCtrlSort();
    void SendToGraph(int key);
    void SendPaneCommand(unsigned id);
    int FitToHeader(int column) const;

    CResultHeaderView* m_pHeader;
    std::unique_ptr<CResultCellDelegate> m_pDelegate;
    int m_nSelectedRow = -1;
    int m_nCtrlSort = 0;
    // The header's order and widths across a reset that keeps the columns.
    QList<int> m_anKeptOrder;
    QList<int> m_anKeptWidths;
};
