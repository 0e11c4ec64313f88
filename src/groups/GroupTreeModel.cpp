#include "groups/GroupTreeModel.h"

#include "app/TarvoApp.h"
#include "groups/GroupRules.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/dao/Dao.h"

#include <QSet>

namespace {

CDaoDatabase* FiltersDB() {
    CTarvoApp* app = TarvoApp();
    if (!app || !app->m_pFiltersDB)
        CDaoException::Throw(DaoError::ObjectClosed);
    return app->m_pFiltersDB;
}

CDaoDatabase* LinesDB() {
    CTarvoApp* app = TarvoApp();
    if (!app || !app->m_pLinesDB)
        CDaoException::Throw(DaoError::ObjectClosed);
    return app->m_pLinesDB;
}

QString User() {
    return TarvoApp() ? TarvoApp()->m_strUser : QString();
}

void ShowDaoError(const CDaoException& e) {
    AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
}

// A statement through an unnamed query definition, failing on error.
void RunStatement(CDaoDatabase* db, const QString& sql) {
    CDaoQueryDef query(db);
    query.Create(QString(), sql);
    query.Execute(dbFailOnError);
    query.Close();
}

// The wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() {
        if (TarvoApp())
            TarvoApp()->DoWaitCursorEx(1, false);
    }
    ~WaitCursor() {
        if (TarvoApp())
            TarvoApp()->DoWaitCursorEx(-1, false);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The application's busy and done indications for the lifetime of the object.
class BusyIndication {
public:
    BusyIndication() {
        if (TarvoApp())
            TarvoApp()->BeginBusy();
    }
    ~BusyIndication() {
        if (TarvoApp())
            TarvoApp()->EndBusy();
    }
    BusyIndication(const BusyIndication&) = delete;
    BusyIndication& operator=(const BusyIndication&) = delete;
};

struct StoredGroup {
    QString name;
    int id = 0;
    QString state;
};

} // namespace

CGroupTreeModel::CGroupTreeModel(QObject* parent)
    : QAbstractItemModel(parent), m_pTop(std::make_unique<GroupNode>()) {}

CGroupTreeModel::~CGroupTreeModel() = default;

void CGroupTreeModel::Init(bool withRootState) {
    m_nCounter = -1;
    m_bConflict = false;
    LoadTree(withRootState);
    // The item after the first visible one: the first group under the
    // expanded root, when there is one.
    GroupNode* root = Root();
    if (root && !root->children.empty())
        SelectItem(root->children.front().get());
}

bool CGroupTreeModel::LoadTree(bool withRootState) {
    WaitCursor wait;
    GroupNode* root = InsertItem(LoadResString(61225), nullptr);
    if (withRootState)
        SetRootStateFromLines(root);
    LoadChildren(root, 0, 0);
    SelectItem(root);
    Expand(root);
    return true;
}

bool CGroupTreeModel::LoadChildren(GroupNode* parent, int parentId, int level) {
    if (level >= kMaxLoadLevel)
        return false;
    std::vector<StoredGroup> rows;
    try {
        CDaoRecordset rs(FiltersDB());
        rs.Open(
            dbOpenDynaset,
            QStringLiteral("SELECT Name, ID, State FROM GroupElem WHERE Parent_id=%1 AND User='%2'")
                .arg(QString::number(parentId), SqlQuote(User())));
        while (!rs.IsEOF()) {
            rows.push_back({rs.GetFieldValue(QStringLiteral("Name")).toString(),
                            rs.GetFieldValue(QStringLiteral("ID")).toLong(),
                            rs.GetFieldValue(QStringLiteral("State")).toString()});
            rs.MoveNext();
        }
    } catch (const CDaoException& e) {
        // The level keeps the groups read so far.
        ShowDaoError(e);
    }
    if (rows.empty())
        return false;
    for (const StoredGroup& row : rows) {
        GroupNode* item = InsertItem(row.name, parent);
        AllocItemData(item);
        SetGroupId(item, row.id);
        TextToState(item, row.state);
        bool empty = true;
        StateToText(item, &empty);
        // An empty stored group goes from the store at once, together with the
        // subgroups stored below it, so that none of them is left behind.
        LoadChildren(item, row.id, level + 1);
        if (empty)
            DeleteGroup(item);
    }
    return true;
}

