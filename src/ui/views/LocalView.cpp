/*
 * Shows the wavelength windows of the document's current element in a two-column list and carries
 * out adding, changing, deleting and copying them. Menu commands arrive through the message map
 * and keys through the event filter, and both end in the same command methods. The rows are kept
 * as text in the element's own table, which Table() looks up anew on each call, so edits go to the
 * element that is current at that moment. Add, Change and Delete write to that table first, then
 * report the filter as changed and reload the list. Without a document or a current element they
 * store nothing.
 */
#include "views/LocalView.h"

#include "filter/LocalLimitsModel.h"
#include "filter/TarvoDoc.h"
#include "platform/FrameWnd.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ProgramMessage.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"
#include "views/LocalLimitsDlg.h"
#include "views/PaneOutline.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Deleting many rows at once stops at this many.
constexpr size_t kMaxDeletedRows = 500;
} // namespace

CLocalView::CLocalView(QWidget* parent) : QWidget(parent), CWndView(this)
{
    setObjectName(QStringLiteral("LocalView"));
    setWhatsThis(HelpPopupText(HID_LOCAL_VIEW));
    auto* layout = new QVBoxLayout(this);
    // The list covers everything but this margin, so what paintEvent draws shows only there.
    layout->setContentsMargins(2, 2, 2, 2);
    m_pList = new QTableView(this);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setShowGrid(true);
    m_pList->setSortingEnabled(false);
    m_pList->setWordWrap(false);
    // No horizontal scroll bar is needed, because FitColumns keeps both columns within the list's
    // width.
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->verticalHeader()->hide();
    m_pList->verticalHeader()->setDefaultSectionSize(m_pList->fontMetrics().height() + 6);
    m_pList->horizontalHeader()->setSectionsClickable(false);
    m_pList->horizontalHeader()->setHighlightSections(false);
    m_pList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_pList);
    setFocusProxy(m_pList);
    // Both objects are watched because keys reach the list itself, while context menu and resize
    // events are taken from its viewport.
    m_pList->installEventFilter(this);
    m_pList->viewport()->installEventFilter(this);

    // Menu 166.
    m_pMenu = new QMenu(this);
    m_pMenu->setObjectName(QString::number(IDR_LOCALMENU));
    auto add = [this](unsigned id, const char* text) {
        QAction* action = m_pMenu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::number(id));
        // Menu actions go through the command map, so they run the handlers registered in
        // BuildMessageMap.
        connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id, CmdCode::Command, nullptr); });
    };
    add(ID_LIMIT_ADD, "&Add... ");
    add(ID_LIMIT_DELETE, "&Delete ");
    add(ID_LIMIT_CHANGE, "&Change...");
    m_pMenu->addSeparator();
    add(ID_EDIT_COPY, "&Copy");
    BuildMessageMap();
}

CLocalView::~CLocalView()
{
    // The model is a member and is destroyed before the QWidget base deletes the child list, so
    // the list is detached while both still exist.
    m_pList->setModel(nullptr);
}

void CLocalView::BuildMessageMap()
{
    OnCommand(ID_LIMIT_ADD, [this] { AddLimit(); });
    OnCommand(ID_LIMIT_DELETE, [this] { DeleteLimits(); });
    OnCommand(ID_LIMIT_CHANGE, [this] { ChangeLimit(); });
    OnCommand(ID_EDIT_COPY, [this] { CopyLimits(); });
    OnUpdateCommandUI(ID_LIMIT_ADD, [](CCmdUI& ui) { ui.Enable(true); });
    // These three work on existing rows and need a selection; Add does not.
    for (unsigned id : {ID_LIMIT_DELETE, ID_LIMIT_CHANGE, ID_EDIT_COPY})
        OnUpdateCommandUI(id, [this](CCmdUI& ui) { ui.Enable(!SelectedRows().empty()); });
    OnCommand(ID_HELP, [] { ShowHelp(HID_LOCAL_VIEW, HELP_CONTEXT); });
    OnCommand(ID_NEXT_PANE, [this] { SendNextPane(0); });
    OnCommand(ID_PREV_PANE, [this] { SendNextPane(1); });
}

CTarvoDoc* CLocalView::Document() const
{
    // Gives null when no document is attached or it is of another type, so callers test the
    // result.
    return dynamic_cast<CTarvoDoc*>(GetDocument());
}

