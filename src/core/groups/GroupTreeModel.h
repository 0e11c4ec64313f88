#pragma once

#include "groups/GroupItemData.h"
#include "groups/GroupStore.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

// One item of the group tree: the root (caption "Groups", group id 0) or a
// group of the user.
struct GroupNode {
    QString text;
    std::unique_ptr<GroupItemData> data; // null until AllocItemData
    GroupNode* parent = nullptr;         // null for a top-level item
    std::vector<std::unique_ptr<GroupNode>> children;
    // The group's row as this copy last read or wrote it; a save writes the
    // row only when the group differs from it, so that a group this copy did
    // not change never overwrites what another copy saved meanwhile.
    QString storedText;
    QString storedState;
    int storedParentId = -1; // -1: no row read or written
    int storedRevision = 0;  // the row's revision then
};

class ILinesContext;

// The user's tree of element groups: loading, creating, naming, saving and
// deleting groups through the group store (CGroupStore) and keeping each
// group consistent with its parent. It needs no window: the tree control
// shows it and follows the selection it asks for.
//
// Messages and questions go to the prompt its owner sets (the dialogs show
// them as message boxes); without a prompt a question is answered as its
// Escape key would. A database error ends the operation that met it without
// result, leaving the tree and the store consistent with each other.
//
// Other running copies of the program may edit the same user's groups in the
// same filters database. Loading therefore removes an empty stored group
// only when this copy made it (a row inserted here that never got an
// element) or when the copy that made it has closed the file since
// (CGroupStore::RemoveStaleEmptyRows); an empty row of another running copy
// is its new group, which is neither shown nor touched. A save writes only
// the groups changed here. A group that another copy deleted, or whose parent
// it deleted, fails its save with a message and leaves the tree; a group
// that another copy saved since this one read it is not overwritten: the
// save stops and offers to load the tree again as it is stored.
class CGroupTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using Item = GroupNode*;
    using ItemOperation = std::function<void(CGroupTreeModel&, GroupNode*)>;

    // What SaveGroup did with a group.
    enum class SaveResult { Kept, Deleted, Aborted };

    // Groups deeper than this below the root are never loaded.
    static constexpr int kMaxLoadLevel = 50;
    // A new group may lie at most this many levels below the root.
    static constexpr int kMaxNewGroupDepth = 49;

    // Shows a message or asks a question: the text, the message-box type;
    // returns the answer (IDOK, IDYES, ...).
    using Prompter = std::function<int(const QString& text, unsigned type)>;

    explicit CGroupTreeModel(ILinesContext& context, QObject* parent = nullptr);
    ~CGroupTreeModel() override;

    void SetPrompter(Prompter prompt) { m_prompt = std::move(prompt); }
    ILinesContext& Context() const { return m_context; }

    // When set, saving a group only removes it from the store when its row
    // holds no element yet and this tree made it (see SaveGroup).
    bool m_bCancelMode = false;
    int m_nCount = 0;    // accumulator of the subtree counts
    QStringList m_names; // item texts collected by CheckName
    int m_nCounter = -1; // the number behind default names of new groups
    bool m_bConflict = false;

    // --- loading ---
    virtual bool LoadTree(bool withRootState);
    virtual void Init(bool withRootState);
    bool LoadChildren(GroupNode* parent, int parentId, int level);
    void SetRootStateFromLines(GroupNode* root);

    // --- item data ---
    GroupItemData* AllocItemData(GroupNode* item);
    bool FreeItemData(GroupNode* item);
    void FreeAllItemData();
    int GetGroupId(const GroupNode* item) const;
    void SetGroupId(GroupNode* item, int id);
    // Null when the item has no data.
    unsigned char* GetState(GroupNode* item) const;
    // Null for the root.
    const unsigned char* GetParentState(GroupNode* item) const;
    QString StateToText(const GroupNode* item, bool* isEmpty = nullptr) const;
    void TextToState(GroupNode* item, const QString& text);
    // The operation on the item, then on every descendant, parents before
    // children, siblings in tree order.
    void ForEachInSubtree(GroupNode* item, const ItemOperation& operation);

    // --- store ---
    bool InsertGroupRow(GroupNode* item);
    SaveResult SaveGroup(GroupNode* item);
    // SaveGroup for every item, each before its children. False when a save
    // was aborted (the user kept an empty group, or another copy saved a
    // group since this one read it) or a group could not be written; what
    // was written before stays written. When the user chose to load the
    // groups again after such a conflict, the tree holds them as stored.
    bool SaveAll();
    bool DeleteGroupRows(GroupNode* item);
    // Deletes the group's rows, those of all its subgroups and their saved
    // filters in one transaction, then the items. On a database error
    // nothing is deleted, neither from the store nor from the tree.
    bool DeleteGroup(GroupNode* item);
    // A subgroup of the selected group under a default name, its row
    // inserted at once; returns it, or null when none was made.
    GroupNode* NewGroup();
    bool CheckName(const QString& name, bool showMessages);

    // --- consistency with the parent ---
    void InitStateFromParent(GroupNode* item);
    void CheckAgainstParent(GroupNode* item);
    void SyncWithParent(GroupNode* item);
    void ToggleElements(const QVector<short>& elementSlots);
    bool ApplyElementClicks(const QVector<short>& elementSlots);

    // --- counts used before a deletion ---
    int CountSavedFilters(GroupNode* item);
    int CountSavedFiltersInSubtree(GroupNode* item);
    int CountOpenFiltersInSubtree(GroupNode* item);

    // --- tree structure ---
    GroupNode* Root() const;
    GroupNode* GetSelectedItem() const { return m_pSelected; }
    // Selects the item and asks the views to follow.
    void SelectItem(GroupNode* item);
    // Records a selection a view made, without asking the views back.
    void SetSelectedQuiet(GroupNode* item) { m_pSelected = item; }
    GroupNode* InsertItem(const QString& text, GroupNode* parent);
    // Removes the item and its subtree (their data must be freed first).
    void DeleteItem(GroupNode* item);
    void DeleteAllItems();
    QString GetItemText(const GroupNode* item) const { return item ? item->text : QString(); }
    void SetItemText(GroupNode* item, const QString& text);
    GroupNode* GetParentItem(const GroupNode* item) const { return item ? item->parent : nullptr; }
    // Steps from the item up to the top level (0 for the root).
    int Depth(const GroupNode* item) const;
    // The item whose text is the name, searched in tree order; null when none.
    GroupNode* FindItem(const QString& text) const;
    void Expand(GroupNode* item);

    // Label editing of group items (never of the root).
    void SetLabelEditing(bool on) { m_bLabelEditing = on; }
    bool LabelEditing() const { return m_bLabelEditing; }
    // Icons: the root's, and a group's (its selected form in QIcon::Selected mode).
    void SetIcons(const QIcon& rootIcon, const QIcon& groupIcon);

    QModelIndex IndexOf(const GroupNode* item) const;
    GroupNode* NodeOf(const QModelIndex& index) const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The views select the item.
    void selectionRequested(GroupNode* item);
    void expandRequested(GroupNode* item);
    // The views open the item's label for editing.
    void editLabelRequested(GroupNode* item);

private:
    GroupNode* TopNode() const { return m_pTop.get(); }
    int RowOf(const GroupNode* item) const;
    bool IsInSubtree(const GroupNode* item, const GroupNode* subtreeRoot) const;
    bool DeleteSubtreeRowsReported(GroupNode* item);
    int Prompt(const QString& text, unsigned type);
    int Prompt(unsigned stringId, unsigned type);
    void ReportStoreError();
    enum class Walk { Kept, Deleted, Aborted };
    Walk SaveSubtree(GroupNode* item);

    ILinesContext& m_context;
    CGroupStore m_store;
    Prompter m_prompt;
    std::unique_ptr<GroupNode> m_pTop; // holds the top-level items
    GroupNode* m_pSelected = nullptr;
    bool m_bLabelEditing = false;
    bool m_bSaveFailed = false;
    bool m_bReloadWanted = false;  // a save met a group saved elsewhere: load anew
    bool m_bWithRootState = false; // as the tree was loaded
    void NoteStored(GroupNode* item, const QString& state, int revision);
    void Reload();
    QIcon m_rootIcon;
    QIcon m_groupIcon;
};
