#include "filter/FilterCreationDlg.h"

#include "groups/GroupTreeCtrl.h"
#include "groups/GroupsDlg.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CFilterCreationDlg::CFilterCreationDlg(ILinesContext& context, QWidget* parent)
    : CDialog(IDD, parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Filter Creation"));

    auto* treeLabel = new QLabel(QStringLiteral("&Choose a group of elements:"), this);
    m_tree = new CGroupTreeCtrl(context, this);
    m_tree->setObjectName(QString::number(IDC_CREATION_GROUP_TREE));
    m_tree->setMinimumSize(240, 220);
    // Long group names scroll instead of being cut.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treeLabel->setBuddy(m_tree);

    auto* type = new QGroupBox(QStringLiteral("Type of the filter"), this);
    m_pInclusive = new QRadioButton(QStringLiteral("&Inclusive"), type);
    m_pInclusive->setObjectName(QString::number(IDC_FILTER_INCLUSIVE));
    m_pExclusive = new QRadioButton(QStringLiteral("&Exclusive"), type);
    m_pExclusive->setObjectName(QString::number(IDC_FILTER_EXCLUSIVE));
    auto* typeLayout = new QHBoxLayout(type);
    typeLayout->addWidget(m_pInclusive);
    typeLayout->addWidget(m_pExclusive);
    typeLayout->addStretch(1);

    m_pOK = new QPushButton(QStringLiteral("OK"), this);
    m_pOK->setObjectName(QString::number(IDOK));
    m_pOK->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    m_pGroups = new QPushButton(QStringLiteral("&Groups"), this);
    m_pGroups->setObjectName(QString::number(ID_GROUPS));
    m_pGroups->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(treeLabel);
    left->addWidget(m_tree, 1);
    left->addWidget(type);
    auto* buttons = new QVBoxLayout;
    buttons->addSpacing(treeLabel->sizeHint().height());
    buttons->addWidget(m_pOK);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_pGroups);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(left, 1);
    outer->addLayout(buttons);

    setTabOrder(m_tree, m_pInclusive);
    setTabOrder(m_pInclusive, m_pExclusive);
    setTabOrder(m_pExclusive, m_pOK);
    setTabOrder(m_pOK, cancel);
    setTabOrder(cancel, m_pGroups);

    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pGroups, &QPushButton::clicked, this, &CFilterCreationDlg::OnGroups);
    connect(m_tree, &CGroupTreeCtrl::selectionChanged, this, &CFilterCreationDlg::OnSelChanged);
}

CFilterCreationDlg::~CFilterCreationDlg()
{
    disconnect(m_tree, nullptr, this, nullptr);
    m_tree->FreeAllItemData();
}

bool CFilterCreationDlg::OnInitDialog()
{
    m_tree->Init(false);
    OnSelChanged(m_tree->GetSelectedItem());
    m_nType = 0;
    m_pInclusive->setChecked(true);
    m_tree->setFocus(Qt::OtherFocusReason);
    return true;
}

void CFilterCreationDlg::OnSelChanged(GroupNode* item)
{
    // The root stands for all elements and is no group a filter can be made from.
    m_pOK->setEnabled(item && item->parent);
}

void CFilterCreationDlg::OnOK()
{
    GroupNode* item = m_tree->GetSelectedItem();
    const unsigned char* state = item && item->parent ? m_tree->GetState(item) : nullptr;
    if (!state)
        return;
    std::copy(state, state + kElementSlots, m_groupState.begin());
    m_strGroupName = m_tree->GetItemText(item);
    m_nGroupID = m_tree->GetGroupId(item);
    m_nType = m_pExclusive->isChecked() ? 1 : 0;
    if (m_nGroupID != 0)
        accept();
}

void CFilterCreationDlg::OnGroups()
{
    CGroupsDlg groups(m_context, this);
    connect(&groups, &CGroupsDlg::groupsChanged, this, &CFilterCreationDlg::groupsChanged);
    if (RunModal(groups) != IDOK)
        return;
    m_tree->FreeAllItemData();
    m_tree->DeleteAllItems();
    m_tree->Init(false);
    OnSelChanged(m_tree->GetSelectedItem());
}

void CFilterCreationDlg::ReloadGroups()
{
    m_tree->Reload();
    OnSelChanged(m_tree->GetSelectedItem());
}