// The pointer leads into the current element's entry. Fetch it again after a modal dialog rather
// than keeping it.
CStringTable* CLocalView::Table() const
{
    const CTarvoDoc* doc = Document();
    ElementEntry* entry = doc ? doc->CurrentElement() : nullptr;
    return entry ? &entry->m_localLimits : nullptr;
}

void CLocalView::WindowsChanged()
{
    // The element list marks the elements that have windows.
    if (CTarvoDoc* doc = Document())
        doc->UpdateAllViews(this, 0, this);
}

void CLocalView::PostFilterChanged()
{
    if (CFrameWnd* frame = GetParentFrame())
        if (QWidget* w = frame->GetFrameWidget())
            PostProgramMessage(w, UM_FILTERCHANGED);
}

void CLocalView::SendNextPane(int previous)
{
    if (CFrameWnd* frame = GetParentFrame())
        SendProgramMessage(frame->GetFrameWidget(), UM_NEXTPANE, reinterpret_cast<quintptr>(static_cast<CView*>(this)),
                           previous);
}

QString CLocalView::FormatLimit(double value) const
{
    const CTarvoDoc* doc = Document();
    return CTarvoDoc::FormatLocalLimit(value, doc && doc->Criteria().m_bNanometres);
}

std::vector<int> CLocalView::SelectedRows() const
{
    std::vector<int> rows;
    // The list has no selection model until AttachModel has given it a model.
    if (!m_pList->selectionModel())
        return rows;
    for (const QModelIndex& index : m_pList->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no order, but ChangeLimit takes the first entry as the topmost
    // row and DeleteLimits relies on ascending indexes.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// --- the list ---

void CLocalView::AttachModel()
{
    CTarvoDoc* doc = Document();
    // Does its work once, so both OnInitialUpdate and RefreshLimits may call it in either order.
    if (m_pModel || !doc)
        return;
    m_pModel = std::make_unique<CLocalLimitsModel>(*doc);
    m_pList->setModel(m_pModel.get());
}

void CLocalView::OnInitialUpdate()
{
    AttachModel();
    RefreshLimits();
}

void CLocalView::RefreshLimits()
{
    AttachModel();
    if (m_pModel)
        m_pModel->Refresh();
    m_pList->viewport()->update();
    FitColumns();
}

QSize CLocalView::sizeHint() const
{
    const QFontMetrics fm = m_pList->fontMetrics();
    // The cell's inner margin on both sides plus 6 spare pixels: a style margin of 2 gives 2 * (2
    // + 1) + 6 = 12.
    const int margin = 2 * (m_pList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_pList) + 1) + 6;
    const int column = std::max(fm.horizontalAdvance(QStringLiteral("2052441.000")),
                                m_pList->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Max"))) +
                       margin;
    // The 3 pixels are those FitColumns leaves free beside the second column.
    const int width = 2 * column + 3 + m_pList->verticalScrollBar()->sizeHint().width() + 2 * m_pList->frameWidth() + 4;
    return QSize(width, QWidget::sizeHint().height());
}

void CLocalView::FitColumns()
{
    QHeaderView* header = m_pList->horizontalHeader();
    if (!m_pModel || header->count() < 2)
        return;
    // With both viewports 201 pixels wide, the first column gets 100 and the second 201 - 100 - 3
    // = 98. The lower limit of 0 keeps a very narrow list from asking for a negative width.
    const int half = header->viewport()->width() / 2;
    header->resizeSection(0, half);
    header->resizeSection(1, std::max(0, m_pList->viewport()->width() - half - 3));
}

void CLocalView::EnableLocalLimits(bool enable)
{
    setEnabled(enable);
}

// Sender and hint are ignored: whatever the update is about, the rows are reloaded.
void CLocalView::OnUpdate(CView*, qintptr, QObject*)
{
    RefreshLimits();
}

void CLocalView::OnActivateView(bool, CView*, CView*)
{
    update();
}

// --- the commands ---

void CLocalView::AddLimit()
{
    const CTarvoDoc* doc = Document();
    if (!doc)
        return;
    CLocalLimitsDlg dlg(*doc, this);
    if (RunModal(dlg) != QDialog::Accepted)
        return;
    // Looked up only after the dialog has closed; with no current element the entered bounds are
    // dropped.
    CStringTable* table = Table();
    if (!table)
        return;
    table->AddRow({FormatLimit(dlg.m_dMin), FormatLimit(dlg.m_dMax)});
    PostFilterChanged();
    RefreshLimits();
    WindowsChanged();
}

void CLocalView::ChangeLimit()
{
    const CTarvoDoc* doc = Document();
    if (!doc)
        return;
    const std::vector<int> selected = SelectedRows();
    // Only the topmost selected row is changed, however many are selected; -1 stands for no row.
    const int r = selected.empty() ? -1 : selected.front();
    CStringTable* table = Table();
    CLocalLimitsDlg dlg(*doc, this);
    QString lo;
    QString hi;
    // If either cell can't be read, the dialog opens with its own initial zeros.
    if (table && table->GetCell(r, 0, lo) && table->GetCell(r, 1, hi)) {
        dlg.m_dMin = lo.trimmed().toDouble();
        dlg.m_dMax = hi.trimmed().toDouble();
    }
    if (RunModal(dlg) != QDialog::Accepted)
        return;
    // The dialog may have run without a row: nothing is stored then.
    table = Table();
    if (!table || !table->SetCell(r, 0, FormatLimit(dlg.m_dMin)))
        return;
    // WindowsChanged is not called here, since the element has as many windows as before.
    table->SetCell(r, 1, FormatLimit(dlg.m_dMax));
    PostFilterChanged();
    RefreshLimits();
}

void CLocalView::DeleteLimits()
{
    std::vector<int> selected = SelectedRows();
    CStringTable* table = Table();
    if (selected.empty() || !table)
        return;
    if (TarvoMessageBox(LoadResString(IDS_ARE_YOU_SURE), QString(), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    // The list is ascending, so the topmost rows go: of 600 selected, the first 500 are deleted
    // and the last 100 stay.
    if (selected.size() > kMaxDeletedRows)
        selected.resize(kMaxDeletedRows);
    // From the last, so that the earlier indexes stay valid.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        table->RemoveRow(*it);
    RefreshLimits();
    PostFilterChanged();
    WindowsChanged();
}

void CLocalView::CopyLimits()
{
    const CStringTable* table = Table();
    if (!table)
        return;
    QString text;
    for (int r : SelectedRows()) {
        QString lo;
        QString hi;
        table->GetCell(r, 0, lo);
        table->GetCell(r, 1, hi);
        // One line per row with the cell texts as stored, such as "200.000; 300.000", ended by CR
        // LF.
        text += lo + QStringLiteral("; ") + hi + QStringLiteral("\r\n");
    }
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setText(text);
}

// --- window ---

void CLocalView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Fitting the columns may bring on another resize; the flag keeps it from being handled inside
    // the first.
    if (m_bSizing)
        return;
    m_bSizing = true;
    FitColumns();
    m_bSizing = false;
}

bool CLocalView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // The list's own copy would take one cell only.
        event->accept();
        return true;
    }
    if (watched == m_pList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            CopyLimits();
            return true;
        }
        // These keys call the commands directly, past the enabling rules of the message map, so
        // the commands test the selection themselves. After the break the list still receives the
        // key; F6 is consumed.
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ChangeLimit();
            break;
        case Qt::Key_Insert:
            AddLimit();
            break;
        case Qt::Key_Delete:
            DeleteLimits();
            break;
        case Qt::Key_F6:
            OnCmdMsg(key->modifiers() & Qt::ShiftModifier ? ID_PREV_PANE : ID_NEXT_PANE, CmdCode::Command, nullptr);
            return true;
        default:
            break;
        }
    } else if (watched == m_pList->viewport() && event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        const bool selected = !SelectedRows().empty();
        // The states are set anew at each opening, because the selection may have changed since
        // the last one.
        for (QAction* action : m_pMenu->actions())
            if (!action->isSeparator())
                action->setEnabled(action->objectName() == QString::number(ID_LIMIT_ADD) || selected);
        m_pMenu->popup(menu->globalPos());
        return true;
    } else if (watched == m_pList->viewport() && event->type() == QEvent::Resize) {
        // The viewport also changes width when the vertical scroll bar comes or goes, which brings
        // no resize of this view.
        FitColumns();
    }
    return QWidget::eventFilter(watched, event);
}

void CLocalView::paintEvent(QPaintEvent*)
{
    DrawPaneOutline(*this, *this);
}