void CGroupTreeModel::SetRootStateFromLines(GroupNode* root) {
    QSet<QString> withLines;
    try {
        CDaoDatabase* db = LinesDB();
        for (const char* sql : {"SELECT DISTINCT Element FROM WaveLengths",
                                "SELECT DISTINCT Element FROM ElementLines"}) {
            CDaoRecordset rs(db);
            rs.Open(dbOpenDynaset, QString::fromLatin1(sql));
            while (!rs.IsEOF()) {
                withLines.insert(rs.GetFieldValue(QStringLiteral("Element")).toString());
                rs.MoveNext();
            }
        }
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return;
    }
    GroupItemData* data = AllocItemData(root);
    if (!data)
        return;
    const auto& elements = TarvoApp()->m_aElements;
    for (int i = 0; i < kElementSlots; ++i)
        data->state[i] = withLines.contains(elements[i].symbol) ? Member : Unavailable;
    SetGroupId(root, 0);
}

GroupItemData* CGroupTreeModel::AllocItemData(GroupNode* item) {
    if (!item)
        return nullptr;
    item->data = std::make_unique<GroupItemData>();
    ++m_nCounter;
    return item->data.get();
}

bool CGroupTreeModel::FreeItemData(GroupNode* item) {
    if (!item || !item->data)
        return false;
    item->data.reset();
    return true;
}

void CGroupTreeModel::FreeAllItemData() {
    for (auto& top : m_pTop->children)
        ForEachInSubtree(top.get(), [](CGroupTreeModel& m, GroupNode* g) { m.FreeItemData(g); });
}

int CGroupTreeModel::GetGroupId(const GroupNode* item) const {
    if (item && item->data)
        return item->data->id;
    return item && !item->parent ? 0 : -1;
}

void CGroupTreeModel::SetGroupId(GroupNode* item, int id) {
    if (item && item->data)
        item->data->id = id;
}

unsigned char* CGroupTreeModel::GetState(GroupNode* item) const {
    return item && item->data ? item->data->state.data() : nullptr;
}

const unsigned char* CGroupTreeModel::GetParentState(GroupNode* item) const {
    return item ? GetState(item->parent) : nullptr;
}

QString CGroupTreeModel::StateToText(const GroupNode* item, bool* isEmpty) const {
    if (!item || !item->data) {
        GroupState none{};
        return GroupRules::StateToText(none.data(), isEmpty);
    }
    return GroupRules::StateToText(item->data->state.data(), isEmpty);
}

void CGroupTreeModel::TextToState(GroupNode* item, const QString& text) {
    if (item && item->data)
        GroupRules::TextToState(text, item->data->state.data());
}

void CGroupTreeModel::ForEachInSubtree(GroupNode* item, const ItemOperation& operation) {
    if (!item)
        return;
    operation(*this, item);
    for (size_t i = 0; i < item->children.size(); ++i)
        ForEachInSubtree(item->children[i].get(), operation);
}

bool CGroupTreeModel::InsertGroupRow(GroupNode* item) {
    if (!item || !item->parent)
        return false;
    const int parentId = GetGroupId(item->parent);
    bool empty = true;
    const QString state = StateToText(item, &empty);
    try {
        CDaoDatabase* db = FiltersDB();
        RunStatement(db, QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State) "
                                        "VALUES('%1',%2,'%3','%4')")
                             .arg(SqlQuote(item->text), QString::number(parentId), SqlQuote(User()),
                                  SqlQuote(state)));
        CDaoRecordset rs(db);
        // A row of the same name and parent may be stored already (its item
        // renamed but not yet saved): the new row is the one with the highest key.
        rs.m_strSort = QStringLiteral("ID");
        rs.Open(dbOpenDynaset,
                QStringLiteral(
                    "SELECT ID FROM GroupElem WHERE Name='%1' AND Parent_id=%2 AND User='%3'")
                    .arg(SqlQuote(item->text), QString::number(parentId), SqlQuote(User())));
        rs.MoveLast();
        const int id = rs.GetFieldValue(QStringLiteral("ID")).toLong();
        SetGroupId(item, id);
        if (empty)
            m_storedEmpty.insert(id);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

