#include "groups/GroupsDlg.h"

#include "data/ContextBusy.h"
#include "data/LinesContext.h"
#include "groups/GroupRules.h"
#include "groups/GroupTreeCtrl.h"
#include "groups/PeriodicTableCtrl.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "properties/ElementProperties.h"
#include "resources/ResourceIds.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// Dialog units of the template in pixels, at the template font's base units.
QRect Dlu(int x, int y, int w, int h)
{
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

constexpr int kClientWidth = 785;
constexpr int kClientHeight = 368;
// Where the periodic table goes (pixels): left 200, top 4, right 775, bottom 329.
const QRect kTableRect(QPoint(200, 4), QPoint(774, 328));

// Icon 136: the dialog's small icon, an atom.
QIcon DialogIcon()
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal c = size / 2.0;
        p.setPen(QPen(QColor(40, 70, 170), size / 16.0));
        p.setBrush(Qt::NoBrush);
        for (int angle : {0, 60, 120}) {
            p.save();
            p.translate(c, c);
            p.rotate(angle);
            p.drawEllipse(QRectF(-c + 0.5, -c / 3.2, 2 * c - 1, 2 * c / 3.2));
            p.restore();
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 40, 40));
        p.drawEllipse(QPointF(c, c), size / 8.0, size / 8.0);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPushButton* MakeButton(QWidget* parent, int id, const QString& caption, const QRect& rect)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::number(id));
    button->setGeometry(rect);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CGroupsDlg::CGroupsDlg(ILinesContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Groups of Elements"));
    setFixedSize(kClientWidth, kClientHeight);

    auto* groupsLabel = new QLabel(QStringLiteral("Groups"), this);
    groupsLabel->setObjectName(QString::number(IDC_STATIC));
    groupsLabel->setGeometry(Dlu(7, 0, 118, 9));

    m_pTree = new CGroupTreeCtrl(m_context, this);
    m_pTree->setObjectName(QString::number(IDC_TREE));
    m_pTree->setGeometry(Dlu(7, 10, 118, 136));
    m_pTree->SetLabelEditing(true);
    groupsLabel->setBuddy(m_pTree);

    auto* elementsLabel = new QLabel(QStringLiteral("Current Group Elements"), this);
    elementsLabel->setObjectName(QString::number(IDC_STATIC));
    elementsLabel->setGeometry(Dlu(7, 153, 118, 9));

    m_pElements = new QPlainTextEdit(this);
    m_pElements->setObjectName(QString::number(IDC_ELEMENTS));
    m_pElements->setGeometry(Dlu(7, 162, 118, 38));
    m_pElements->setReadOnly(true);
    m_pElements->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    elementsLabel->setBuddy(m_pElements);

    m_pNewGroup = MakeButton(this, IDC_NEWGROUP, QStringLiteral("&New Group"), Dlu(7, 206, 70, 14));
    m_pRename = MakeButton(this, IDC_RENAME, QStringLiteral("&Rename group"), Dlu(85, 206, 90, 14));
    m_pDelete = MakeButton(this, IDC_DELETE, QStringLiteral("&Delete the Group"), Dlu(184, 206, 90, 14));
    m_pOK = MakeButton(this, IDOK, QStringLiteral("OK"), Dlu(331, 206, 55, 14));
    m_pCancel = MakeButton(this, IDCANCEL, QStringLiteral("Cancel"), Dlu(392, 206, 55, 14));
    m_pApply = MakeButton(this, IDC_APPLY, QStringLiteral("Apply"), Dlu(453, 206, 55, 14));
    m_pOK->setDefault(true);
    m_pRename->setEnabled(false);
    m_pDelete->setEnabled(false);
    m_pApply->setEnabled(false);

    setTabOrder(m_pTree, m_pElements);
    setTabOrder(m_pElements, m_pNewGroup);
    setTabOrder(m_pNewGroup, m_pRename);
    setTabOrder(m_pRename, m_pDelete);
    setTabOrder(m_pDelete, m_pOK);
    setTabOrder(m_pOK, m_pCancel);
    setTabOrder(m_pCancel, m_pApply);

    connect(m_pNewGroup, &QPushButton::clicked, this, &CGroupsDlg::OnNewGroup);
    connect(m_pRename, &QPushButton::clicked, this, &CGroupsDlg::OnRename);
    connect(m_pDelete, &QPushButton::clicked, this, &CGroupsDlg::OnDelete);
    connect(m_pOK, &QPushButton::clicked, this, &CGroupsDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &CGroupsDlg::OnCancel);
    connect(m_pApply, &QPushButton::clicked, this, &CGroupsDlg::OnApply);
    connect(m_pTree, &CGroupTreeCtrl::selectionChanged, this, &CGroupsDlg::OnSelChanged);
    connect(m_pTree, &CGroupTreeCtrl::keyDown, this, &CGroupsDlg::OnTreeKeyDown);
    connect(m_pTree, &CGroupTreeCtrl::endLabelEdit, this, &CGroupsDlg::OnEndLabelEdit);

    // Menu 209, its first submenu: the pages of the element property sheet.
    m_pElementMenu = new QMenu(this);
    m_pElementMenu->setObjectName(QString::number(IDR_ELEMENTMENU));
    const char* captions[] = {"General Properties", "Physical Properties", "Atomic properties",
                              "History of the Element", "Literature"};
    for (unsigned command = ID_GENERAL_PROPERTIES; command <= ID_LITERATURE; ++command) {
        QAction* action = m_pElementMenu->addAction(QString::fromLatin1(captions[command - ID_GENERAL_PROPERTIES]));
        action->setObjectName(QString::number(command));
        connect(action, &QAction::triggered, this, [this, command] { OnElementProperties(command); });
    }
    // Before the first show: changing the window flags of a shown window hides it.
    InstallDialogHelp(*this, IDD);
}

