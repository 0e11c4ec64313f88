// A filter's row of table Filters, and the filter following its group.
#include "filter/TarvoDoc.h"

#include "Dao.h"
#include "data/ContextBusy.h"
#include "data/LinesContext.h"
#include "data/Schema.h"
#include "filter/FilterStore.h"
#include "groups/GroupRules.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QSet>

namespace {

// "Z=%i OR " for every member slot, without the last " OR ".
QString MemberCondition(const ElementSlotTable& elements, const unsigned char* states)
{
    // Members with the atomic numbers 26 and 28 give "Z=26 OR Z=28". Without members the text
    // stays empty, which callers must check before using it as a condition.
    QString condition;
    for (int i = 0; i < kElementSlots; ++i)
        if (states[i] == Member)
            condition += QStringLiteral("Z=%1 OR ").arg(elements[i].z);
    condition.chop(4);
    return condition;
}

} // namespace

bool CTarvoDoc::StoreFilter(QString& name)
{
    // Input that the views reject ends the save before anything is written.
    if (!UpdateFromViews())
        return false;
    // A stored filter keeps the name in its title and hands it back through the reference; for a
    // new one the caller has already put the chosen name there.
    if (!m_bNewFilter)
        name = FilterNameFromTitle();

    QByteArray contents;
    SerializeToBytes(contents, true);
    CFilterStore store(m_context);
    CFilterStore::WriteResult result;
    // The store works on a copy, so m_nRevision keeps the number last read unless the row is
    // really written.
    int revision = m_nRevision;
    {
        // The block ends the wait cursor before a message box can appear.
        CContextWaitCursor wait(m_context);
        result = store.WriteFilter(name, m_nGroupID, contents, m_bNewFilter, revision);
    }
    switch (result) {
    case CFilterStore::WriteResult::Written:
        break;
    case CFilterStore::WriteResult::NameTaken:
        AfxMessageBox(IDS_FILTER_NAME_EXISTS, MB_ICONEXCLAMATION);
        return false;
    case CFilterStore::WriteResult::NameInvalid:
        AfxMessageBox(FormatResString(IDS_FILTER_NAME_INVALID, QString::number(Schema::kFilterNameLength)),
                      MB_ICONEXCLAMATION);
        return false;
    case CFilterStore::WriteResult::GroupGone:
        AfxMessageBox(FormatResString(IDS_FILTER_GROUP_GONE, name, m_strGroupName), MB_ICONEXCLAMATION);
        return false;
    case CFilterStore::WriteResult::ChangedElsewhere:
        // The window reloads the filter once the save has ended.
        m_bReloadWanted =
            AfxMessageBox(FormatResString(IDS_FILTER_CHANGED_ELSEWHERE, name), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
        return false;
    case CFilterStore::WriteResult::Failed:
        AfxMessageBox(store.LastError(), MB_ICONEXCLAMATION);
        return false;
    }
    // From here on the document stands for a stored row: the next save asks for no name and passes
    // this revision along.
    m_nRevision = revision;
    m_bNewFilter = false;
    return true;
}

bool CTarvoDoc::LoadFilter(const QString& name, int groupID)
{
    CFilterStore store(m_context);
    QByteArray contents;
    int revision = 0;
    bool read;
    {
        CContextWaitCursor wait(m_context);
        read = store.ReadFilter(name, groupID, contents, revision);
    }
    if (!read) {
        AfxMessageBox(store.LastError(), MB_ICONEXCLAMATION);
        return false;
    }
    // The revision is taken over only after the bytes have been read in full; with a damaged form,
    // the document and its revision both stay as they were.
    if (SerializeToBytes(contents, false) < 0)
        return false;
    m_nRevision = revision;
    return true;
}

bool CTarvoDoc::ReloadFilter()
{
    // A new filter has no stored row to read. Any other is found by the name in its title and its
    // group.
    if (m_bNewFilter || !LoadFilter(FilterNameFromTitle(), m_nGroupID))
        return false;
    // Runs before the views are refreshed, so that they show the group's present members.
    // EnableLocalView follows because the stored form may have changed m_bInclusive.
    SyncWithGroup();
    EnableLocalView();
    if (IElementListView* list = ElementList())
        list->FillElementList();
    if (ICriteriaView* form = CriteriaForm()) {
        form->ShowCriteria(m_criteria);
        form->ApplyTableChoiceToControls();
        form->ApplyExtensionToControls();
    }
    if (ILocalLimitsView* local = LocalLimits())
        local->RefreshLimits();
    // The result on show was found with the criteria before.
    EnableResultTable(false);
    // The graph stays inactive until the next ApplyFilter, which switches it on again through
    // ClearResultViews.
    if (IGraphView* graph = Graph())
        graph->SetGraphActive(false);
    // The views now show the stored state. This also clears the mark that a save refused for a
    // change elsewhere has just set.
    SetModifiedFlag(false);
    return true;
}

void CTarvoDoc::SyncWithGroup()
{
    // Works in two stages: the group and its members are read into these locals, and only then is
    // the element list changed. A database error in between therefore leaves the elements alone,
    // though the title may already carry the group's new name.
    QString groupName;
    GroupState states{};
    QStringList symbols;
    QStringList names;
    try {
        CContextWaitCursor wait(m_context);
        CDaoRecordset group(m_pFiltersDB);
        group.Open(dbOpenDynaset, QStringLiteral("SELECT Name, State FROM GroupElem WHERE ID=%1 AND User='%2'")
                                      .arg(QString::number(m_nGroupID), SqlQuote(m_context.UserName())));
        // Both ends at once mean an empty set: this user has no group with that ID. The filter
        // keeps its elements, and -1 marks that none is current.
        if (group.IsBOF() && group.IsEOF()) {
            m_nCurElement = -1;
            return;
        }
        groupName = group.GetFieldValue(QStringLiteral("Name")).toString();
        GroupRules::TextToState(group.GetFieldValue(QStringLiteral("State")).toString(), states.data());
        group.Close();

        // SetFilterTitle also stores the new name in m_strGroupName, so the next call finds no
        // difference.
        if (groupName != m_strGroupName) {
            // Only the bracket names the group: a filter name that happens to
            // hold the group's name stays as it is.
            QString name = FilterNameFromTitle();
            SetFilterTitle(name, groupName);
        }

        const QString condition = MemberCondition(m_context.Elements(), states.data());
        if (condition.isEmpty()) {
            // A group never stays stored without members; should one be
            // met, the filter keeps its elements rather than losing them all.
            m_nCurElement = 0;
            return;
        }
        CDaoRecordset rs(m_pLinesDB);
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT Symbol, Name FROM Elements WHERE %1").arg(condition));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            symbols.append(rs.GetFieldValue(QStringLiteral("Symbol")).toString());
            names.append(rs.GetFieldValue(QStringLiteral("Name")).toString());
        }
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        m_nCurElement = 0;
        return;
    }

    // Only the differences are applied, so an element that stays keeps its tick and its local
    // limits. With Fe and Cu in the filter and Fe and Ni in the group, Cu goes, Ni is added and Fe
    // is untouched.
    const QSet<QString> members(symbols.cbegin(), symbols.cend());
    // Runs backwards because a removal shifts the later entries down; going forwards would skip
    // the one after it.
    for (int i = m_aFilterElements.GetSize() - 1; i >= 0; --i)
        if (!members.contains(m_aFilterElements.GetAt(i)->m_strSymbol))
            m_aFilterElements.RemoveAt(i);
    // The atomic number of an added element is that of its slot in the
    // element table, found by symbol.
    const ElementSlotTable& table = m_context.Elements();
    for (int j = 0; j < symbols.size(); ++j) {
        if (FindElement(symbols[j]) >= 0)
            continue;
        // Stays 0 if no slot has the symbol.
        int z = 0;
        for (const ElementInfo& e : table)
            if (e.symbol == symbols[j]) {
                z = e.z;
                break;
            }
        AddElement(symbols[j], names[j], z);
    }
    // Removals may have shifted the positions, so the selection returns to the first element.
    m_nCurElement = 0;
}

bool CTarvoDoc::LoadElementsFromGroup(const GroupState& states)
{
    // The states come from the creation dialog's choice, so the group is not read from the
    // database here.
    const QString condition = MemberCondition(m_context.Elements(), states.data());
    if (condition.isEmpty()) {
        AfxMessageBox(IDS_GROUP_EMPTY_NO_FILTER, MB_ICONEXCLAMATION);
        return false;
    }
    try {
        CContextWaitCursor wait(m_context);
        CDaoRecordset rs(m_pLinesDB);
        // Filter and sort must be set before Open, which builds them into the statement; the
        // condition goes in without the word WHERE.
        rs.m_strFilter = condition;
        rs.m_strSort = QStringLiteral("Symbol");
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT Symbol, Name, Z FROM Elements"));
        for (; !rs.IsEOF(); rs.MoveNext())
            AddElement(rs.GetFieldValue(QStringLiteral("Symbol")).toString(),
                       rs.GetFieldValue(QStringLiteral("Name")).toString(),
                       rs.GetFieldValue(QStringLiteral("Z")).toInt());
    } catch (const CDaoException& e) {
        // Elements added before the error stay in the list; the false result makes OnNewDocument
        // fail.
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
