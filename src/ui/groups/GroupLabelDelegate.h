#pragma once

#include <QStyledItemDelegate>

class CGroupTreeCtrl;

// The label editor of the group tree: at most 50 characters; the typed text
// goes to the tree, never into the model; Escape and Tab end the edit keeping
// the typed text.
class CGroupLabelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CGroupLabelDelegate(CGroupTreeCtrl* tree);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    CGroupTreeCtrl* m_pTree;
};