CGroupsDlg::~CGroupsDlg()
{
    // The children outlive this part of the dialog: nothing they report may
    // reach it any more.
    disconnect(m_pTree, nullptr, this, nullptr);
    if (m_pTable) {
        disconnect(m_pTable, nullptr, this, nullptr);
        m_pTable->SetStates(nullptr);
    }
}

QPushButton* CGroupsDlg::Button(int id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

void CGroupsDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

bool CGroupsDlg::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    m_bInitialized = true;
    m_bModified = false;

    m_pTable = new CPeriodicTableCtrl(m_context.Elements(), this);
    m_pTable->setObjectName(QString::number(IDC_PERIODIC_TABLE_INITIAL));
    m_pTable->setGeometry(kTableRect);
    m_pTable->show();
    connect(m_pTable, &CPeriodicTableCtrl::clicked, this, [this](const QVector<short>& elementSlots, bool* refused) {
        const bool taken = OnElementClicks(elementSlots);
        if (refused)
            *refused = !taken;
    });
    connect(m_pTable, &CPeriodicTableCtrl::elementMenu, this, &CGroupsDlg::OnElementMenu);

    setWindowIcon(DialogIcon());

    {
        CContextBusy busy(m_context);
        m_pTree->Init(true);
        FillElementsText();
    }

    m_pTable->setObjectName(QString::number(IDC_TABLE));
    m_pTable->setWhatsThis(HelpPopupText(HID_BASE_CONTROL + IDC_TABLE));
    return true;
}

void CGroupsDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        m_strElements = m_pElements->toPlainText();
    else if (m_pElements->toPlainText() != m_strElements)
        m_pElements->setPlainText(m_strElements);
}

void CGroupsDlg::FillElementsText()
{
    GroupNode* item = m_pTree->GetSelectedItem();
    const unsigned char* state = m_pTree->GetState(item);
    QStringList names;
    if (state) {
        const ElementSlotTable& elements = m_context.Elements();
        std::vector<QByteArray> sorted;
        for (int i = 0; i < kElementSlots; ++i)
            if (state[i] == Member)
                sorted.push_back(elements[i].name.toUtf8());
        // Ascending byte order; equal names keep their slot order.
        std::stable_sort(sorted.begin(), sorted.end());
        for (const QByteArray& name : sorted)
            names.append(QString::fromUtf8(name));
    }
    m_strElements = names.join(QStringLiteral(", "));
    DoDataExchange(false);
}

void CGroupsDlg::OnSelChanged(GroupNode* item)
{
    const bool isGroup = item && item->parent;
    m_pDelete->setEnabled(isGroup);
    m_pRename->setEnabled(isGroup);
    if (m_pTable) {
        m_pTable->SetReadOnly(!isGroup);
        m_pTable->SetStates(m_pTree->GetState(item));
    }
    FillElementsText();
}

void CGroupsDlg::OnTreeKeyDown(int key)
{
    GroupNode* item = m_pTree->GetSelectedItem();
    const bool isGroup = item && item->parent;
    switch (key) {
    case Qt::Key_Insert:
        OnNewGroup();
        break;
    case Qt::Key_F2:
        if (isGroup)
            OnRename();
        break;
    case Qt::Key_Delete:
        if (isGroup)
            OnDelete();
        break;
    default:
        break;
    }
}

void CGroupsDlg::SetChangedByEdit()
{
    m_bModified = true;
    m_pCancel->setEnabled(false);
    m_pApply->setEnabled(true);
}

void CGroupsDlg::OnNewGroup()
{
    SetChangedByEdit();
    m_pTree->Model().NewGroup();
    FillElementsText();
    DoDataExchange(true);
}

