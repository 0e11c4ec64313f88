#include "app/AboutDlg.h"

#include "Dao.h"
#include "app/TarvoApp.h"
#include "platform/MessageBox.h"
#include "platform/OsVersion.h"
#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("About Tarvolin"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(ResourceIcon(IDR_MAINFRAME).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);

    auto* grid = new QGridLayout;
    const auto value = [this](int id, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::number(id));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    m_pProgram = value(IDC_PROGRAM_VERSION, QStringLiteral("Tarvolin " TARVO_VERSION));
    QFont bold = m_pProgram->font();
    bold.setBold(true);
    m_pProgram->setFont(bold);
    m_pLinesVersion = value(IDC_LINES_DB_VERSION, QStringLiteral("<unknown>"));
    m_pFiltersVersion = value(IDC_FILTERS_DB_VERSION, QStringLiteral("<unknown>"));
    m_pSystem = value(IDC_SYSTEM_VERSION, QStringLiteral("<Windows Version>"));
    m_pLinesVersion->setTextFormat(Qt::PlainText);
    m_pFiltersVersion->setTextFormat(Qt::PlainText);
    m_pSystem->setTextFormat(Qt::PlainText);
    grid->addWidget(m_pProgram, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Lines Database "), this), 1, 0);
    grid->addWidget(m_pLinesVersion, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Filters Database "), this), 2, 0);
    grid->addWidget(m_pFiltersVersion, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("System:"), this), 3, 0);
    grid->addWidget(m_pSystem, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 220);
    grid->setHorizontalSpacing(12);
    top->addLayout(grid, 1);
    outer->addLayout(top);
    outer->addWidget(MakeButtons(QStringLiteral("OK"), QString()));
}

QString CAboutDlg::FormatSystemText(const QString& name, int major, int minor)
{
    return QStringLiteral("%1  [ %2.%3 ]").arg(name).arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

QString CAboutDlg::ReadDatabaseVersion(CDaoDatabase* db)
{
    CDaoRecordset rs(db);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT Version FROM About"));
    QString version;
    if (!(rs.IsBOF() && rs.IsEOF())) {
        rs.MoveFirst();
        version = rs.GetFieldValue(QStringLiteral("Version")).toString();
        if (version.isNull())
            version = QStringLiteral("");
    }
    rs.Close();
    return version;
}

bool CAboutDlg::OnInitDialog()
{
    const OsVersion os = GetOsVersionText();
    m_pSystem->setText(FormatSystemText(os.text, os.major, os.minor));

    CTarvoApp* app = TarvoApp();
    if (app && app->m_bInSystem) {
        try {
            const QString lines = ReadDatabaseVersion(app->m_pLinesDB);
            if (!lines.isNull())
                m_pLinesVersion->setText(lines);
            const QString filters = ReadDatabaseVersion(app->m_pFiltersDB);
            if (!filters.isNull())
                m_pFiltersVersion->setText(filters);
        } catch (const CDaoException& e) {
            AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        }
    }
    return true;
}
