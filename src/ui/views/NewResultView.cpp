#include "views/NewResultView.h"

#include "views/ColumnsDlg.h"
#include "views/HeaderColumnList.h"
#include "views/ResultExport.h"

#include "filter/ResultModel.h"
#include "filter/TarvoDoc.h"
#include "platform/FrameWnd.h"
#include "platform/Help.h"
#include "resources/ResourceIds.h"
#include "views/ResultCellDelegate.h"
#include "views/ResultHeaderView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace {
// A stored width: -2 fits the column to its header text.
constexpr int kFitToHeader = -2;
} // namespace

CNewResultView::CNewResultView(QWidget* parent)
    : QTableView(parent), CWndView(this), m_pHeader(new CResultHeaderView(this)),
      m_pDelegate(std::make_unique<CResultCellDelegate>())
{
    setObjectName(QStringLiteral("NewResultView"));
    setWhatsThis(HelpPopupText(HID_RESULT_VIEW));
    setHorizontalHeader(m_pHeader);
    setItemDelegate(m_pDelegate.get());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Every row is one line high: the table never measures its rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height() + 4, 17));
    connect(m_pHeader, &QHeaderView::sectionClicked, this, &CNewResultView::OnColumnClick);
    BuildMessageMap();
    setEnabled(false);
}

CNewResultView::~CNewResultView()
{
    // The delegate goes after the view has let go of it.
    setItemDelegate(nullptr);
}

void CNewResultView::BuildMessageMap()
{
    OnCommand(ID_HELP, [] { ShowHelp(HID_RESULT_VIEW, HELP_CONTEXT); });
    // The table offers nothing to copy: Ctrl+C copies its selected lines.
    OnUpdateCommandUI(ID_EDIT_COPY, [](CCmdUI& ui) { ui.Enable(false); });
    OnCommand(ID_RESULT_SAVE_CSV, [this] {
        if (CTarvoDoc* doc = Document())
            ResultExport::SaveCsvAs(*doc, *this, this);
    });
    OnUpdateCommandUI(ID_RESULT_SAVE_CSV,
                      [this](CCmdUI& ui) { ui.Enable(isEnabled() && model() && model()->rowCount() > 0); });
    OnCommand(ID_RESULT_COPY_LINES, [this] {
        if (CTarvoDoc* doc = Document())
            ResultExport::CopySelectedLines(*doc, *this);
    });
    OnUpdateCommandUI(ID_RESULT_COPY_LINES, [this](CCmdUI& ui) {
        ui.Enable(isEnabled() && selectionModel() && selectionModel()->hasSelection());
    });
}

void CNewResultView::ShowColumnsDialog()
{
    CTarvoDoc* doc = Document();
    if (!doc)
        return;
    CHeaderColumnList columns(*this);
    ::ShowColumnsDialog(columns, *doc, this);
}

CTarvoDoc* CNewResultView::Document() const
{
    return dynamic_cast<CTarvoDoc*>(GetDocument());
}

CResultModel* CNewResultView::ResultModel() const
{
    return qobject_cast<CResultModel*>(model());
}

void CNewResultView::OnInitialUpdate()
{
    CTarvoDoc* doc = Document();
    if (doc && model() != &doc->ResultModel()) {
        CResultModel* m = &doc->ResultModel();
        setModel(m);
        connect(m, &QAbstractItemModel::modelAboutToBeReset, this, &CNewResultView::OnModelAboutToBeReset);
        connect(m, &QAbstractItemModel::modelReset, this, &CNewResultView::OnModelReset);
        connect(m, &CResultModel::sortApplied, this, &CNewResultView::OnSortApplied);
        ConnectSelection();
    }
    setEnabled(false);
    OnUpdate(nullptr, 0, nullptr);
}

void CNewResultView::ConnectSelection()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return;
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) { OnSelectionChanged(selected); });
}

void CNewResultView::OnActivateView(bool, CView*, CView*)
{
    viewport()->update();
}

