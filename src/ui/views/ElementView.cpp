/*
 * Shows the filter's elements as a ticked list and passes the user's choices on to the document
 * and the frame. The list is filled from the document in its order, so a row number doubles as the
 * index of the current element, while the atomic data of an entry is found by the m_nZ kept in its
 * UserRole. Selecting a row sets the document's current element and updates the views; a changed
 * tick posts UM_FILTERCHANGED. Qt emits the same signals for changes made by code, so those run
 * with m_nFilling raised, which silences both handlers.
 */
#include "views/ElementView.h"

#include "filter/TarvoDoc.h"
#include "platform/FrameWnd.h"
#include "platform/Help.h"
#include "platform/ProgramMessage.h"
#include "properties/ElementProperties.h"
#include "resources/ResourceIds.h"
#include "views/PaneOutline.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

CElementView::CElementView(QWidget* parent) : QWidget(parent), CWndView(this)
{
    setObjectName(QString::number(IDD_ELEMENT_VIEW));
    setWhatsThis(HelpPopupText(HID_ELEMENT_VIEW));
    // The list covers the pane but for a 2-pixel margin that carries the
    // active pane's outline.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QString::number(IDC_ELEMENT_LIST));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setUniformItemSizes(true);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_pList);
    setFocusProxy(m_pList);
    // Both need the filter: key presses arrive at the list itself, mouse and context menu events
    // at its viewport.
    m_pList->installEventFilter(this);
    m_pList->viewport()->installEventFilter(this);

    connect(m_pList, &QListWidget::currentRowChanged, this, &CElementView::OnCurrentRowChanged);
    connect(m_pList, &QListWidget::itemChanged, this, &CElementView::OnItemChanged);
    connect(m_pList, &QListWidget::itemDoubleClicked, this,
            [this] { ShowProperties(m_pList->currentRow(), CElementProperties::PageGeneral); });

    // Menu 209: the pages of the element property sheet.
    m_pMenu = new QMenu(this);
    m_pMenu->setObjectName(QString::number(IDR_ELEMENTMENU));
    const char* captions[] = {"General Properties", "Physical Properties", "Atomic properties",
                              "History of the Element", "Literature"};
    // The distance from ID_GENERAL_PROPERTIES is both the caption's index and the page number, so
    // the first command gives caption 0 and page 0. The ids must stay consecutive and in the order
    // of the captions.
    for (unsigned command = ID_GENERAL_PROPERTIES; command <= ID_LITERATURE; ++command) {
        QAction* action = m_pMenu->addAction(QString::fromLatin1(captions[command - ID_GENERAL_PROPERTIES]));
        action->setObjectName(QString::number(command));
        connect(action, &QAction::triggered, this,
                [this, command] { ShowProperties(m_nContextItem, static_cast<int>(command - ID_GENERAL_PROPERTIES)); });
    }
    BuildMessageMap();
}

CElementView::~CElementView() = default;

void CElementView::BuildMessageMap()
{
    OnCommand(ID_HELP, [] { ShowHelp(HID_ELEMENT_VIEW, HELP_CONTEXT); });
    OnCommand(ID_NEXT_PANE, [this] { SendNextPane(0); });
    OnCommand(ID_PREV_PANE, [this] { SendNextPane(1); });
    OnCommandRange(ID_GENERAL_PROPERTIES, ID_LITERATURE, [this](unsigned command) {
        ShowProperties(m_nContextItem, static_cast<int>(command - ID_GENERAL_PROPERTIES));
    });
    OnUpdateCommandUIRange(ID_GENERAL_PROPERTIES, ID_LITERATURE, [this](CCmdUI& ui) { ui.Enable(HasCurrentItem()); });
}

// Null while no document is attached or when it is of another class; callers check for it.
CTarvoDoc* CElementView::Document() const
{
    return dynamic_cast<CTarvoDoc*>(GetDocument());
}

void CElementView::PostFilterChanged()
{
    if (CFrameWnd* frame = GetParentFrame())
        if (QWidget* w = frame->GetFrameWidget())
            PostProgramMessage(w, UM_FILTERCHANGED);
}

void CElementView::SendNextPane(int previous)
{
    // The pointer is cast to CView* before it becomes a number, because with several base classes
    // that address can differ from the widget's. The receiver has to turn it back into a CView*.
    if (CFrameWnd* frame = GetParentFrame())
        SendProgramMessage(frame->GetFrameWidget(), UM_NEXTPANE, reinterpret_cast<quintptr>(static_cast<CView*>(this)),
                           previous);
}

