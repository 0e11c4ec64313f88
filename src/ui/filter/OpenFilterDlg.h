#pragma once

#include "groups/GroupItemData.h"
#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

#include <QString>

class CGroupTreeCtrl;
class ILinesContext;
class QListWidget;
class QPushButton;
struct GroupNode;

// "Open Filter" (dialog 181): the user's saved filters by group, to open one
// or to delete them.
class COpenFilterDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_OPEN_FILTER;

    explicit COpenFilterDlg(ILinesContext& context, QWidget* parent = nullptr);
    ~COpenFilterDlg() override;

    // The chosen filter and its group, once the dialog closed with OK.
    QString m_strGroupName;
    int m_nGroupID = 0;
    GroupState m_groupState{};
    QString m_strFilterName;
    QPushButton* m_btnOpen = nullptr;
    QPushButton* m_btnDelete = nullptr;
    QListWidget* m_listFilters = nullptr;
    CGroupTreeCtrl* m_tree = nullptr;

    // The chosen filter is taken and the dialog closes with OK; nothing
    // happens while no filter is chosen.
    void OnOpen();
    // Deletes the chosen filter after a question.
    void OnDelete();
    // The Groups dialog; with OK the tree is loaded again.
    void OnGroups();
    // The groups changed elsewhere: the tree and the filter list are read
    // again.
    void ReloadGroups();
    // The filters of the selected group, sorted; none for the root.
    void FillFilterList();

signals:
    // The Groups dialog run from here saved changes (its groupsChanged).
    void groupsChanged();

protected:
    bool OnInitDialog() override;

private:
    void UpdateButtons();
    GroupNode* SelectedGroup() const;

    ILinesContext& m_context;
};
