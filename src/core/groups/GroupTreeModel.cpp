/*
 * Keeps a tree of element groups in memory, matched to rows in a group store, and presents it to
 * Qt views as a one-column model. Loading builds nodes from the root down and records what each
 * row held; saving walks the same way and writes a group only where it differs from that record.
 * Each node is owned by the child list it sits in, so a pointer to it dies with its removal.
 * Deleting a group takes its rows first, then the item data, then the items. Some subtree walks
 * return results through members such as m_nCount and m_bConflict, which are reset before the
 * walk.
 */
#include "groups/GroupTreeModel.h"

#include "data/ContextBusy.h"
#include "groups/GroupRules.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QSet>

CGroupTreeModel::CGroupTreeModel(ILinesContext& context, QObject* parent)
    : QAbstractItemModel(parent), m_context(context), m_store(context), m_pTop(std::make_unique<GroupNode>())
{
}

int CGroupTreeModel::Prompt(const QString& text, unsigned type)
{
    return m_prompt ? m_prompt(text, type) : EscapeAnswer(type);
}

int CGroupTreeModel::Prompt(unsigned stringId, unsigned type)
{
    return Prompt(LoadResString(stringId), type);
}

void CGroupTreeModel::ReportStoreError()
{
    Prompt(m_store.LastError(), MB_ICONEXCLAMATION);
}

CGroupTreeModel::~CGroupTreeModel()
{
    // Empty rows are noted under this object's address, so the notes must be released while that
    // address still means this tree.
    CGroupStore::ReleaseMadeEmpty(this);
}

// Takes the snapshot that SaveGroup later compares against. It reads the parent's id, so the item
// must already hang in the tree and its parent must have its id.
void CGroupTreeModel::NoteStored(GroupNode* item, const QString& state, int revision)
{
    item->storedText = item->text;
    item->storedState = state;
    item->storedParentId = GetGroupId(item->parent);
    item->storedRevision = revision;
}

void CGroupTreeModel::Init(bool withRootState)
{
    // AllocItemData raises this counter once per allocation. With root state and two loaded groups
    // it goes from -1 to 2, and NewGroup then tries the number 3 first.
    m_nCounter = -1;
    m_bConflict = false;
    LoadTree(withRootState);
    // The item after the first visible one: the first group under the
    // expanded root, when there is one.
    GroupNode* root = Root();
    if (root && !root->children.empty())
        SelectItem(root->children.front().get());
}

// Adds a new root without clearing an earlier tree or resetting m_nCounter; Reload empties the
// tree and Init resets the counter before coming here.
bool CGroupTreeModel::LoadTree(bool withRootState)
{
    CContextWaitCursor wait(m_context);
    m_bWithRootState = withRootState;
    // Empty rows of copies that have ended, wherever they are (also below a
    // group that is gone), leave the store first.
    if (!m_store.RemoveStaleEmptyRows())
        ReportStoreError();
    GroupNode* root = InsertItem(LoadResString(IDS_GROUPS_ROOT), nullptr);
    if (withRootState)
        SetRootStateFromLines(root);
    // Groups directly below the root are stored under parent id 0, which GetGroupId also reports
    // for a root that has no data.
    LoadChildren(root, 0, 0);
    SelectItem(root);
    Expand(root);
    return true;
}

