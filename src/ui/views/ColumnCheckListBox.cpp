/*
 * Keeps a list of captions with tick boxes and tells the parent widget when the user changes a
 * tick. The two notices come at different moments: Space is reported before QListWidget flips the
 * tick, a click in the box after it, and wParam tells the parent which. The message carries no
 * row, so the affected entry has to be the current one when it goes out.
 */
#include "views/ColumnCheckListBox.h"

#include "platform/ProgramMessage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

CColumnCheckListBox::CColumnCheckListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void CColumnCheckListBox::AddEntry(const QString& text, bool ticked)
{
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// A row outside the list, such as -1 for a click below the last entry, counts as unticked.
bool CColumnCheckListBox::GetCheck(int row) const
{
    const QListWidgetItem* entry = item(row);
    return entry && entry->checkState() == Qt::Checked;
}

void CColumnCheckListBox::SetCheck(int row, bool ticked)
{
    if (QListWidgetItem* entry = item(row))
        entry->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QRect CColumnCheckListBox::TickBoxRect(int row) const
{
    QListWidgetItem* entry = item(row);
    if (!entry)
        return QRect();
    // The style places the box by the features and text in the option; without HasCheckIndicator
    // it would reserve no room for one.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = indexFromItem(entry);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = entry->checkState();
    option.text = entry->text();
    option.features |= QStyleOptionViewItem::HasDisplay;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

void CColumnCheckListBox::keyPressEvent(QKeyEvent* event)
{
    // Sent before the base class handles the key, because wParam 0 promises the parent the old
    // tick.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentRow() >= 0)
        SendTick(0);
    QListWidget::keyPressEvent(event);
}

void CColumnCheckListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int entry = row(itemAt(pos));
    const bool tickBox = event->button() == Qt::LeftButton && entry >= 0 && TickBoxRect(entry).contains(pos);
    const bool before = GetCheck(entry);
    QListWidget::mouseReleaseEvent(event);
    // The list ticks on the release of a click that pressed the same entry;
    // a press elsewhere changes no tick and tells nothing.
    if (tickBox && GetCheck(entry) != before) {
        // The parent looks up the current row, so it is set before the message.
        setCurrentRow(entry);
        SendTick(1);
    }
}

void CColumnCheckListBox::SendTick(unsigned tick)
{
    if (QWidget* parent = parentWidget())
        SendProgramMessage(parent, kTickMessage, tick);
}
