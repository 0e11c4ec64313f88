#include "filter/FilterSavingDlg.h"

#include "groups/GroupRules.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFilterSavingDlg::CFilterSavingDlg(const QString& name, QWidget* parent) : CDialog(IDD, parent), m_strName(name)
{
    setWindowTitle(QStringLiteral("Filter Saving"));

    auto* label = new QLabel(QStringLiteral("Filter &name:"), this);
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QString::number(IDC_FILTER_NAME));
    m_pName->setMaxLength(kMaxNameLength);
    // Room for most of a long name without scrolling.
    m_pName->setMinimumWidth(m_pName->fontMetrics().averageCharWidth() * 44);
    label->setBuddy(m_pName);

    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    m_pSave = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    m_pSave->setObjectName(QString::number(IDOK));
    m_pSave->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QString::number(IDCANCEL));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_pName);
    layout->addSpacing(6);
    layout->addWidget(buttons);

    connect(m_pSave, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pName, &QLineEdit::textChanged, this, &CFilterSavingDlg::UpdateSave);
}

bool CFilterSavingDlg::OnInitDialog()
{
    m_pName->setText(m_strName.left(kMaxNameLength));
    m_pName->selectAll();
    m_pName->setFocus(Qt::OtherFocusReason);
    UpdateSave();
    return true;
}

void CFilterSavingDlg::UpdateSave()
{
    // A name of blanks only would be empty once trimmed: it cannot be saved.
    m_pSave->setEnabled(!m_pName->text().trimmed().isEmpty());
}

void CFilterSavingDlg::OnOK()
{
    const QString name = m_pName->text().trimmed();
    if (GroupRules::HasForbiddenChar(name)) {
        QString text = LoadResString(IDS_FILTER_NAME_FORBIDDEN);
        text.replace(QLatin1String("%s"), GroupRules::ForbiddenNameCharsText());
        TarvoMessageBox(text, QString(), MB_ICONINFORMATION, this);
        m_pName->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (name.isEmpty())
        return;
    m_strName = name;
    accept();
}
