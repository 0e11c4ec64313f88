#pragma once

#include "identify/GroupChoices.h"

#include <QComboBox>
#include <vector>

class ILinesContext;

// The elements to consider: "All elements", or one group of the user's tree
// (each group below its parent, indented). The groups are read again every
// time the list opens, so that it follows changes made meanwhile; the chosen
// group is kept by name.
class CGroupChoiceCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CGroupChoiceCombo(ILinesContext& context, QWidget* parent = nullptr);

    // Reads the user's groups; the choice stays on the group of that name
    // when there still is one, else on "All elements".
    void Reload();
    // The chosen group's name; empty for all elements.
    QString ChosenGroup() const;
    void ChooseGroup(const QString& name);
    // The chosen group's element slots; empty for all elements.
    std::vector<int> ChosenMembers() const;
    // "All elements" or the group's name.
    QString ChoiceText() const;

    void showPopup() override;

private:
    ILinesContext& m_context;
    std::vector<GroupChoice> m_groups;
};