// Reads one level of rows and recurses for each group it shows. The result tells whether rows were
// found, not whether any of them became an item.
bool CGroupTreeModel::LoadChildren(GroupNode* parent, int parentId, int level)
{
    // Level 0 holds the groups directly below the root, so the deepest groups loaded are at level
    // 49, which Depth counts as 50.
    if (level >= kMaxLoadLevel)
        return false;
    std::vector<StoredGroup> rows;
    // On an error the level keeps the groups read so far.
    if (!m_store.LoadChildren(parentId, rows))
        ReportStoreError();
    if (rows.empty())
        return false;
    for (const StoredGroup& row : rows) {
        // The state is decoded into a local first, because whether the row is empty decides if an
        // item is made at all.
        GroupState state{};
        GroupRules::TextToState(row.state, state.data());
        const bool empty = GroupRules::IsEmpty(state.data());
        // An empty row of another copy is a group that copy is making: it
        // becomes a group there when it gets its first element. Loading
        // leaves it, and what may lie below it, alone.
        if (empty && !m_store.MadeEmptyHere(row.id, this))
            continue;
        GroupNode* item = InsertItem(row.name, parent);
        // The data must exist before the next two calls, which silently do nothing on an item
        // without it.
        AllocItemData(item);
        SetGroupId(item, row.id);
        TextToState(item, row.state);
        NoteStored(item, row.state, row.revision);
        // An empty group of this copy goes from the store at once, together
        // with the subgroups stored below it, so that none of them is left
        // behind.
        LoadChildren(item, row.id, level + 1);
        if (empty)
            DeleteGroup(item);
    }
    return true;
}

void CGroupTreeModel::SetRootStateFromLines(GroupNode* root)
{
    QSet<QString> withLines;
    // The query runs before the allocation, so a failure leaves the root without data. Its groups
    // then have no parent state to be checked against, and NewGroup refuses to work below it.
    if (!m_store.ElementsWithLines(withLines)) {
        ReportStoreError();
        return;
    }
    GroupItemData* data = AllocItemData(root);
    if (!data)
        return;
    const ElementSlotTable& elements = m_context.Elements();
    for (int i = 0; i < kElementSlots; ++i)
        data->state[i] = withLines.contains(elements[i].symbol) ? Member : Unavailable;
    // Once the root has data, GetGroupId returns the id stored there instead of its fallback of 0,
    // so the id has to be set.
    SetGroupId(root, 0);
}

// Replaces any data the item already had, which invalidates pointers obtained from GetState. The
// counter is not lowered when data is freed, so it counts allocations, not living groups.
GroupItemData* CGroupTreeModel::AllocItemData(GroupNode* item)
{
    if (!item)
        return nullptr;
    item->data = std::make_unique<GroupItemData>();
    ++m_nCounter;
    return item->data.get();
}

bool CGroupTreeModel::FreeItemData(GroupNode* item)
{
    if (!item || !item->data)
        return false;
    item->data.reset();
    return true;
}

void CGroupTreeModel::FreeAllItemData()
{
    for (auto& top : m_pTop->children)
        ForEachInSubtree(top.get(), [](CGroupTreeModel& m, GroupNode* g) { m.FreeItemData(g); });
}

// Without data a top-level item still answers 0, while a null item or a group below the root
// answers -1. Ids must therefore be collected before FreeItemData runs.
int CGroupTreeModel::GetGroupId(const GroupNode* item) const
{
    if (item && item->data)
        return item->data->id;
    return item && !item->parent ? 0 : -1;
}

void CGroupTreeModel::SetGroupId(GroupNode* item, int id)
{
    if (item && item->data)
        item->data->id = id;
}

// The pointer leads into the item's own data, so writing through it changes the group, and it is
// dead once the data is freed or allocated anew.
unsigned char* CGroupTreeModel::GetState(GroupNode* item) const
{
    return item && item->data ? item->data->state.data() : nullptr;
}

const unsigned char* CGroupTreeModel::GetParentState(GroupNode* item) const
{
    return item ? GetState(item->parent) : nullptr;
}

QString CGroupTreeModel::StateToText(const GroupNode* item, bool* isEmpty) const
{
    // An item without data is encoded from a zeroed state, so the caller need not test for data
    // first.
    if (!item || !item->data) {
        GroupState none{};
        return GroupRules::StateToText(none.data(), isEmpty);
    }
    return GroupRules::StateToText(item->data->state.data(), isEmpty);
}

void CGroupTreeModel::TextToState(GroupNode* item, const QString& text)
{
    if (item && item->data)
        GroupRules::TextToState(text, item->data->state.data());
}

