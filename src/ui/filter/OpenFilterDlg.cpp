#include "filter/OpenFilterDlg.h"

#include "filter/FilterStore.h"
#include "groups/GroupTreeCtrl.h"
#include "groups/GroupsDlg.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

COpenFilterDlg::COpenFilterDlg(ILinesContext& context, QWidget* parent) : CDialog(IDD, parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Open Filter"));

    auto* treeLabel = new QLabel(QStringLiteral("Groups of &elements:"), this);
    m_tree = new CGroupTreeCtrl(context, this);
    m_tree->setObjectName(QString::number(IDC_OPEN_GROUP_TREE));
    m_tree->setMinimumSize(220, 240);
    // Long group names scroll instead of being cut.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treeLabel->setBuddy(m_tree);

    auto* listLabel = new QLabel(QStringLiteral("&Filters of the group:"), this);
    m_listFilters = new QListWidget(this);
    m_listFilters->setObjectName(QString::number(IDC_FILTER_LIST));
    m_listFilters->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listFilters->setMinimumSize(220, 240);
    listLabel->setBuddy(m_listFilters);

    m_btnOpen = new QPushButton(QStringLiteral("&Open a Filter"), this);
    m_btnOpen->setObjectName(QString::number(IDC_OPEN_FILTER));
    m_btnOpen->setDefault(true);
    m_btnDelete = new QPushButton(QStringLiteral("&Delete a Filter"), this);
    m_btnDelete->setObjectName(QString::number(IDC_DELETE_FILTER));
    m_btnDelete->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    cancel->setAutoDefault(false);
    auto* groups = new QPushButton(QStringLiteral("&Groups"), this);
    groups->setObjectName(QString::number(ID_GROUPS));
    groups->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_btnOpen);
    buttons->addWidget(m_btnDelete);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(groups);
    auto* grid = new QGridLayout(this);
    grid->addWidget(treeLabel, 0, 0);
    grid->addWidget(listLabel, 0, 1);
    grid->addWidget(m_tree, 1, 0);
    grid->addWidget(m_listFilters, 1, 1);
    grid->addLayout(buttons, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    setTabOrder(m_tree, m_listFilters);
    setTabOrder(m_listFilters, m_btnOpen);
    setTabOrder(m_btnOpen, m_btnDelete);
    setTabOrder(m_btnDelete, cancel);
    setTabOrder(cancel, groups);

    connect(m_btnOpen, &QPushButton::clicked, this, &COpenFilterDlg::OnOpen);
    connect(m_btnDelete, &QPushButton::clicked, this, &COpenFilterDlg::OnDelete);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(groups, &QPushButton::clicked, this, &COpenFilterDlg::OnGroups);
    connect(m_listFilters, &QListWidget::itemDoubleClicked, this, &COpenFilterDlg::OnOpen);
    connect(m_tree, &CGroupTreeCtrl::selectionChanged, this, &COpenFilterDlg::FillFilterList);
}

COpenFilterDlg::~COpenFilterDlg()
{
    disconnect(m_tree, nullptr, this, nullptr);
    m_tree->FreeAllItemData();
}

bool COpenFilterDlg::OnInitDialog()
{
    m_tree->Init(false);
    // The selection Init made has filled the list already; once more in case
    // it stayed on the root.
    FillFilterList();
    m_tree->setFocus(Qt::OtherFocusReason);
    return true;
}

GroupNode* COpenFilterDlg::SelectedGroup() const
{
    GroupNode* item = m_tree->GetSelectedItem();
    return item && item->parent ? item : nullptr;
}

void COpenFilterDlg::FillFilterList()
{
    m_listFilters->clear();
    if (GroupNode* group = SelectedGroup()) {
        CFilterStore store(m_context);
        QStringList names;
        if (store.ListFilters(m_tree->GetItemText(group), names)) {
            // Alphabetical, as a sorted list box has it: case does not
            // count, unless two names differ in case only.
            std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
                const int c = a.compare(b, Qt::CaseInsensitive);
                return c != 0 ? c < 0 : a < b;
            });
            m_listFilters->addItems(names);
        } else
            TarvoMessageBox(store.LastError(), QString(), MB_ICONEXCLAMATION, this);
    }
    UpdateButtons();
}

void COpenFilterDlg::UpdateButtons()
{
    const bool any = m_listFilters->count() > 0;
    m_btnOpen->setEnabled(any);
    m_btnDelete->setEnabled(any);
    if (any && !m_listFilters->currentItem())
        m_listFilters->setCurrentRow(0);
}

void COpenFilterDlg::OnOpen()
{
    GroupNode* group = SelectedGroup();
    QListWidgetItem* item = m_listFilters->currentItem();
    const unsigned char* state = group ? m_tree->GetState(group) : nullptr;
    if (!item || !state)
        return;
    std::copy(state, state + kElementSlots, m_groupState.begin());
    m_strGroupName = m_tree->GetItemText(group);
    m_strFilterName = item->text();
    m_nGroupID = m_tree->GetGroupId(group);
    accept();
}

void COpenFilterDlg::OnDelete()
{
    GroupNode* group = SelectedGroup();
    QListWidgetItem* item = m_listFilters->currentItem();
    if (!item || !group)
        return;
    m_nGroupID = m_tree->GetGroupId(group);
    m_strFilterName = item->text();
    QString question = LoadResString(IDS_DELETE_FILTER);
    question.replace(QLatin1String("%s"), m_strFilterName);
    if (TarvoMessageBox(question, QString(), MB_YESNO | MB_ICONEXCLAMATION, this) != IDYES)
        return;
    CFilterStore store(m_context);
    if (!store.DeleteFilter(m_strFilterName, m_nGroupID)) {
        // The filter is still stored, so it stays listed.
        TarvoMessageBox(store.LastError(), QString(), MB_ICONEXCLAMATION, this);
        return;
    }
    delete m_listFilters->takeItem(m_listFilters->row(item));
    UpdateButtons();
}

void COpenFilterDlg::OnGroups()
{
    CGroupsDlg groups(m_context, this);
    connect(&groups, &CGroupsDlg::groupsChanged, this, &COpenFilterDlg::groupsChanged);
    if (RunModal(groups) != IDOK)
        return;
    m_tree->FreeAllItemData();
    m_tree->DeleteAllItems();
    m_tree->Init(false);
    FillFilterList();
}

void COpenFilterDlg::ReloadGroups()
{
    m_tree->Reload();
    FillFilterList();
}