void CNewResultView::OnUpdate(CView*, qintptr, QObject*)
{
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// --- the table's state from the document ---

void CNewResultView::EnableTable(bool enable)
{
    setEnabled(enable);
    viewport()->update();
}

void CNewResultView::ClearSelection()
{
    clearSelection();
}

void CNewResultView::ScrollRowToTop(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void CNewResultView::SelectAndFocusRow(int row)
{
    if (!model() || !selectionModel() || row < 0 || row >= model()->rowCount() || model()->columnCount() == 0)
        return;
    // The current column stays, so that the view does not scroll sideways.
    const int column = std::max(currentIndex().column(), 0);
    selectionModel()->setCurrentIndex(model()->index(row, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CNewResultView::ActivateTable()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetActiveView(this);
    setFocus(Qt::OtherFocusReason);
}

// --- selection ---

void CNewResultView::OnCurrentChanged(const QModelIndex& current)
{
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex()))
        AnnounceRow(current.row());
}

void CNewResultView::OnSelectionChanged(const QItemSelection& selected)
{
    // The current row was selected again (the current index stayed).
    const QModelIndex current = currentIndex();
    if (current.isValid() && selected.contains(current))
        AnnounceRow(current.row());
}

void CNewResultView::AnnounceRow(int row)
{
    m_nSelectedRow = row;
    CTarvoDoc* doc = Document();
    CResultModel* m = ResultModel();
    if (!doc || !m)
        return;
    double wave = 0, intensity = 0;
    QString element;
    // The line's own values, as the graph holds them: the shown texts are
    // rounded, and the graph finds the neighbours of the marker only at the
    // exact values.
    if (m->LineAt(row, wave, intensity, element))
        doc->SetCurrentLine(wave, intensity, element);
}

void CNewResultView::OnModelAboutToBeReset()
{
    m_anKeptOrder.clear();
    m_anKeptWidths.clear();
    for (int i = 0; i < m_pHeader->count(); ++i) {
        m_anKeptOrder.append(m_pHeader->logicalIndex(i));
        m_anKeptWidths.append(m_pHeader->sectionSize(i));
    }
}

void CNewResultView::OnModelReset()
{
    CResultModel* m = ResultModel();
    if (m && m->rowCount() == 0) {
        // An empty table has no selection; the graph's marker goes with it.
        m_nSelectedRow = -1;
        if (CTarvoDoc* doc = Document())
            doc->SetCurrentLine(-1.0, -1.0);
    }
    // A reset that keeps the columns keeps their order and widths.
    const int columns = m_pHeader->count();
    if (columns > 0 && columns == m_anKeptOrder.size()) {
        for (int visual = 0; visual < columns; ++visual)
            m_pHeader->moveSection(m_pHeader->visualIndex(m_anKeptOrder[visual]), visual);
        for (int i = 0; i < columns; ++i)
            m_pHeader->resizeSection(i, m_anKeptWidths[i]);
    }
    m_anKeptOrder.clear();
    m_anKeptWidths.clear();
}

void CNewResultView::OnSortApplied()
{
    viewport()->update();
    // The line now standing at the selected row is announced as a new
    // selection: the graph's marker and the element list follow it.
    if (m_nSelectedRow >= 0 && model() && m_nSelectedRow < model()->rowCount())
        SelectAndFocusRow(m_nSelectedRow);
}

// --- sorting ---

void CNewResultView::OnColumnClick(int column)
{
    CResultModel* m = ResultModel();
    if (!m)
        return;
    if (m_nCtrlSort == 0) {
        m->ClearSortMarks(column);
        m->ToggleSortMark(column);
        m->ApplySort();
    } else {
        m->ToggleSortMark(column);
        m_nCtrlSort = 2;
    }
}

void CNewResultView::EndCtrlSort()
{
    const bool due = m_nCtrlSort == 2;
    m_nCtrlSort = 0;
    if (due)
        if (CResultModel* m = ResultModel())
            m->ApplySort();
}

// --- keys ---

void CNewResultView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Control:
        // Ctrl starts a sort by several columns: every arrow goes at once.
        if (m_nCtrlSort == 0 && !event->isAutoRepeat()) {
            if (CResultModel* m = ResultModel()) {
                m->ClearSortMarks(-1);
                m->ToggleSortMark(-1);
            }
            m_nCtrlSort = 1;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The graph steps to the previous or next line in wavelength order
        // and selects it here.
        SendToGraph(event->key());
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_F6:
        SendPaneCommand(event->modifiers() & Qt::ShiftModifier ? ID_PREV_PANE : ID_NEXT_PANE);
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void CNewResultView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control && !event->isAutoRepeat())
        EndCtrlSort();
    QTableView::keyReleaseEvent(event);
}

void CNewResultView::focusOutEvent(QFocusEvent* event)
{
    // A Ctrl released in another window never reaches the table.
    if (m_nCtrlSort != 0 && !(QApplication::keyboardModifiers() & Qt::ControlModifier))
        EndCtrlSort();
    QTableView::focusOutEvent(event);
}

QModelIndex CNewResultView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if ((cursorAction == MoveHome || cursorAction == MoveEnd) && model() && model()->rowCount() > 0) {
        const int column = std::max(currentIndex().column(), 0);
        return model()->index(cursorAction == MoveHome ? 0 : model()->rowCount() - 1, column);
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void CNewResultView::SendToGraph(int key)
{
    CDocument* doc = GetDocument();
    CView* graph = doc ? doc->GetView(kGraphView) : nullptr;
    QWidget* w = graph ? graph->GetWidget() : nullptr;
    if (!w)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void CNewResultView::SendPaneCommand(unsigned id)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->OnCmdMsg(id, CmdCode::Command, nullptr);
}

// --- column order and widths in the document ---

void CNewResultView::SaveColumnOrder()
{
    CTarvoDoc* doc = Document();
    if (!doc)
        return;
    const int n = std::min(m_pHeader->count(), CTarvoDoc::kColumns);
    for (int visual = 0; visual < n; ++visual)
        doc->ColumnLayout().m_anColumnOrder[static_cast<size_t>(visual)] = m_pHeader->logicalIndex(visual);
    doc->ColumnLayout().m_bOfWavelengths = doc->ResultByWavelengths();
}

void CNewResultView::RestoreColumnOrder()
{
    CTarvoDoc* doc = Document();
    if (!doc)
        return;
    // The order of the other layout's columns leaves these as they are.
    if (doc->ColumnLayout().m_bOfWavelengths != doc->ResultByWavelengths())
        return;
    const int n = std::min(m_pHeader->count(), CTarvoDoc::kColumns);
    // An order that is no arrangement of the columns (a damaged stored form)
    // leaves them as they are.
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int visual = 0; visual < n; ++visual) {
        const int logical = doc->ColumnLayout().m_anColumnOrder[static_cast<size_t>(visual)];
        if (logical < 0 || logical >= n || seen[static_cast<size_t>(logical)])
            return;
        seen[static_cast<size_t>(logical)] = true;
    }
    for (int visual = 0; visual < n; ++visual)
        m_pHeader->moveSection(m_pHeader->visualIndex(doc->ColumnLayout().m_anColumnOrder[static_cast<size_t>(visual)]),
                               visual);
}

void CNewResultView::SaveColumnWidths()
{
    CTarvoDoc* doc = Document();
    if (!doc)
        return;
    const int n = std::min(m_pHeader->count(), CTarvoDoc::kColumns);
    for (int i = 0; i < n; ++i)
        doc->ColumnLayout().m_anColumnWidth[static_cast<size_t>(i)] = m_pHeader->sectionSize(i);
    doc->ColumnLayout().m_bOfWavelengths = doc->ResultByWavelengths();
}

int CNewResultView::FitToHeader(int column) const
{
    return m_pHeader->sectionSizeHint(column);
}

void CNewResultView::RestoreColumnWidths()
{
    CTarvoDoc* doc = Document();
    if (!doc)
        return;
    const int n = std::min(m_pHeader->count(), CTarvoDoc::kColumns);
    // Widths of the other layout fit nothing of this one: the columns then
    // fit their captions, as in a new filter.
    const bool ownLayout = doc->ColumnLayout().m_bOfWavelengths == doc->ResultByWavelengths();
    const auto widthOf = [&](int i) {
        return ownLayout ? doc->ColumnLayout().m_anColumnWidth[static_cast<size_t>(i)] : kFitToHeader;
    };
    for (int i = 0; i < n; ++i) {
        const int width = widthOf(i);
        if (width == kFitToHeader)
            m_pHeader->resizeSection(i, FitToHeader(i));
        else if (width < 0)
            resizeColumnToContents(i);
        else
            m_pHeader->resizeSection(i, width);
    }
    // The last column fitted to its header takes the rest of the width.
    if (n > 0 && widthOf(n - 1) == kFitToHeader) {
        int others = 0;
        for (int i = 0; i < n - 1; ++i)
            others += m_pHeader->sectionSize(i);
        int available = viewport()->width();
        // The rows about to need the vertical scroll bar take its width.
        if (!verticalScrollBar()->isVisible() && verticalHeader()->length() > viewport()->height())
            available -= verticalScrollBar()->sizeHint().width();
        const int rest = available - others;
        if (rest > m_pHeader->sectionSize(n - 1))
            m_pHeader->resizeSection(n - 1, rest);
    }
}