void CGroupsDlg::OnRename()
{
    GroupNode* item = m_pTree->GetSelectedItem();
    if (item && item->parent)
        m_pTree->EditLabel(item);
}

void CGroupsDlg::OnEndLabelEdit(GroupNode* item, const QString& text)
{
    if (!item || !item->parent)
        return;
    // The name the group has already, accepted as it is (Enter, Escape, Tab
    // or a click elsewhere on an untouched editor, the proposed default name
    // of a new group): nothing changes, and it is no other group's name.
    if (text == item->text)
        return;
    if (!m_pTree->Model().CheckName(text, true))
        return;
    if (GroupRules::HasForbiddenChar(text)) {
        AfxMessageBox(
            LoadResString(IDS_GROUP_NAME_FORBIDDEN).replace(QLatin1String("%s"), GroupRules::ForbiddenNameCharsText()),
            MB_ICONINFORMATION);
        return;
    }
    // The editor takes no more; a longer text never reaches the store.
    if (text.size() > GroupRules::kMaxNameLength)
        return;
    m_pTree->Model().SetItemText(item, text);
    SetChangedByEdit();
}

void CGroupsDlg::DeleteSelected(GroupNode* item)
{
    SetChangedByEdit();
    GroupNode* parent = item->parent;
    if (m_pTree->Model().DeleteGroup(item))
        m_pTree->SelectItem(parent);
}

void CGroupsDlg::OnDelete()
{
    GroupNode* item = m_pTree->GetSelectedItem();
    if (!item || !item->parent)
        return;
    CGroupTreeModel& model = m_pTree->Model();
    if (model.CountOpenFiltersInSubtree(item) != 0) {
        AfxMessageBox(IDS_GROUP_FILTERS_OPEN, MB_ICONEXCLAMATION);
        return;
    }
    if (model.CountSavedFiltersInSubtree(item) != 0) {
        if (AfxMessageBox(IDS_GROUP_HAS_FILTERS, MB_YESNO | MB_ICONQUESTION) == IDYES)
            DeleteSelected(item);
        return;
    }
    if (AfxMessageBox(IDS_ARE_YOU_SURE, MB_YESNO | MB_ICONQUESTION) == IDYES)
        DeleteSelected(item);
}

bool CGroupsDlg::OnElementClicks(const QVector<short>& elementSlots)
{
    if (!m_pTree->Model().ApplyElementClicks(elementSlots))
        return false;
    m_bModified = true;
    m_pApply->setEnabled(true);
    FillElementsText();
    return true;
}

void CGroupsDlg::OnElementMenu(int slot, QPoint globalPos)
{
    if (slot < 0 || slot >= kElementSlots || !m_pTable)
        return;
    const unsigned char* states = m_pTable->States();
    if (!states || states[slot] == Unavailable)
        return;
    m_nMenuElement = slot;
    m_pElementMenu->popup(globalPos);
}

void CGroupsDlg::OnElementProperties(unsigned command)
{
    if (m_nMenuElement < 0 || m_nMenuElement >= kElementSlots)
        return;
    if (command < ID_GENERAL_PROPERTIES || command > ID_LITERATURE)
        return;
    const ElementInfo& element = m_context.Elements()[m_nMenuElement];
    ShowElementProperties(this, static_cast<int>(command - ID_GENERAL_PROPERTIES), element.z, element.name,
                          m_context.LinesDatabase());
}

void CGroupsDlg::OnApply()
{
    CGroupTreeModel& model = m_pTree->Model();
    model.m_bCancelMode = false;
    // An aborted or failed save keeps the dialog modified, so that nothing
    // is reported as saved that was not.
    if (!model.SaveAll())
        return;
    m_bModified = false;
    m_pApply->setEnabled(false);
    emit groupsChanged();
}

void CGroupsDlg::OnOK()
{
    if (m_pTree->IsEditingLabel()) {
        m_pTree->EndEditLabelNow(false);
        return;
    }
    if (m_bModified) {
        OnApply();
        if (m_bModified)
            return;
    }
    done(IDOK);
}

void CGroupsDlg::OnCancel()
{
    if (m_pTree->IsEditingLabel()) {
        m_pTree->EndEditLabelNow(false);
        return;
    }
    if (m_bModified) {
        const int answer = AfxMessageBox(IDS_SAVE_GROUPS, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            OnOK();
            return;
        }
    }
    CGroupTreeModel& model = m_pTree->Model();
    model.m_bCancelMode = true;
    model.SaveAll();
    done(IDCANCEL);
}

void CGroupsDlg::done(int result)
{
    if (!m_bClosed) {
        m_bClosed = true;
        if (m_pTable)
            m_pTable->SetStates(nullptr);
        m_pTree->FreeAllItemData();
    }
    QDialog::done(result);
}
