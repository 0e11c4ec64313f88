#pragma once

#include "groups/GroupTreeModel.h"

#include <QPersistentModelIndex>
#include <QTreeView>

// The tree of the user's element groups as the dialogs show it. The groups,
// their store and their rules live in the model; the control shows them,
// follows and reports the selection, and edits labels.
class CGroupTreeCtrl : public QTreeView {
    Q_OBJECT
public:
    // Messages of the model's operations are shown as message boxes over the
    // control's window.
    explicit CGroupTreeCtrl(ILinesContext& context, QWidget* parent = nullptr);
    ~CGroupTreeCtrl() override;

    CGroupTreeModel& Model() { return *m_pModel; }
    const CGroupTreeModel& Model() const { return *m_pModel; }

    // Prepares and loads the tree (images, the root, the user's groups) and
    // selects the first group.
    virtual void Init(bool withRootState);
    bool LoadTree(bool withRootState) { return m_pModel->LoadTree(withRootState); }
    // Releases the items and loads the tree again (without the root's
    // states); the group that was selected stays selected while it exists.
    void Reload();
    void FreeAllItemData() { m_pModel->FreeAllItemData(); }
    void DeleteAllItems() { m_pModel->DeleteAllItems(); }

    GroupNode* GetRootItem() const { return m_pModel->Root(); }
    GroupNode* GetSelectedItem() const { return m_pModel->GetSelectedItem(); }
    void SelectItem(GroupNode* item) { m_pModel->SelectItem(item); }
    QString GetItemText(const GroupNode* item) const { return m_pModel->GetItemText(item); }
    GroupNode* GetParentItem(const GroupNode* item) const { return m_pModel->GetParentItem(item); }
    int GetGroupId(const GroupNode* item) const { return m_pModel->GetGroupId(item); }
    unsigned char* GetState(GroupNode* item) const { return m_pModel->GetState(item); }

    // Label editing of groups; the Escape key then ends an edit keeping the
    // typed text, and the editor takes at most 50 characters.
    void SetLabelEditing(bool on);
    // Opens the item's label for editing; refused for the root.
    bool EditLabel(GroupNode* item);
    bool IsEditingLabel() const;
    // Ends the current edit: with cancel the typed text is dropped, else it
    // goes to endLabelEdit.
    void EndEditLabelNow(bool cancel);
    // The open label editor, or null.
    QWidget* LabelEditor() const;

    // The three images: 0 the root, 1 a group, 2 the selected group.
    static QIcon RootIcon();
    static QIcon GroupIcon();

signals:
    void selectionChanged(GroupNode* item);
    // A key pressed in the tree (before the tree's own handling).
    void keyDown(int key);
    // An edit ended with the typed text; the tree leaves the label as it was
    // and the receiver decides whether to set it.
    void endLabelEdit(GroupNode* item, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class CGroupLabelDelegate;
    void OnLabelCommitted(const QModelIndex& index, const QString& text);

    CGroupTreeModel* m_pModel;
    QPersistentModelIndex m_editedIndex;
    QString m_strEditedText;
    bool m_bEditCommitted = false;
};
