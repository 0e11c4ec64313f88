#include "platform/Dialog.h"

#include "platform/Help.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>

CDialog::CDialog(unsigned resourceId, QWidget* parent) : QDialog(parent), m_nResourceId(resourceId)
{
    setObjectName(QString::number(resourceId));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

void CDialog::EnsureInitialized()
{
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    InstallDialogHelp(*this, m_nResourceId);
    OnInitDialog();
    // Texts filled in now may need more room than the dialog was given.
    if (QLayout* l = layout()) {
        l->activate();
        resize(size().expandedTo(sizeHint()));
    }
}

bool CDialog::OnInitDialog() { return true; }

void CDialog::showEvent(QShowEvent* event)
{
    EnsureInitialized();
    QDialog::showEvent(event);
}

QWidget* CDialog::GetDlgItem(int id) const { return findChild<QWidget*>(QString::number(id)); }

void CDialog::OnOK() { accept(); }

void CDialog::OnCancel() { QDialog::reject(); }

void CDialog::reject() { OnCancel(); }

QDialogButtonBox* CDialog::MakeButtons(const QString& okText, const QString& cancelText)
{
    auto* box = new QDialogButtonBox(Qt::Horizontal, this);
    QPushButton* ok = box->addButton(okText, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    if (!cancelText.isEmpty()) {
        QPushButton* cancel = box->addButton(cancelText, QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("2"));
        connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    return box;
}
