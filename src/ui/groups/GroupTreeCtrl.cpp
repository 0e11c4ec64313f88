#include "groups/GroupTreeCtrl.h"

#include "platform/MessageBox.h"

#include "groups/GroupLabelDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kImageSize = 16;

QPixmap BlankImage()
{
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Image 0: a small table of element cells.
QPixmap RootImage()
{
    QPixmap pixmap = BlankImage();
    QPainter p(&pixmap);
    const QColor cells[] = {QColor(220, 70, 70), QColor(70, 110, 220), QColor(150, 150, 150)};
    // The outer columns are one cell taller than the inner ones, as in the table.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            if (!((c == 1 || c == 2) && r == 0))
                p.fillRect(QRect(1 + c * 4, 1 + r * 4, 3, 3), cells[(c + r) % 3]);
    p.fillRect(QRect(3, 13, 10, 2), cells[1]);
    return pixmap;
}

// Images 1 and 2: a closed and an open folder.
QPixmap FolderImage(bool open)
{
    QPixmap pixmap = BlankImage();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor outline(128, 96, 0);
    const QColor back(230, 190, 60);
    const QColor front(255, 220, 100);
    p.setPen(outline);
    p.setBrush(back);
    QPolygon tab;
    tab << QPoint(1, 3) << QPoint(6, 3) << QPoint(7, 4) << QPoint(14, 4) << QPoint(14, 13) << QPoint(1, 13);
    p.drawPolygon(tab);
    p.setBrush(front);
    if (open) {
        QPolygon flap;
        flap << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 13) << QPoint(1, 13);
        p.drawPolygon(flap);
    } else {
        p.drawRect(QRect(1, 6, 13, 7));
    }
    return pixmap;
}

} // namespace

CGroupTreeCtrl::CGroupTreeCtrl(ILinesContext& context, QWidget* parent)
    : QTreeView(parent), m_pModel(new CGroupTreeModel(context, this))
{
    m_pModel->SetPrompter(
        [this](const QString& text, unsigned type) { return TarvoMessageBox(text, QString(), type, window()); });
    setModel(m_pModel);
    setItemDelegate(new CGroupLabelDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(kImageSize, kImageSize));
    setIndentation(16);

    connect(m_pModel, &CGroupTreeModel::selectionRequested, this, [this](GroupNode* item) {
        const QModelIndex index = m_pModel->IndexOf(item);
        if (!index.isValid()) {
            selectionModel()->clearCurrentIndex();
            selectionModel()->clearSelection();
            return;
        }
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    });
    connect(m_pModel, &CGroupTreeModel::expandRequested, this,
            [this](GroupNode* item) { expand(m_pModel->IndexOf(item)); });
    connect(m_pModel, &CGroupTreeModel::editLabelRequested, this, [this](GroupNode* item) { EditLabel(item); });
}

CGroupTreeCtrl::~CGroupTreeCtrl() = default;

QIcon CGroupTreeCtrl::RootIcon()
{
    return QIcon(RootImage());
}

QIcon CGroupTreeCtrl::GroupIcon()
{
    QIcon icon(FolderImage(false));
    icon.addPixmap(FolderImage(true), QIcon::Selected);
    return icon;
}

void CGroupTreeCtrl::Init(bool withRootState)
{
    m_pModel->SetIcons(RootIcon(), GroupIcon());
    m_pModel->Init(withRootState);
}

void CGroupTreeCtrl::Reload()
{
    GroupNode* selected = GetSelectedItem();
    const int id = selected && selected->parent ? GetGroupId(selected) : 0;
    FreeAllItemData();
    DeleteAllItems();
    Init(false);
    if (id <= 0)
        return;
    GroupNode* found = nullptr;
    m_pModel->ForEachInSubtree(GetRootItem(), [&](CGroupTreeModel& model, GroupNode* item) {
        if (!found && item->parent && model.GetGroupId(item) == id)
            found = item;
    });
    if (found)
        SelectItem(found);
}

void CGroupTreeCtrl::SetLabelEditing(bool on)
{
    m_pModel->SetLabelEditing(on);
    setEditTriggers(on ? QAbstractItemView::SelectedClicked : QAbstractItemView::NoEditTriggers);
}

bool CGroupTreeCtrl::EditLabel(GroupNode* item)
{
    if (!item || !item->parent || !m_pModel->LabelEditing())
        return false;
    const QModelIndex index = m_pModel->IndexOf(item);
    if (!index.isValid())
        return false;
    if (IsEditingLabel())
        EndEditLabelNow(false);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool CGroupTreeCtrl::IsEditingLabel() const
{
    return state() == QAbstractItemView::EditingState;
}

QWidget* CGroupTreeCtrl::LabelEditor() const
{
    if (!IsEditingLabel())
        return nullptr;
    return indexWidget(currentIndex());
}

void CGroupTreeCtrl::EndEditLabelNow(bool cancel)
{
    QWidget* editor = LabelEditor();
    if (!editor)
        return;
    if (!cancel)
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void CGroupTreeCtrl::OnLabelCommitted(const QModelIndex& index, const QString& text)
{
    m_editedIndex = index;
    m_strEditedText = text;
    m_bEditCommitted = true;
}

void CGroupTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeView::closeEditor(editor, hint);
    // The end of the edit is reported once the editor is gone, so that the
    // receiver's messages never meet an open editor.
    if (!m_bEditCommitted)
        return;
    m_bEditCommitted = false;
    GroupNode* item = m_pModel->NodeOf(m_editedIndex);
    m_editedIndex = QPersistentModelIndex();
    if (item)
        emit endLabelEdit(item, m_strEditedText);
}

void CGroupTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    // Keys the label editor passes on are no keys of the tree.
    if (!IsEditingLabel())
        emit keyDown(event->key());
    QTreeView::keyPressEvent(event);
}

void CGroupTreeCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    GroupNode* item = m_pModel->NodeOf(current);
    m_pModel->SetSelectedQuiet(item);
    emit selectionChanged(item);
}