CGroupTreeModel::SaveResult CGroupTreeModel::SaveGroup(GroupNode* item) {
    if (!item || !item->data)
        return SaveResult::Kept;
    bool empty = true;
    const QString state = StateToText(item, &empty);
    const bool isRoot = !item->parent;

    if (m_bCancelMode) {
        // Nothing is written; a group whose row never got an element goes
        // with its subgroups (the items stay). A stored group emptied since
        // the last save keeps its row: its elements were not saved.
        if (!isRoot && m_storedEmpty.contains(item->data->id))
            if (!DeleteSubtreeRowsReported(item))
                m_bSaveFailed = true;
        return SaveResult::Kept;
    }

    if (isRoot)
        return SaveResult::Kept;

    if (empty) {
        const QString text = QStringLiteral("' %1 ' %2").arg(item->text, LoadResString(61254));
        if (TarvoMessageBox(text, QString(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return SaveResult::Aborted;
        if (DeleteGroup(item))
            return SaveResult::Deleted;
        m_bSaveFailed = true;
        return SaveResult::Kept;
    }

    BusyIndication busy;
    try {
        RunStatement(FiltersDB(),
                     QStringLiteral("UPDATE GroupElem SET Name='%1',Parent_id=%2, "
                                    "User='%3',State='%4' WHERE ID=%5")
                         .arg(SqlQuote(item->text), QString::number(GetGroupId(item->parent)),
                              SqlQuote(User()), SqlQuote(state), QString::number(item->data->id)));
        m_storedEmpty.remove(item->data->id);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        m_bSaveFailed = true;
    }
    return SaveResult::Kept;
}

CGroupTreeModel::Walk CGroupTreeModel::SaveSubtree(GroupNode* item) {
    switch (SaveGroup(item)) {
    case SaveResult::Aborted:
        return Walk::Aborted;
    case SaveResult::Deleted:
        return Walk::Deleted;
    case SaveResult::Kept:
        break;
    }
    for (size_t i = 0; i < item->children.size();) {
        const Walk w = SaveSubtree(item->children[i].get());
        if (w == Walk::Aborted)
            return Walk::Aborted;
        if (w != Walk::Deleted)
            ++i;
    }
    return Walk::Kept;
}

bool CGroupTreeModel::SaveAll() {
    m_bSaveFailed = false;
    for (size_t i = 0; i < m_pTop->children.size();) {
        const Walk w = SaveSubtree(m_pTop->children[i].get());
        if (w == Walk::Aborted)
            return false;
        if (w != Walk::Deleted)
            ++i;
    }
    return !m_bSaveFailed;
}

void CGroupTreeModel::DeleteSubtreeRows(GroupNode* item) {
    CDaoDatabase* db = FiltersDB();
    const QString user = SqlQuote(User());
    std::function<void(GroupNode*)> rows = [&](GroupNode* g) {
        const int id = GetGroupId(g);
        RunStatement(db, QStringLiteral("DELETE FROM Filters WHERE GroupElemID=%1 AND User='%2'")
                             .arg(QString::number(id), user));
        RunStatement(db, QStringLiteral("DELETE FROM GroupElem WHERE ID=%1").arg(id));
        for (auto& child : g->children)
            rows(child.get());
    };
    CDaoWorkspace* ws = db->Workspace() ? db->Workspace() : CDaoWorkspace::Default();
    ws->BeginTrans();
    try {
        rows(item);
        ws->CommitTrans();
    } catch (...) {
        try {
            ws->Rollback();
        } catch (const CDaoException&) {
        }
        throw;
    }
    ForEachInSubtree(item, [](CGroupTreeModel& m, GroupNode* g) {
        if (g->data)
            m.m_storedEmpty.remove(g->data->id);
    });
}

bool CGroupTreeModel::DeleteSubtreeRowsReported(GroupNode* item) {
    try {
        DeleteSubtreeRows(item);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

bool CGroupTreeModel::DeleteGroupRows(GroupNode* item) {
    if (!item)
        return false;
    try {
        CDaoDatabase* db = FiltersDB();
        const int id = GetGroupId(item);
        RunStatement(db, QStringLiteral("DELETE FROM Filters WHERE GroupElemID=%1 AND User='%2'")
                             .arg(QString::number(id), SqlQuote(User())));
        RunStatement(db, QStringLiteral("DELETE FROM GroupElem WHERE ID=%1").arg(id));
        m_storedEmpty.remove(id);
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return false;
    }
    return true;
}

bool CGroupTreeModel::DeleteGroup(GroupNode* item) {
    if (!item || !item->parent)
        return false;
    if (!DeleteSubtreeRowsReported(item))
        return false;
    ForEachInSubtree(item, [](CGroupTreeModel& m, GroupNode* g) { m.FreeItemData(g); });
    DeleteItem(item);
    return true;
}

GroupNode* CGroupTreeModel::NewGroup() {
    GroupNode* parent = m_pSelected;
    if (!parent || !parent->data)
        return nullptr;

    const QString base = LoadResString(61288);
    QString candidate = base + QString::number(m_nCounter + 1);
    while (!CheckName(candidate, false)) {
        ++m_nCounter;
        candidate = base + QString::number(m_nCounter + 1);
    }

    if (parent->parent && Depth(parent) >= kMaxNewGroupDepth) {
        AfxMessageBox(61299, MB_ICONINFORMATION);
        return nullptr;
    }

    GroupNode* item = InsertItem(candidate, parent);
    AllocItemData(item);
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
        AfxMessageBox(61253, MB_ICONEXCLAMATION);
        DeleteGroup(item);
        return nullptr;
    }
    SelectItem(item);
    emit editLabelRequested(item);
    return item;
}

bool CGroupTreeModel::CheckName(const QString& name, bool showMessages) {
    if (name.isEmpty()) {
        AfxMessageBox(61259, MB_ICONINFORMATION);
        return false;
    }
    m_names.clear();
    for (auto& top : m_pTop->children)
        ForEachInSubtree(top.get(),
                         [](CGroupTreeModel& m, GroupNode* g) { m.m_names.append(g->text); });
    for (const QString& taken : m_names) {
        if (taken == name) {
            if (showMessages)
                AfxMessageBox(61255, MB_ICONINFORMATION);
            return false;
        }
    }
    return true;
}

void CGroupTreeModel::InitStateFromParent(GroupNode* item) {
    const unsigned char* parent = GetParentState(item);
    if (parent && item->data)
        GroupRules::InitStateFromParent(parent, item->data->state.data());
}

void CGroupTreeModel::CheckAgainstParent(GroupNode* item) {
    const unsigned char* parent = GetParentState(item);
    if (parent && item->data && GroupRules::ConflictsWithParent(parent, item->data->state.data()))
        m_bConflict = true;
}

void CGroupTreeModel::SyncWithParent(GroupNode* item) {
    const unsigned char* parent = GetParentState(item);
    if (parent && item->data)
        GroupRules::SyncWithParent(parent, item->data->state.data());
}

void CGroupTreeModel::ToggleElements(const QVector<short>& elementSlots) {
    GroupNode* g = m_pSelected;
    if (!g || !g->data || elementSlots.isEmpty())
        return;
    GroupRules::ToggleElements(g->data->state.data(), elementSlots);
}

bool CGroupTreeModel::ApplyElementClicks(const QVector<short>& elementSlots) {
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
        if (AfxMessageBox(61217, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            if (g->data)
                g->data->state = saved;
            return false;
        }
    }
    ForEachInSubtree(g, [](CGroupTreeModel& m, GroupNode* n) { m.SyncWithParent(n); });
    return true;
}

int CGroupTreeModel::CountSavedFilters(GroupNode* item) {
    if (!item)
        return 0;
    try {
        CDaoRecordset rs(FiltersDB());
        const QString group =
            QStringLiteral("(SELECT ID FROM GroupElem WHERE Name ='%1' AND User='%2')")
                .arg(SqlQuote(item->text), SqlQuote(User()));
        rs.Open(dbOpenSnapshot,
                QStringLiteral(
                    "SELECT FilterName,GroupElemID FROM Filters WHERE User='%1' AND GroupElemID=%2")
                    .arg(SqlQuote(User()), group));
        if (rs.IsBOF() && rs.IsEOF())
            return 0;
        rs.MoveLast();
        return static_cast<int>(rs.GetRecordCount());
    } catch (const CDaoException& e) {
        ShowDaoError(e);
        return 0;
    }
}

int CGroupTreeModel::CountSavedFiltersInSubtree(GroupNode* item) {
    m_nCount = 0;
    ForEachInSubtree(item, [](CGroupTreeModel& m, GroupNode* g) {
        const int n = m.CountSavedFilters(g);
        m.m_nCount += n;
    });
    return m_nCount;
}

int CGroupTreeModel::CountOpenFiltersInSubtree(GroupNode* item) {
    m_nCount = 0;
    ForEachInSubtree(item, [](CGroupTreeModel& m, GroupNode* g) {
        m.m_nCount += TarvoApp() ? TarvoApp()->GetOpenFilterCount(m.GetGroupId(g)) : 0;
    });
    return m_nCount;
}

GroupNode* CGroupTreeModel::Root() const {
    return m_pTop->children.empty() ? nullptr : m_pTop->children.front().get();
}

void CGroupTreeModel::SelectItem(GroupNode* item) {
    m_pSelected = item;
    emit selectionRequested(item);
}

GroupNode* CGroupTreeModel::InsertItem(const QString& text, GroupNode* parent) {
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

void CGroupTreeModel::DeleteItem(GroupNode* item) {
    const int row = RowOf(item);
    if (row < 0)
        return;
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

void CGroupTreeModel::DeleteAllItems() {
    beginResetModel();
    m_pTop->children.clear();
    m_pSelected = nullptr;
    m_storedEmpty.clear();
    endResetModel();
}

void CGroupTreeModel::SetItemText(GroupNode* item, const QString& text) {
    if (!item)
        return;
    item->text = text;
    const QModelIndex index = IndexOf(item);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
}

int CGroupTreeModel::Depth(const GroupNode* item) const {
    int steps = 0;
    for (const GroupNode* p = item ? item->parent : nullptr; p; p = p->parent)
        ++steps;
    return steps;
}

GroupNode* CGroupTreeModel::FindItem(const QString& text) const {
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

void CGroupTreeModel::Expand(GroupNode* item) {
    if (item)
        emit expandRequested(item);
}

void CGroupTreeModel::SetIcons(const QIcon& rootIcon, const QIcon& groupIcon) {
    m_rootIcon = rootIcon;
    m_groupIcon = groupIcon;
}

int CGroupTreeModel::RowOf(const GroupNode* item) const {
    if (!item)
        return -1;
    const GroupNode* owner = item->parent ? item->parent : m_pTop.get();
    for (size_t i = 0; i < owner->children.size(); ++i)
        if (owner->children[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

bool CGroupTreeModel::IsInSubtree(const GroupNode* item, const GroupNode* subtreeRoot) const {
    for (const GroupNode* p = item; p; p = p->parent)
        if (p == subtreeRoot)
            return true;
    return false;
}

QModelIndex CGroupTreeModel::IndexOf(const GroupNode* item) const {
    const int row = RowOf(item);
    if (row < 0)
        return {};
    return createIndex(row, 0, const_cast<GroupNode*>(item));
}

GroupNode* CGroupTreeModel::NodeOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<GroupNode*>(index.internalPointer());
}

QModelIndex CGroupTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    const GroupNode* owner = parent.isValid() ? NodeOf(parent) : m_pTop.get();
    if (!owner || row >= static_cast<int>(owner->children.size()))
        return {};
    return createIndex(row, 0, owner->children[row].get());
}

QModelIndex CGroupTreeModel::parent(const QModelIndex& child) const {
    const GroupNode* node = NodeOf(child);
    if (!node || !node->parent)
        return {};
    return IndexOf(node->parent);
}

int CGroupTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    const GroupNode* owner = parent.isValid() ? NodeOf(parent) : m_pTop.get();
    return owner ? static_cast<int>(owner->children.size()) : 0;
}

int CGroupTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant CGroupTreeModel::data(const QModelIndex& index, int role) const {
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

Qt::ItemFlags CGroupTreeModel::flags(const QModelIndex& index) const {
    const GroupNode* node = NodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_bLabelEditing && node->parent)
        f |= Qt::ItemIsEditable;
    return f;
}
