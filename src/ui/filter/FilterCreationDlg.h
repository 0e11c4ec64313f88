#pragma once

#include "groups/GroupItemData.h"
#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

#include <QString>

class CGroupTreeCtrl;
class ILinesContext;
class QPushButton;
class QRadioButton;
struct GroupNode;

// "Filter Creation" (dialog 171): the group a new filter is made from, and
// whether the filter is Inclusive or Exclusive.
class CFilterCreationDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_FILTER_CREATION;

    explicit CFilterCreationDlg(ILinesContext& context, QWidget* parent = nullptr);
    ~CFilterCreationDlg() override;

    // The chosen group and type, once the dialog closed with OK.
    int m_nGroupID = 0;
    QString m_strGroupName;
    GroupState m_groupState{};
    CGroupTreeCtrl* m_tree = nullptr;
    // 0 Inclusive, 1 Exclusive; -1 until the dialog is set up.
    int m_nType = -1;

    void OnOK() override;
    // The Groups dialog; with OK the tree is loaded again.
    void OnGroups();
    // The groups changed elsewhere: the tree is read again.
    void ReloadGroups();

signals:
    // The Groups dialog run from here saved changes (its groupsChanged).
    void groupsChanged();

protected:
    bool OnInitDialog() override;

private:
    void OnSelChanged(GroupNode* item);

    ILinesContext& m_context;
    QRadioButton* m_pInclusive = nullptr;
    QRadioButton* m_pExclusive = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pGroups = nullptr;
};