// The item is used again after the operation returns, so an operation may free its data but must
// not remove the item itself.
void CGroupTreeModel::ForEachInSubtree(GroupNode* item, const ItemOperation& operation)
{
    if (!item)
        return;
    operation(*this, item);
    for (size_t i = 0; i < item->children.size(); ++i)
        ForEachInSubtree(item->children[i].get(), operation);
}

// Writes the item's current text and state as a new row, so its name, data and initial state must
// be in place before the call.
bool CGroupTreeModel::InsertGroupRow(GroupNode* item)
{
    if (!item || !item->parent)
        return false;
    const int parentId = GetGroupId(item->parent);
    bool empty = true;
    const QString state = StateToText(item, &empty);
    int id = -1;
    if (!m_store.InsertGroup(item->text, parentId, state, id)) {
        ReportStoreError();
        return false;
    }
    SetGroupId(item, id);
    NoteStored(item, state, 0);
    // The note lets LoadChildren and a save in cancel mode recognise the row as an unfinished
    // group of this tree. SaveGroup drops it after the first successful update.
    if (empty)
        m_store.NoteMadeEmpty(id, this);
    return true;
}

// The result steers SaveSubtree: after Kept the item still exists and its children follow, after
// Deleted the pointer is dead, and Aborted ends the whole save. A failed write can also return
// Kept, with m_bSaveFailed carrying the failure to SaveAll.
CGroupTreeModel::SaveResult CGroupTreeModel::SaveGroup(GroupNode* item)
{
    if (!item || !item->data)
        return SaveResult::Kept;
    bool empty = true;
    const QString state = StateToText(item, &empty);
    const bool isRoot = !item->parent;

    if (m_bCancelMode) {
        // Nothing is written; a group whose row never got an element goes
        // with its subgroups (the items stay). A stored group emptied since
        // the last save keeps its row: its elements were not saved.
        if (!isRoot && m_store.MadeEmptyHere(item->data->id, this))
            if (!DeleteSubtreeRowsReported(item))
                m_bSaveFailed = true;
        return SaveResult::Kept;
    }

    if (isRoot)
        return SaveResult::Kept;

    // This test precedes the comparison with the snapshot, so an empty group raises the question
    // even when it equals its stored row. Any answer but Yes stops the save.
    if (empty) {
        const QString text = QStringLiteral("' %1 ' %2").arg(item->text, LoadResString(IDS_DELETE_EMPTY_GROUP));
        if (Prompt(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return SaveResult::Aborted;
        if (DeleteGroup(item))
            return SaveResult::Deleted;
        m_bSaveFailed = true;
        return SaveResult::Kept;
    }

    const int parentId = GetGroupId(item->parent);
    // A group renamed from A to B and back to A matches its snapshot again and is not written.
    if (item->text == item->storedText && state == item->storedState && parentId == item->storedParentId)
        return SaveResult::Kept;

    // The store works on a local copy, which enters the snapshot only after a successful update; a
    // failed one leaves storedRevision as it was.
    int revision = item->storedRevision;
    bool updated;
    {
        // The inner block destroys this object before any of the messages below can open.
        CContextBusy busy(m_context);
        updated = m_store.UpdateGroup(item->data->id, item->text, parentId, state, revision);
    }
    if (updated) {
        NoteStored(item, state, revision);
        // Empty groups were handled above, so the row just written holds elements and no longer
        // counts as an unfinished one.
        m_store.ForgetMadeEmpty(item->data->id);
        return SaveResult::Kept;
    }
    m_bSaveFailed = true;
    switch (m_store.LastRefusal()) {
    case CGroupStore::Refusal::None:
        ReportStoreError();
        return SaveResult::Kept;
    case CGroupStore::Refusal::ChangedElsewhere:
        // Nothing that copy saved is overwritten; the user may take it.
        m_bReloadWanted = Prompt(m_store.LastError(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
        // The reload is only requested here. It would destroy nodes that the SaveSubtree calls
        // further up the stack are still using, so SaveAll performs it once they have returned.
        return SaveResult::Aborted;
    case CGroupStore::Refusal::RowGone:
    case CGroupStore::Refusal::ParentGone:
        break;
    }
    // Another copy deleted the group or its parent, and with them every
    // group stored below. Whatever of it is left can no longer be reached
    // from the root: it goes too, so that no later save of it reports
    // success.
    ReportStoreError();
    // m_bSaveFailed is already set, so SaveAll reports failure even though the walk goes on with
    // the next sibling.
    return DeleteGroup(item) ? SaveResult::Deleted : SaveResult::Kept;
}

void CGroupTreeModel::Reload()
{
    // The text is copied because the node it belongs to is destroyed below. The selection is found
    // again by name; if that name is gone, the one Init made stands.
    const QString selected = m_pSelected ? m_pSelected->text : QString();
    FreeAllItemData();
    DeleteAllItems();
    Init(m_bWithRootState);
    if (GroupNode* again = selected.isEmpty() ? nullptr : FindItem(selected))
        SelectItem(again);
}

CGroupTreeModel::Walk CGroupTreeModel::SaveSubtree(GroupNode* item)
{
    switch (SaveGroup(item)) {
    case SaveResult::Aborted:
        return Walk::Aborted;
    case SaveResult::Deleted:
        return Walk::Deleted;
    case SaveResult::Kept:
        break;
    }
    // A deleted child leaves its place to the next one, so the index moves only past children that
    // stay. If B of A, B, C is deleted at index 1, C is then found at index 1.
    for (size_t i = 0; i < item->children.size();) {
        const Walk w = SaveSubtree(item->children[i].get());
        if (w == Walk::Aborted)
            return Walk::Aborted;
        if (w != Walk::Deleted)
            ++i;
    }
    return Walk::Kept;
}

bool CGroupTreeModel::SaveAll()
{
    m_bSaveFailed = false;
    m_bReloadWanted = false;
    for (size_t i = 0; i < m_pTop->children.size();) {
        const Walk w = SaveSubtree(m_pTop->children[i].get());
        if (w == Walk::Aborted) {
            if (m_bReloadWanted) {
                m_bReloadWanted = false;
                // The walk has fully unwound here, so no caller holds a node any more and the tree
                // can be replaced. The save still counts as failed.
                Reload();
            }
            return false;
        }
        if (w != Walk::Deleted)
            ++i;
    }
    return !m_bSaveFailed;
}

// Hands the ids of the whole subtree to the store in one call and leaves the items and their data
// alone, as a save in cancel mode needs.
bool CGroupTreeModel::DeleteSubtreeRowsReported(GroupNode* item)
{
    std::vector<int> ids;
    ForEachInSubtree(item, [&ids](CGroupTreeModel& m, GroupNode* g) { ids.push_back(m.GetGroupId(g)); });
    if (!m_store.DeleteGroups(ids)) {
        ReportStoreError();
        return false;
    }
    return true;
}

// Passes just this group's id to the store and, unlike DeleteGroup, leaves the tree unchanged.
bool CGroupTreeModel::DeleteGroupRows(GroupNode* item)
{
    if (!item)
        return false;
    const int id = GetGroupId(item);
    if (!m_store.DeleteGroup(id)) {
        ReportStoreError();
        return false;
    }
    return true;
}

bool CGroupTreeModel::DeleteGroup(GroupNode* item)
{
    if (!item || !item->parent)
        return false;
    // The rows go first: a store error then leaves the tree untouched, and the ids are still
    // readable because the data has not been freed.
    if (!DeleteSubtreeRowsReported(item))
        return false;
    ForEachInSubtree(item, [](CGroupTreeModel& m, GroupNode* g) { m.FreeItemData(g); });
    DeleteItem(item);
    return true;
}

GroupNode* CGroupTreeModel::NewGroup()
{
    GroupNode* parent = m_pSelected;
    if (!parent || !parent->data)
        return nullptr;

    const QString base = LoadResString(IDS_NEW_GROUP);
    QString candidate = base + QString::number(m_nCounter + 1);
    // With the counter at 2, the number 3 is tried first; if that name is taken, the counter
    // becomes 3 and 4 is tried. The check is silent, so the search shows no messages.
    while (!CheckName(candidate, false)) {
        ++m_nCounter;
        candidate = base + QString::number(m_nCounter + 1);
    }

    // A parent at depth 48 may get a child at depth 49, the last one allowed; a parent at depth 49
    // is refused.
    if (parent->parent && Depth(parent) >= kMaxNewGroupDepth) {
        Prompt(IDS_GROUP_DEPTH_LIMIT, MB_ICONINFORMATION);
        return nullptr;
    }

    GroupNode* item = InsertItem(candidate, parent);
    AllocItemData(item);
    // The state has to be filled before InsertGroupRow, which writes it into the row and decides
    // from it whether the group counts as empty.
    InitStateFromParent(item);
    if (!InsertGroupRow(item)) {
        // No row, no item: the tree keeps matching the store.
        FreeItemData(item);
        DeleteItem(item);
        return nullptr;
    }
    Expand(parent);

    bool parentEmpty = true;
    StateToText(parent, &parentEmpty);
    if (parentEmpty) {
        Prompt(IDS_PARENT_GROUP_EMPTY, MB_ICONEXCLAMATION);
        // The row already exists at this point, so the refusal goes through DeleteGroup, which
        // removes it from the store together with the item.
        DeleteGroup(item);
        return nullptr;
    }
    SelectItem(item);
    emit editLabelRequested(item);
    return item;
}

// Compares with the text of each item in the tree, the root's caption included, and distinguishes
// case. An item's own present name also counts as taken.
bool CGroupTreeModel::CheckName(const QString& name, bool showMessages)
{
    if (name.isEmpty()) {
        Prompt(IDS_NAME_EMPTY, MB_ICONINFORMATION);
        return false;
    }
    m_names.clear();
    for (auto& top : m_pTop->children)
        ForEachInSubtree(top.get(), [](CGroupTreeModel& m, GroupNode* g) { m.m_names.append(g->text); });
    for (const QString& taken : m_names) {
        if (taken == name) {
            if (showMessages)
                Prompt(IDS_GROUP_NAME_EXISTS, MB_ICONINFORMATION);
            return false;
        }
    }
    return true;
}

void CGroupTreeModel::InitStateFromParent(GroupNode* item)
{
    const unsigned char* parent = GetParentState(item);
    // A null item yields a null parent state, so the first test also protects the access to
    // item->data.
    if (parent && item->data)
        GroupRules::InitStateFromParent(parent, item->data->state.data());
}

// Sets m_bConflict but never clears it, so one conflict anywhere in a walk survives to its end.
// The caller clears it beforehand.
void CGroupTreeModel::CheckAgainstParent(GroupNode* item)
{
    const unsigned char* parent = GetParentState(item);
    if (parent && item->data && GroupRules::ConflictsWithParent(parent, item->data->state.data()))
        m_bConflict = true;
}

// Adjusts the group to its direct parent only. A change reaches deeper levels because
// ForEachInSubtree visits parents before their children.
void CGroupTreeModel::SyncWithParent(GroupNode* item)
{
    const unsigned char* parent = GetParentState(item);
    if (parent && item->data)
        GroupRules::SyncWithParent(parent, item->data->state.data());
}

void CGroupTreeModel::ToggleElements(const QVector<short>& elementSlots)
{
    GroupNode* g = m_pSelected;
    if (!g || !g->data || elementSlots.isEmpty())
        return;
    GroupRules::ToggleElements(g->data->state.data(), elementSlots);
}

bool CGroupTreeModel::ApplyElementClicks(const QVector<short>& elementSlots)
{
    GroupNode* g = m_pSelected;
    GroupState saved{};
    if (g && g->data)
        saved = g->data->state;
    ToggleElements(elementSlots);
    if (!g)
        return true;
    m_bConflict = false;
    ForEachInSubtree(g, [](CGroupTreeModel& m, GroupNode* n) { m.CheckAgainstParent(n); });
    if (m_bConflict) {
        if (Prompt(IDS_GROUP_ELEMENTS_INACCESSIBLE, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            // Restoring this one state undoes everything: the toggle touched only the selected
            // group, and the check changed none below it.
            if (g->data)
                g->data->state = saved;
            return false;
        }
    }
    ForEachInSubtree(g, [](CGroupTreeModel& m, GroupNode* n) { m.SyncWithParent(n); });
    return true;
}

// Saved filters are looked up by the group's text, while open ones are counted by its id.
int CGroupTreeModel::CountSavedFilters(GroupNode* item)
{
    if (!item)
        return 0;
    int count = 0;
    if (!m_store.CountSavedFilters(item->text, count))
        ReportStoreError();
    return count;
}

int CGroupTreeModel::CountSavedFiltersInSubtree(GroupNode* item)
{
    // Both subtree counts share this accumulator, so neither may run inside the other's walk.
    m_nCount = 0;
    ForEachInSubtree(item, [](CGroupTreeModel& m, GroupNode* g) {
        const int n = m.CountSavedFilters(g);
        m.m_nCount += n;
    });
    return m_nCount;
}

int CGroupTreeModel::CountOpenFiltersInSubtree(GroupNode* item)
{
    m_nCount = 0;
    ForEachInSubtree(
        item, [](CGroupTreeModel& m, GroupNode* g) { m.m_nCount += m.m_context.GetOpenFilterCount(m.GetGroupId(g)); });
    return m_nCount;
}

GroupNode* CGroupTreeModel::Root() const
{
    return m_pTop->children.empty() ? nullptr : m_pTop->children.front().get();
}

void CGroupTreeModel::SelectItem(GroupNode* item)
{
    // The member is set before the signal, so a slot that asks for the selected item gets the new
    // one.
    m_pSelected = item;
    emit selectionRequested(item);
}

// Appends behind the existing siblings. A top-level item is owned by the hidden holder but keeps a
// null parent, which is how the other methods recognise it. The returned pointer stays valid when
// the child list grows, since the list holds pointers to nodes.
GroupNode* CGroupTreeModel::InsertItem(const QString& text, GroupNode* parent)
{
    GroupNode* owner = parent ? parent : m_pTop.get();
    const int row = static_cast<int>(owner->children.size());
    beginInsertRows(parent ? IndexOf(parent) : QModelIndex(), row, row);
    auto node = std::make_unique<GroupNode>();
    node->text = text;
    node->parent = parent;
    GroupNode* raw = node.get();
    owner->children.push_back(std::move(node));
    endInsertRows();
    return raw;
}

void CGroupTreeModel::DeleteItem(GroupNode* item)
{
    const int row = RowOf(item);
    if (row < 0)
        return;
    // This is settled before the removal, because the test climbs from the selected node through
    // nodes that are about to be destroyed.
    const bool selectionGoes = IsInSubtree(m_pSelected, item);
    GroupNode* parent = item->parent;
    GroupNode* owner = parent ? parent : m_pTop.get();
    beginRemoveRows(parent ? IndexOf(parent) : QModelIndex(), row, row);
    owner->children.erase(owner->children.begin() + row);
    endRemoveRows();
    // The selection moves from a deleted item to the parent of the subtree.
    if (selectionGoes)
        SelectItem(parent);
}

void CGroupTreeModel::DeleteAllItems()
{
    beginResetModel();
    m_pTop->children.clear();
    // The selected node has just been destroyed. No selection signal is sent; views learn of the
    // change through the model reset.
    m_pSelected = nullptr;
    // Empty groups made here stay this copy's: the next load removes them.
    CGroupStore::ReleaseMadeEmpty(this);
    endResetModel();
}

void CGroupTreeModel::SetItemText(GroupNode* item, const QString& text)
{
    if (!item)
        return;
    // Only the item changes here. The next save finds the text different from storedText and
    // writes the row.
    item->text = text;
    const QModelIndex index = IndexOf(item);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
}

int CGroupTreeModel::Depth(const GroupNode* item) const
{
    int steps = 0;
    for (const GroupNode* p = item ? item->parent : nullptr; p; p = p->parent)
        ++steps;
    return steps;
}

// Searches depth first and returns the first match, so with equal names the one higher up in tree
// order wins. The root's caption can match too.
GroupNode* CGroupTreeModel::FindItem(const QString& text) const
{
    std::function<GroupNode*(GroupNode*)> find = [&](GroupNode* g) -> GroupNode* {
        if (g->text == text)
            return g;
        for (auto& child : g->children)
            if (GroupNode* hit = find(child.get()))
                return hit;
        return nullptr;
    };
    for (auto& top : m_pTop->children)
        if (GroupNode* hit = find(top.get()))
            return hit;
    return nullptr;
}

void CGroupTreeModel::Expand(GroupNode* item)
{
    if (item)
        emit expandRequested(item);
}

void CGroupTreeModel::SetIcons(const QIcon& rootIcon, const QIcon& groupIcon)
{
    m_rootIcon = rootIcon;
    m_groupIcon = groupIcon;
}

int CGroupTreeModel::RowOf(const GroupNode* item) const
{
    if (!item)
        return -1;
    const GroupNode* owner = item->parent ? item->parent : m_pTop.get();
    for (size_t i = 0; i < owner->children.size(); ++i)
        if (owner->children[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

// An item counts as part of its own subtree; a null item belongs to none.
bool CGroupTreeModel::IsInSubtree(const GroupNode* item, const GroupNode* subtreeRoot) const
{
    for (const GroupNode* p = item; p; p = p->parent)
        if (p == subtreeRoot)
            return true;
    return false;
}

QModelIndex CGroupTreeModel::IndexOf(const GroupNode* item) const
{
    const int row = RowOf(item);
    if (row < 0)
        return {};
    // The node's address travels in the index and NodeOf reads it back, so an index must not be
    // used after its node is removed.
    return createIndex(row, 0, const_cast<GroupNode*>(item));
}

GroupNode* CGroupTreeModel::NodeOf(const QModelIndex& index) const
{
    // An index of another model, such as a proxy, carries a different internal pointer, and
    // casting that to a node would be wrong.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<GroupNode*>(index.internalPointer());
}

QModelIndex CGroupTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    // An invalid parent stands for the top level, whose items lie in the hidden holder. The holder
    // itself never gets an index.
    const GroupNode* owner = parent.isValid() ? NodeOf(parent) : m_pTop.get();
    if (!owner || row >= static_cast<int>(owner->children.size()))
        return {};
    return createIndex(row, 0, owner->children[row].get());
}

QModelIndex CGroupTreeModel::parent(const QModelIndex& child) const
{
    const GroupNode* node = NodeOf(child);
    if (!node || !node->parent)
        return {};
    return IndexOf(node->parent);
}

int CGroupTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt convention only column 0 has children. An invalid index has column -1 and so passes on
    // to the top level.
    if (parent.column() > 0)
        return 0;
    const GroupNode* owner = parent.isValid() ? NodeOf(parent) : m_pTop.get();
    return owner ? static_cast<int>(owner->children.size()) : 0;
}

int CGroupTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant CGroupTreeModel::data(const QModelIndex& index, int role) const
{
    const GroupNode* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->text;
    case Qt::DecorationRole:
        return node->parent ? m_groupIcon : m_rootIcon;
    default:
        return {};
    }
}

Qt::ItemFlags CGroupTreeModel::flags(const QModelIndex& index) const
{
    const GroupNode* node = NodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_bLabelEditing && node->parent)
        f |= Qt::ItemIsEditable;
    return f;
}
