#include "users/NewUserDlg.h"

#include "Dao.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"
#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"
#include "widgets/WidgetHelpers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

const QString CNewUserDlg::kForbiddenText = QStringLiteral("| = + ' \" \\ / [ ] . , : ; ? ! < >");

namespace {
// The "%s" of a string resource replaced by the argument.
QString FormatWithText(unsigned id, const QString& arg)
{
    QString text = LoadResString(id);
    const int at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, arg);
    return text;
}

QLineEdit* MakeEdit(QWidget* parent, int id, bool password)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setMaxLength(CNewUserDlg::kMaxChars);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

CNewUserDlg::CNewUserDlg(CDaoWorkspace* workspace, QWidget* parent) : CDialog(IDD, parent), m_pWorkspace(workspace)
{
    setWindowTitle(QStringLiteral("New User Creation"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(ResourceIcon(IDI_NEW_USER).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);

    m_pNewUser = MakeEdit(this, IDC_NEW_USER_NAME, false);
    m_pNewPassword = MakeEdit(this, IDC_NEW_PASSWORD, true);
    m_pConfirm = MakeEdit(this, IDC_CONFIRM_PASSWORD, true);
    auto* grid = new QGridLayout;
    const struct {
        const char* text;
        QLineEdit* edit;
    } rows[] = {{"&User Name", m_pNewUser}, {"&Password", m_pNewPassword}, {"&Password Confirmation", m_pConfirm}};
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(QString::fromLatin1(r.text), this);
        label->setBuddy(r.edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.edit, row, 1);
        ++row;
    }
    grid->setColumnMinimumWidth(1, 160);
    top->addLayout(grid, 1);
    outer->addLayout(top);
    outer->addWidget(MakeButtons(QStringLiteral("OK"), QStringLiteral("Cancel")));
}

bool CNewUserDlg::HasForbiddenChar(const QString& text)
{
    QString chars = kForbiddenText;
    chars.remove(QLatin1Char(' '));
    for (QChar c : text)
        if (chars.contains(c))
            return true;
    return false;
}

void CNewUserDlg::OnOK()
{
    m_strNewUser = m_pNewUser->text().left(kMaxChars);
    m_strNewPassword = m_pNewPassword->text().left(kMaxChars);
    m_strConfirm = m_pConfirm->text().left(kMaxChars);

    if (HasForbiddenChar(m_strNewUser)) {
        TarvoMessageBox(FormatWithText(IDS_USER_NAME_FORBIDDEN, kForbiddenText), QString(), MB_ICONINFORMATION, this);
        m_pNewUser->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (HasForbiddenChar(m_strNewPassword)) {
        TarvoMessageBox(FormatWithText(IDS_PASSWORD_FORBIDDEN, kForbiddenText), QString(), MB_ICONINFORMATION, this);
        m_pNewPassword->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_strNewPassword != m_strConfirm) {
        AfxMessageBox(IDS_REENTER_PASSWORD, MB_ICONEXCLAMATION);
        return;
    }
    try {
        if (m_pWorkspace && m_pWorkspace->IsServer()) {
            if (CreateServerAccount())
                accept();
        } else if (EnsureUsersGroup() && CreateUserAccount()) {
            accept();
        }
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
    }
}

bool CNewUserDlg::EnsureUsersGroup()
{
    const QString name = QLatin1String(kUsersGroup);
    try {
        if (!m_pWorkspace)
            CDaoException::Throw(DaoError::ObjectClosed);
        CDaoWorkspace* ws = m_pWorkspace;
        CDaoGroups groups = ws->Groups();
        const short count = groups.GetCount();
        bool found = false;
        for (short i = 0; i < count && !found; ++i)
            found = groups.Item(i).GetName() == name;
        if (!found)
            groups.Append(ws->CreateGroup(name, TarvoSettings::UsersGroupPid()));
    } catch (const CDaoException&) {
        TarvoMessageBox(LoadResString(IDS_NEED_ADMIN_RIGHTS), QString(), MB_ICONINFORMATION, this);
        return false;
    }
    return true;
}

bool CNewUserDlg::CreateUserAccount()
{
    CDaoWorkspace* ws = m_pWorkspace;
    if (!ws)
        CDaoException::Throw(DaoError::ObjectClosed);
    const QString pid = MakeRandomName(14);
    CDaoUsers users = ws->Users();
    CDaoUser user = ws->CreateUser(m_strNewUser, pid, m_strNewPassword);
    try {
        users.Append(user);
    } catch (const CDaoException& e) {
        if ((e.GetErrorCode() & 0xFFFF) == DaoError::AccountExists)
            AfxMessageBox(IDS_USER_EXISTS, MB_ICONEXCLAMATION);
        else
            AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    CDaoGroups memberships = user.Groups();
    memberships.Append(user.CreateGroup(QLatin1String(kUsersGroup), TarvoSettings::UsersGroupPid()));
    return true;
}

bool CNewUserDlg::CreateServerAccount()
{
    CDaoWorkspace* ws = m_pWorkspace;
    try {
        ws->Users().Append(ws->CreateUser(m_strNewUser, MakeRandomName(14), m_strNewPassword));
    } catch (const CDaoException& e) {
        const long code = e.GetErrorCode() & 0xFFFF;
        if (code == DaoError::NoPermission)
            TarvoMessageBox(LoadResString(IDS_NEED_ADMIN_RIGHTS), QString(), MB_ICONINFORMATION, this);
        else if (code == DaoError::AccountExists)
            AfxMessageBox(IDS_USER_EXISTS, MB_ICONEXCLAMATION);
        else
            AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
