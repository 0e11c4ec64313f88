/*
 * Lets the user enter one wavelength window. The caller puts starting values in m_dMin and m_dMax,
 * runs the dialog and reads the same two fields back once it is accepted. Opening copies the
 * fields into the edits; OK copies the edits back and checks them before the base class may close
 * the dialog. The constructor that takes a document works out the range and captions from it and
 * hands the range to the one that takes plain bounds.
 */
#include "views/LocalLimitsDlg.h"

#include "data/LinesContext.h"
#include "filter/TarvoDoc.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"
#include "widgets/DialogFields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
float BoundOf(const CTarvoDoc& doc, bool upper)
{
    const LineLimits& l = doc.Context().Limits();
    const float bound = doc.Criteria().m_bByWavelengths ? (upper ? l.waveMaxWaves : l.waveMinWaves)
                                                        : (upper ? l.waveMaxLines : l.waveMinLines);
    // The range must be in the unit the user types in, so the limit is scaled: a factor of 0.1
    // would turn a limit of 2000 into 200.
    return doc.UnitFactor() * bound;
}
} // namespace

CLocalLimitsDlg::CLocalLimitsDlg(const CTarvoDoc& doc, QWidget* parent)
    : CLocalLimitsDlg(BoundOf(doc, false), BoundOf(doc, true), parent)
{
    // Without a current element the name stays empty and SetSubject names the unit alone.
    const ElementEntry* entry = doc.CurrentElement();
    SetSubject(entry ? entry->m_strSymbol + QStringLiteral(" (") + entry->m_strName + QLatin1Char(')') : QString(),
               doc.Criteria().m_bNanometres);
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
    m_pSubject = new QLabel(this);
    m_pSubject->setObjectName(QStringLiteral("LimitsSubject"));
    m_pSubject->hide();
    m_pMinLabel = new QLabel(QStringLiteral("Mi&n"), this);
    m_pMaxLabel = new QLabel(QStringLiteral("Ma&x"), this);
    m_pMinLabel->setBuddy(m_pMin);
    m_pMaxLabel->setBuddy(m_pMax);
    auto* fields = new QFormLayout;
    fields->addRow(m_pMinLabel, m_pMin);
    fields->addRow(m_pMaxLabel, m_pMax);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pSubject);
    layout->addLayout(fields);
    layout->addWidget(MakeButtons(QStringLiteral("OK"), QStringLiteral("Cancel")));
    // The dialog follows its layout's size hint, so it still grows when SetSubject later shows the
    // label and lengthens the captions.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CLocalLimitsDlg::SetSubject(const QString& element, bool nanometres)
{
    const QString unit = nanometres ? QStringLiteral("nm") : QStringLiteral("\u00c5");
    const QString inUnit = nanometres ? QStringLiteral("in nanometres") : QStringLiteral("in \u00e5ngstr\u00f6ms");
    m_pSubject->setText(element.isEmpty() ? QStringLiteral("A window %1").arg(inUnit)
                                          : QStringLiteral("A window of %1, %2").arg(element, inUnit));
    m_pSubject->show();
    m_pMinLabel->setText(QStringLiteral("Mi&n, %1").arg(unit));
    m_pMaxLabel->setText(QStringLiteral("Ma&x, %1").arg(unit));
}

QString CLocalLimitsDlg::Subject() const
{
    // isHidden() reads the label's own flag, so the text is available even before the dialog is on
    // screen.
    return m_pSubject->isHidden() ? QString() : m_pSubject->text();
}

bool CLocalLimitsDlg::OnInitDialog()
{
    UpdateData(false);
    m_pMin->setFocus(Qt::OtherFocusReason);
    m_pMin->selectAll();
    return true;
}

// The checks on saving stop at the first failure: while the maximum is rejected, the minimum is
// neither read nor checked.
void CLocalLimitsDlg::UpdateData(bool save)
{
    if (!save) {
        DDX_Text(false, m_pMax, m_dMax);
        DDX_Text(false, m_pMin, m_dMin);
        return;
    }
    // The bounds are floats: shown with the 6 digits a float holds.
    m_bValid = DDX_Text(true, m_pMax, m_dMax) && DDV_MinMaxDouble(true, m_pMax, m_dMax, m_fBoundMin, m_fBoundMax, 6) &&
               DDX_Text(true, m_pMin, m_dMin) && DDV_MinMaxDouble(true, m_pMin, m_dMin, m_fBoundMin, m_fBoundMax, 6);
}

void CLocalLimitsDlg::OnOK()
{
    UpdateData(true);
    if (!m_bValid)
        return;
    // Equal bounds pass: 250 and 250 are accepted, while 251 and 250 bring the message and keep
    // the dialog open.
    if (m_dMin > m_dMax) {
        TarvoMessageBox(LoadResString(IDS_MIN_EXCEEDS_MAX), QString(), MB_ICONERROR, this);
        return;
    }
    CDialog::OnOK();
}
