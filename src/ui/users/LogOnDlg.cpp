#include "users/LogOnDlg.h"

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

CLogOnDlg::CLogOnDlg(LogOnAttempt attempt, QWidget* parent) : CDialog(IDD, parent), m_attempt(std::move(attempt))
{
    setWindowTitle(QStringLiteral("Log on to Tarvolin"));
    m_strUserName = TarvoSettings::GetProfileString(QStringLiteral("LastUser"), QStringLiteral("Admin"));

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(ResourceIcon(IDI_LOGON).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);

    m_pUserName = new QLineEdit(this);
    m_pUserName->setObjectName(QString::number(IDC_USER_NAME));
    m_pUserName->setMaxLength(kMaxChars);
    m_pPassword = new QLineEdit(this);
    m_pPassword->setObjectName(QString::number(IDC_PASSWORD));
    m_pPassword->setMaxLength(kMaxChars);
    m_pPassword->setEchoMode(QLineEdit::Password);
    auto* userLabel = new QLabel(QStringLiteral("&User Name"), this);
    userLabel->setBuddy(m_pUserName);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password"), this);
    passwordLabel->setBuddy(m_pPassword);

    auto* grid = new QGridLayout;
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(m_pUserName, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_pPassword, 1, 1);
    grid->setColumnMinimumWidth(1, 160);
    top->addLayout(grid, 1);
    outer->addLayout(top);
    QDialogButtonBox* buttons = MakeButtons(QStringLiteral("OK"), QStringLiteral("Cancel"));
    outer->addWidget(buttons);

    // The password comes first, so that it has the focus under the
    // remembered name.
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    setTabOrder(m_pPassword, m_pUserName);
    setTabOrder(m_pUserName, ok);
    setTabOrder(ok, cancel);
}

bool CLogOnDlg::OnInitDialog()
{
    m_pUserName->setText(m_strUserName);
    m_pPassword->setText(m_strPassword);
    m_pPassword->setFocus(Qt::OtherFocusReason);
    return true;
}

void CLogOnDlg::OnOK()
{
    m_strUserName = m_pUserName->text().left(kMaxChars);
    m_strPassword = m_pPassword->text().left(kMaxChars);
    if (m_attempt && m_attempt(m_strUserName, m_strPassword))
        accept();
}
