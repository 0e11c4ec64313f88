/*
 * Offers a choice between all elements and one element group. Entry 0 stands for all elements and
 * entry i + 1 for m_groups[i], an offset the lookups rely on. Opening the popup first reloads the
 * groups and picks the former choice again by name.
 */
#include "identify/GroupChoiceCombo.h"

#include "data/LinesContext.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

CGroupChoiceCombo::CGroupChoiceCombo(ILinesContext& context, QWidget* parent) : QComboBox(parent), m_context(context)
{
    addItem(LoadResString(IDS_ALL_ELEMENTS));
}

void CGroupChoiceCombo::Reload()
{
    // Read before m_groups is cleared, since the name is looked up there.
    const QString chosen = ChosenGroup();
    m_groups.clear();
    // Without a filters database (outside the system) there are no groups.
    if (m_context.FiltersDatabase())
        CGroupChoices::Load(m_context, m_groups, nullptr);
    const QSignalBlocker quiet(this);
    clear();
    addItem(LoadResString(IDS_ALL_ELEMENTS));
    // A group at depth 2 gets 8 leading spaces, so ChosenGroup takes the name from m_groups, not
    // from the item text.
    for (const GroupChoice& g : m_groups)
        addItem(QString(g.depth * 4, QLatin1Char(' ')) + g.name);
    ChooseGroup(chosen);
}

QString CGroupChoiceCombo::ChosenGroup() const
{
    const int i = currentIndex() - 1;
    return i >= 0 && i < int(m_groups.size()) ? m_groups[size_t(i)].name : QString();
}

void CGroupChoiceCombo::ChooseGroup(const QString& name)
{
    // An empty or vanished name falls back to entry 0; of groups with the same name the last one
    // wins.
    int index = 0;
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (!name.isEmpty() && m_groups[i].name == name)
            index = int(i) + 1;
    setCurrentIndex(index);
}

std::vector<int> CGroupChoiceCombo::ChosenMembers() const
{
    const int i = currentIndex() - 1;
    return i >= 0 && i < int(m_groups.size()) ? m_groups[size_t(i)].members : std::vector<int>();
}

QString CGroupChoiceCombo::ChoiceText() const
{
    const QString group = ChosenGroup();
    return group.isEmpty() ? LoadResString(IDS_ALL_ELEMENTS) : group;
}

void CGroupChoiceCombo::showPopup()
{
    Reload();
    QComboBox::showPopup();
}
