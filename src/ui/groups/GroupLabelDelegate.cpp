#include "groups/GroupLabelDelegate.h"

#include "groups/GroupRules.h"
#include "groups/GroupTreeCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>

CGroupLabelDelegate::CGroupLabelDelegate(CGroupTreeCtrl* tree) : QStyledItemDelegate(tree), m_pTree(tree) {}

QWidget* CGroupLabelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setMaxLength(GroupRules::kMaxNameLength);
    return editor;
}

void CGroupLabelDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        m_pTree->OnLabelCommitted(index, line->text());
}

bool CGroupLabelDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
