#include "views/LocalLimitsDlg.h"

#include "data/LinesContext.h"
#include "filter/TarvoDoc.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogFields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
float BoundOf(const CTarvoDoc& doc, bool upper)
{
    const LineLimits& l = doc.Context().Limits();
    const float bound = doc.Criteria().m_bByWavelengths ? (upper ? l.waveMaxWaves : l.waveMinWaves)
                                                        : (upper ? l.waveMaxLines : l.waveMinLines);
    return doc.UnitFactor() * bound;
}
} // namespace

CLocalLimitsDlg::CLocalLimitsDlg(const CTarvoDoc& doc, QWidget* parent)
    : CLocalLimitsDlg(BoundOf(doc, false), BoundOf(doc, true), parent)
{
}

CLocalLimitsDlg::CLocalLimitsDlg(float boundMin, float boundMax, QWidget* parent)
    : CDialog(IDD_LOCAL_LIMITS, parent), m_fBoundMax(boundMax), m_fBoundMin(boundMin)
{
    setWindowTitle(QStringLiteral("Limitations on Elements"));
    BuildControls();
}

void CLocalLimitsDlg::BuildControls()
{
    auto edit = [this](int id) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000.000")) + 16);
        return e;
    };
    m_pMin = edit(IDC_LIMIT_MIN);
    m_pMax = edit(IDC_LIMIT_MAX);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Min"), m_pMin);
    fields->addRow(QStringLiteral("Max"), m_pMax);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeButtons(QStringLiteral("OK"), QStringLiteral("Cancel")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool CLocalLimitsDlg::OnInitDialog()
{
    UpdateData(false);
    m_pMin->setFocus(Qt::OtherFocusReason);
    m_pMin->selectAll();
    return true;
}

void CLocalLimitsDlg::UpdateData(bool save)
{
    if (!save) {
        DDX_Text(false, m_pMax, m_dMax);
        DDX_Text(false, m_pMin, m_dMin);
        return;
    }
    m_bValid = DDX_Text(true, m_pMax, m_dMax) && DDV_MinMaxDouble(true, m_pMax, m_dMax, m_fBoundMin, m_fBoundMax) &&
               DDX_Text(true, m_pMin, m_dMin) && DDV_MinMaxDouble(true, m_pMin, m_dMin, m_fBoundMin, m_fBoundMax);
}

void CLocalLimitsDlg::OnOK()
{
    UpdateData(true);
    if (!m_bValid)
        return;
    if (m_dMin > m_dMax) {
        TarvoMessageBox(LoadResString(IDS_MIN_EXCEEDS_MAX), QString(), MB_ICONERROR, this);
        return;
    }
    CDialog::OnOK();
}