QSize CElementView::sizeHint() const
{
    // The widest entry's own size, or one of the longest names when the list
    // is still empty.
    int entry = m_pList->sizeHintForColumn(0);
    // An empty list has no entry to measure, so a temporary list with the same font and a tick box
    // stands in. It owns its item and both go at the end of the block.
    if (m_pList->count() == 0) {
        QListWidget probe;
        probe.setFont(m_pList->font());
        auto* item = new QListWidgetItem(QStringLiteral("Pr (Praseodymium)"), &probe);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        entry = probe.sizeHintForColumn(0);
    }
    // One 4 covers the layout's margins of 2 pixels left and right, the other is extra room. An
    // entry of 120, a scroll bar of 17 and a frame of 1 give 120 + 17 + 2 + 4 + 4 = 147.
    const int width = entry + m_pList->verticalScrollBar()->sizeHint().width() + 2 * m_pList->frameWidth() + 4 + 4;
    return QSize(width, QWidget::sizeHint().height());
}

// --- the entries ---

int CElementView::GetItemCount() const
{
    return m_pList->count();
}

bool CElementView::GetCheck(int item) const
{
    const QListWidgetItem* it = m_pList->item(item);
    return it && it->checkState() == Qt::Checked;
}

void CElementView::SetCheck(int item, bool checked)
{
    if (QListWidgetItem* it = m_pList->item(item)) {
        // setCheckState emits itemChanged before it returns, so the counter has to be raised
        // around it; otherwise a tick set by the program would be posted as a change by the user.
        ++m_nFilling;
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        --m_nFilling;
    }
}

void CElementView::FillElementList()
{
    const CTarvoDoc* doc = Document();
    // Raised before clear(), which can already change the current row, and held until the
    // document's element is selected again.
    ++m_nFilling;
    m_pList->clear();
    if (doc) {
        for (int i = 0; i < doc->FilterElements().GetSize(); ++i) {
            const ElementEntry* entry = doc->FilterElements().GetAt(i);
            auto* item = new QListWidgetItem;
            MarkWindows(*item, *entry);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(entry->m_bChecked ? Qt::Checked : Qt::Unchecked);
            item->setData(Qt::UserRole, entry->m_nZ);
            m_pList->addItem(item);
        }
        // An index outside the list selects nothing.
        const int current = doc->CurrentElementIndex();
        if (current >= 0 && current < m_pList->count())
            m_pList->setCurrentRow(current);
    }
    --m_nFilling;
}

// Two windows give "Ni (Nickel) [2]" with the tip "2 own wavelength windows"; with none, both the
// bracket and an earlier tip disappear. A new text on a listed entry also emits itemChanged, which
// OnItemChanged would take for a tick, so m_nFilling must be raised by the caller.
void CElementView::MarkWindows(QListWidgetItem& item, const ElementEntry& entry)
{
    QString text = entry.m_strSymbol + QStringLiteral(" (") + entry.m_strName + QStringLiteral(")");
    QString tip;
    if (const int windows = entry.m_localLimits.GetRowCount(); windows > 0) {
        text += QStringLiteral(" [%1]").arg(windows);
        tip = windows == 1 ? QStringLiteral("1 own wavelength window")
                           : QStringLiteral("%1 own wavelength windows").arg(windows);
    }
    if (item.text() != text)
        item.setText(text);
    if (item.toolTip() != tip)
        item.setToolTip(tip);
}

void CElementView::RefreshWindowMarks()
{
    const CTarvoDoc* doc = Document();
    if (!doc)
        return;
    ++m_nFilling;
    // Entries and elements are paired by index; the double bound keeps the loop inside both while
    // their counts differ.
    for (int i = 0; i < m_pList->count() && i < doc->FilterElements().GetSize(); ++i)
        MarkWindows(*m_pList->item(i), *doc->FilterElements().GetAt(i));
    --m_nFilling;
}

bool CElementView::SelectElementBySymbol(const QString& symbol)
{
    CTarvoDoc* doc = Document();
    if (!doc)
        return false;
    // The symbol is resolved to the element's number first, then the row is searched by that
    // number. False comes back without a document, for an unknown symbol and when no entry carries
    // the number.
    const int z = doc->FilterElements().FindZBySymbol(symbol);
    if (z < 0)
        return false;
    for (int i = 0; i < m_pList->count(); ++i) {
        if (m_pList->item(i)->data(Qt::UserRole).toInt() != z)
            continue;
        // Keeps OnCurrentRowChanged quiet, which would call SetCurrentElement with true; the call
        // below passes false instead.
        ++m_nFilling;
        m_pList->setCurrentRow(i);
        m_pList->scrollToItem(m_pList->item(i));
        --m_nFilling;
        doc->SetCurrentElement(i, false);
        doc->UpdateAllViews(this, 0, this);
        return true;
    }
    return false;
}

