/*
 * Asks for a name and hands it to the caller's saving function before closing. OnOK passes the
 * trimmed name to m_save: an empty answer closes the dialog with the name in m_strName, while a
 * refusal text is shown and the dialog stays open for another try.
 */
#include "identify/IdentificationSavingDlg.h"

#include "identify/IdentifyStore.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CIdentificationSavingDlg::CIdentificationSavingDlg(const QString& proposed, Saver save, QWidget* parent)
    : CDialog(IDD, parent), m_save(std::move(save))
{
    setWindowTitle(QStringLiteral("Save the Identification"));
    auto* label = new QLabel(QStringLiteral("&Name of the identification:"), this);
    m_pName = new QLineEdit(proposed.left(CIdentifyStore::kMaxName), this);
    m_pName->setObjectName(QString::number(IDC_IDENTIFICATION_NAME));
    m_pName->setMaxLength(CIdentifyStore::kMaxName);
    m_pName->setMinimumWidth(300);
    label->setBuddy(m_pName);
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QString::number(IDC_IDENTIFICATION_MESSAGE));
    m_pMessage->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_pMessage->setWordWrap(true);
    QDialogButtonBox* buttons = MakeButtons(QStringLiteral("&Save"), QStringLiteral("Cancel"));
    m_pSave = Control<QPushButton>(IDOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_pName);
    layout->addWidget(m_pMessage);
    layout->addWidget(buttons);
    const auto sync = [this] { m_pSave->setEnabled(!m_pName->text().trimmed().isEmpty()); };
    connect(m_pName, &QLineEdit::textChanged, this, sync);
    // Setting the text in the field's constructor came before the connection, so the button's
    // first state is set by hand.
    sync();
    m_pName->selectAll();
}

void CIdentificationSavingDlg::OnOK()
{
    const QString name = m_pName->text().trimmed();
    if (name.isEmpty())
        return;
    // Without a saving function nothing can refuse, and the name is accepted as typed.
    const QString refusal = m_save ? m_save(name) : QString();
    if (!refusal.isEmpty()) {
        m_pMessage->setText(refusal);
        m_pName->setFocus();
        m_pName->selectAll();
        return;
    }
    // Set on success alone, so after a cancel m_strName is still empty.
    m_strName = name;
    accept();
}
