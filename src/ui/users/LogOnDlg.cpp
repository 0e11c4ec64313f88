#include "users/LogOnDlg.h"

#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"
#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

CLogOnDlg::CLogOnDlg(LogOnAttempt attempt, QWidget* parent) : CDialog(IDD, parent), m_attempt(std::move(attempt))
{
    setWindowTitle(QStringLiteral("Log on to Tarvolin"));
    m_strUserName = TarvoSettings::GetProfileString(QStringLiteral("LastUser"), QStringLiteral("Admin"));
    m_place = LogOnPlaces::Read();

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

    auto* fields = new QVBoxLayout;
    auto* grid = new QGridLayout;
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(m_pUserName, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_pPassword, 1, 1);
    grid->setColumnMinimumWidth(1, 160);
    fields->addLayout(grid);

    // Where the accounts, groups and filters are.
    auto* place = new QGroupBox(QStringLiteral("Groups and filters on"), this);
    m_pThisComputer = new QRadioButton(QStringLiteral("This &computer"), place);
    m_pThisComputer->setObjectName(QString::number(IDC_LOGON_THIS_COMPUTER));
    m_pServer = new QRadioButton(QStringLiteral("A database &server"), place);
    m_pServer->setObjectName(QString::number(IDC_LOGON_SERVER));
    auto* choice = new QButtonGroup(this);
    choice->addButton(m_pThisComputer);
    choice->addButton(m_pServer);

    m_pHost = new QLineEdit(place);
    m_pHost->setObjectName(QString::number(IDC_SERVER_HOST));
    m_pHost->setMaxLength(kMaxHostChars);
    m_pPort = new QLineEdit(place);
    m_pPort->setObjectName(QString::number(IDC_SERVER_PORT));
    m_pPort->setMaxLength(5);
    m_pPort->setValidator(new QIntValidator(1, 65535, m_pPort));
    m_pPort->setMaximumWidth(m_pPort->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    m_pDatabase = new QLineEdit(place);
    m_pDatabase->setObjectName(QString::number(IDC_SERVER_DATABASE));
    m_pDatabase->setMaxLength(kMaxDatabaseChars);
    auto* hostLabel = new QLabel(QStringLiteral("&Host"), place);
    hostLabel->setBuddy(m_pHost);
    auto* portLabel = new QLabel(QStringLiteral("P&ort"), place);
    portLabel->setBuddy(m_pPort);
    auto* databaseLabel = new QLabel(QStringLiteral("&Database"), place);
    databaseLabel->setBuddy(m_pDatabase);
    m_serverLabels = {hostLabel, portLabel, databaseLabel};

    auto* server = new QGridLayout;
    // The server's fields stand indented under their choice.
    server->setColumnMinimumWidth(0, 16);
    server->addWidget(hostLabel, 0, 1);
    server->addWidget(m_pHost, 0, 2);
    server->addWidget(portLabel, 0, 3);
    server->addWidget(m_pPort, 0, 4);
    server->addWidget(databaseLabel, 1, 1);
    server->addWidget(m_pDatabase, 1, 2, 1, 3);
    server->setColumnStretch(2, 1);
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->addWidget(m_pThisComputer);
    placeLayout->addWidget(m_pServer);
    placeLayout->addLayout(server);
    fields->addWidget(place);

    top->addLayout(fields, 1);
    outer->addLayout(top);
    QDialogButtonBox* buttons = MakeButtons(QStringLiteral("OK"), QStringLiteral("Cancel"));
    outer->addWidget(buttons);

    // The password comes first, so that it has the focus under the
    // remembered name; the place follows the account.
    QWidget* ok = GetDlgItem(IDOK);
    QWidget* cancel = GetDlgItem(IDCANCEL);
    setTabOrder(m_pPassword, m_pUserName);
    setTabOrder(m_pUserName, m_pThisComputer);
    setTabOrder(m_pThisComputer, m_pServer);
    setTabOrder(m_pServer, m_pHost);
    setTabOrder(m_pHost, m_pPort);
    setTabOrder(m_pPort, m_pDatabase);
    setTabOrder(m_pDatabase, ok);
    setTabOrder(ok, cancel);

    connect(m_pServer, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    for (QLineEdit* edit : {m_pHost, m_pPort, m_pDatabase})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
}

bool CLogOnDlg::OnInitDialog()
{
    m_pUserName->setText(m_strUserName);
    m_pPassword->setText(m_strPassword);
    (m_place.bServer ? m_pServer : m_pThisComputer)->setChecked(true);
    m_pHost->setText(m_place.server.host);
    m_pPort->setText(QString::number(m_place.server.port));
    m_pDatabase->setText(m_place.server.database);
    UpdateControls();
    m_pPassword->setFocus(Qt::OtherFocusReason);
    return true;
}

LogOnPlace CLogOnDlg::PlaceFromControls() const
{
    LogOnPlace place;
    place.bServer = m_pServer->isChecked();
    place.server.host = LogOnPlaces::NormalizedHost(m_pHost->text());
    place.server.port = LogOnPlaces::ParsePort(m_pPort->text());
    place.server.database = m_pDatabase->text().trimmed();
    return place;
}

void CLogOnDlg::UpdateControls()
{
    const bool server = m_pServer->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(m_pHost), static_cast<QWidget*>(m_pPort), static_cast<QWidget*>(m_pDatabase)})
        w->setEnabled(server);
    for (QLabel* label : std::as_const(m_serverLabels))
        label->setEnabled(server);
    // A server's address needs all three fields; whether the name is one a
    // server can have is told when OK is pressed.
    const bool filled = !m_pHost->text().trimmed().isEmpty() && LogOnPlaces::ParsePort(m_pPort->text()) > 0 &&
                        !m_pDatabase->text().trimmed().isEmpty();
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->setEnabled(!server || filled);
}

void CLogOnDlg::OnOK()
{
    m_strUserName = m_pUserName->text().left(kMaxChars);
    m_strPassword = m_pPassword->text().left(kMaxChars);
    const LogOnPlace place = PlaceFromControls();
    if (place.bServer && !LogOnPlaces::IsComplete(place.server)) {
        TarvoMessageBox(LoadResString(IDS_SERVER_ADDRESS_INVALID), QString(), MB_ICONEXCLAMATION, this);
        QLineEdit* wrong = !LogOnPlaces::IsValidHost(place.server.host) ? m_pHost
                           : place.server.port == 0                     ? m_pPort
                                                                        : m_pDatabase;
        wrong->setFocus(Qt::OtherFocusReason);
        wrong->selectAll();
        return;
    }
    m_place = place;
    // A server address that was not used keeps the one the settings hold
    // when its fields were left as they were.
    if (!place.bServer && place.server.port == 0)
        m_place.server.port = LogOnPlaces::Read().server.port;
    if (m_attempt && m_attempt(m_strUserName, m_strPassword, m_place))
        accept();
}