void CElementView::ResetElements()
{
    if (CTarvoDoc* doc = Document())
        doc->ResetElementEntries();
    // The entries are rebuilt from the document, so its reset comes first. The refill is silent,
    // hence the explicit report after it.
    FillElementList();
    PostFilterChanged();
}

bool CElementView::HasCurrentItem() const
{
    // A current item can exist without being selected, so both are checked.
    const QListWidgetItem* item = m_pList->currentItem();
    return item && item->isSelected();
}

void CElementView::ShowCurrentElementProperties(int page)
{
    if (HasCurrentItem())
        ShowProperties(m_pList->currentRow(), page);
}

QString CElementView::LocalWindowsText() const
{
    const CTarvoDoc* doc = Document();
    return doc ? doc->LocalWindowsText() : QString();
}

void CElementView::ShowProperties(int item, int page)
{
    const CTarvoDoc* doc = Document();
    const QListWidgetItem* it = m_pList->item(item);
    if (!doc || !it)
        return;
    // The name is looked up by the stored number, not by row; it stays empty when the filter no
    // longer has the element.
    const int z = it->data(Qt::UserRole).toInt();
    const ElementEntry* entry = doc->FilterElements().FindByZ(z);
    ShowElementProperties(this, page, z, entry ? entry->m_strName : QString(), doc->LinesDatabase());
}

void CElementView::OpenContextMenu(QPoint point)
{
    const QListWidgetItem* item = m_pList->itemAt(point);
    // Remembered for the menu's commands, which run after this method has returned. A miss stores
    // -1, for which ShowProperties finds no item and does nothing.
    m_nContextItem = item ? m_pList->row(item) : -1;
    if (!item)
        return;
    const bool enabled = HasCurrentItem();
    for (QAction* action : m_pMenu->actions())
        action->setEnabled(enabled);
    m_pMenu->popup(m_pList->viewport()->mapToGlobal(point));
}

// --- reactions ---

void CElementView::OnCurrentRowChanged(int row)
{
    // Rows set by the program end here; those methods tell the document themselves where it is
    // needed.
    if (m_nFilling > 0)
        return;
    CTarvoDoc* doc = Document();
    if (!doc || row < 0)
        return;
    doc->SetCurrentElement(row, true);
    doc->UpdateAllViews(this, 0, this);
}

void CElementView::OnItemChanged(QListWidgetItem*)
{
    // A tick the user set or cleared, with the mouse on its box or with Space.
    if (m_nFilling == 0)
        PostFilterChanged();
}

void CElementView::OnInitialUpdate()
{
    FillElementList();
}

void CElementView::OnUpdate(CView*, qintptr, QObject* hintObject)
{
    // Other hint objects, null included, only rewrite the texts and tips, which leaves ticks,
    // selection and scroll position alone.
    if (qobject_cast<QMainWindow*>(hintObject))
        FillElementList();
    else
        RefreshWindowMarks();
    update();
}

void CElementView::OnActivateView(bool, CView*, CView*)
{
    update();
}

bool CElementView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F6) {
            // Takes the same route as the menu command, through the handlers of BuildMessageMap to
            // SendNextPane. Returning true keeps the key from the list.
            OnCmdMsg(key->modifiers() & Qt::ShiftModifier ? ID_PREV_PANE : ID_NEXT_PANE, CmdCode::Command, nullptr);
            return true;
        }
    } else if (watched == m_pList->viewport()) {
        // A right-click leaves the selection alone: the menu acts on the
        // entry under the mouse.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                return true;
        } else if (event->type() == QEvent::ContextMenu) {
            const auto* menu = static_cast<QContextMenuEvent*>(event);
            QPoint at = menu->pos();
            // A menu opened from the keyboard has no useful mouse position, so it is placed at the
            // middle of the current entry.
            if (menu->reason() != QContextMenuEvent::Mouse)
                if (const QListWidgetItem* current = m_pList->currentItem())
                    at = m_pList->visualItemRect(current).center();
            OpenContextMenu(at);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CElementView::paintEvent(QPaintEvent*)
{
    DrawPaneOutline(*this, *this);
}
