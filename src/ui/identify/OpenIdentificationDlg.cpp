/*
 * Lists the user's stored identifications and lets one be chosen or deleted. Fill reads the
 * entries from a CIdentifyStore into the list, when the dialog starts and again after a deletion,
 * and SyncButtons keeps Open and Delete in step with the current row. OnOK only leaves the chosen
 * name in m_strName for the caller and loads nothing itself. OnDelete works on the store at once,
 * so closing the dialog does not undo it.
 */
#include "identify/OpenIdentificationDlg.h"

#include "platform/MessageBox.h"
#include "platform/ResourceString.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

COpenIdentificationDlg::COpenIdentificationDlg(ILinesContext& context, QWidget* parent)
    : CDialog(IDD, parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Saved Identifications"));
    auto* label = new QLabel(QStringLiteral("&Identifications:"), this);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QString::number(IDC_IDENTIFICATION_LIST));
    m_pList->setMinimumSize(360, 220);
    label->setBuddy(m_pList);
    m_pMessage = new QLabel(this);
    m_pMessage->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    m_pOpen = buttons->addButton(QStringLiteral("&Open"), QDialogButtonBox::AcceptRole);
    m_pOpen->setObjectName(QString::number(IDC_OPEN_IDENTIFICATION));
    m_pOpen->setDefault(true);
    m_pDelete = buttons->addButton(QStringLiteral("&Delete"), QDialogButtonBox::ActionRole);
    m_pDelete->setObjectName(QString::number(IDC_DELETE_IDENTIFICATION));
    // Push buttons in a QDialog are auto-default, so without this Enter would delete while Delete
    // has the focus.
    m_pDelete->setAutoDefault(false);
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QString::number(IDCANCEL));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pMessage);
    layout->addWidget(buttons);
    connect(m_pOpen, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pDelete, &QPushButton::clicked, this, &COpenIdentificationDlg::OnDelete);
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    connect(m_pList, &QListWidget::currentRowChanged, this, &COpenIdentificationDlg::SyncButtons);
}

bool COpenIdentificationDlg::OnInitDialog()
{
    Fill();
    m_pList->setFocus(Qt::OtherFocusReason);
    return true;
}

void COpenIdentificationDlg::Fill()
{
    m_pList->clear();
    CIdentifyStore store(m_context);
    if (!store.List(m_entries))
        m_pMessage->setText(store.LastError());
    else if (m_entries.empty())
        m_pMessage->setText(QStringLiteral("You have saved no identification yet."));
    else
        m_pMessage->clear();
    for (const CIdentifyStore::Entry& e : m_entries) {
        const QDateTime saved = QDateTime::fromString(e.saved, Qt::ISODate);
        // The time is shown only when the stored text parses as an ISO date; otherwise the name
        // stands alone and can still be chosen.
        auto* item = new QListWidgetItem(
            saved.isValid()
                ? QStringLiteral("%1    (%2)").arg(e.name, saved.toString(QStringLiteral("yyyy-MM-dd hh:mm")))
                : e.name,
            m_pList);
        // The plain name goes with the item because the shown text may also carry the time; OnOK
        // and OnDelete read it from here.
        item->setData(Qt::UserRole, e.name);
    }
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
    // An empty list gets no current row, so the row signal cannot be relied on to disable the
    // buttons.
    SyncButtons();
}

void COpenIdentificationDlg::SyncButtons()
{
    const bool chosen = m_pList->currentItem() != nullptr;
    m_pOpen->setEnabled(chosen);
    m_pDelete->setEnabled(chosen);
}

// Without a current row the dialog stays open and m_strName keeps its value.
void COpenIdentificationDlg::OnOK()
{
    if (QListWidgetItem* item = m_pList->currentItem()) {
        m_strName = item->data(Qt::UserRole).toString();
        accept();
    }
}

void COpenIdentificationDlg::OnDelete()
{
    QListWidgetItem* item = m_pList->currentItem();
    if (!item)
        return;
    const QString name = item->data(Qt::UserRole).toString();
    // Any answer but Yes leaves the store untouched.
    if (TarvoMessageBox(FormatResString(IDS_DELETE_IDENTIFICATION, name), QString(), MB_YESNO | MB_ICONEXCLAMATION,
                        this) != IDYES)
        return;
    CIdentifyStore store(m_context);
    if (!store.Delete(name))
        m_pMessage->setText(store.LastError());
    Fill();
}
