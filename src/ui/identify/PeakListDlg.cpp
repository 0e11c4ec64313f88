/*
 * Collects a peak list and the terms for identifying it, and hands both to the caller without
 * identifying anything itself. ReadFile, ReadClipboard and Reread fill m_list using the unit and
 * medium that Format takes from the buttons, and ShowList then writes the report and sets the
 * state of Identify. OnInitDialog restores the settings of the last accepted run. OnOK checks the
 * fields, fills m_params, saves the settings and closes; a field it cannot read keeps the dialog
 * open, with the reason shown by ShowError.
 */
#include "identify/PeakListDlg.h"

#include "data/LinesContext.h"
#include "groups/GroupsDlg.h"
#include "identify/GroupChoiceCombo.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
const QString kUnitEntry = QStringLiteral("PeakListUnit");
const QString kMediumEntry = QStringLiteral("PeakListMedium");
// Holds the fixed tolerance as typed; empty means each line's own precision, so no separate entry
// keeps that choice.
const QString kToleranceEntry = QStringLiteral("PeakListTolerance");
const QString kTableEntry = QStringLiteral("PeakListTable");
const QString kGroupEntry = QStringLiteral("PeakListGroup");
const QString kMinIntensityEntry = QStringLiteral("PeakListMinIntensity");
const QString kFolderEntry = QStringLiteral("PeakListFolder");
// Limits the rows listed in the report, not the count it gives: with 53 bad rows it says 53, lists
// 50 and ends with dots.
constexpr int kShownBadRows = 50;
} // namespace

// Builds the controls with plain defaults; the saved values come in OnInitDialog. The connections
// are made last, so the defaults set here start no reading.
CPeakListDlg::CPeakListDlg(ILinesContext& context, QWidget* parent) : CDialog(IDD, parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Identify a Peak List"));

    auto* source = new QGroupBox(QStringLiteral("Peaks"), this);
    auto* fileLabel = new QLabel(QStringLiteral("&File:"), source);
    m_pFile = new QLineEdit(source);
    m_pFile->setObjectName(QString::number(IDC_PEAKS_FILE));
    m_pFile->setMinimumWidth(320);
    m_pFile->setToolTip(QStringLiteral("CSV, tab or blank separated: a wavelength and, optionally, an intensity per "
                                       "line; header lines and lines starting with # are skipped."));
    fileLabel->setBuddy(m_pFile);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), source);
    browse->setObjectName(QString::number(IDC_PEAKS_BROWSE));
    // Keeps Enter from pressing this button while it has the focus, as it would by default in a
    // QDialog. The clipboard and Groups buttons are treated alike.
    browse->setAutoDefault(false);
    auto* clipboard = new QPushButton(QStringLiteral("From the &Clipboard"), source);
    clipboard->setObjectName(QString::number(IDC_PEAKS_CLIPBOARD));
    clipboard->setAutoDefault(false);
    m_pAngstroms = new QRadioButton(QStringLiteral("\u00c5"), source);
    m_pAngstroms->setObjectName(QString::number(IDC_PEAKS_ANGSTROMS));
    m_pNanometres = new QRadioButton(QStringLiteral("n&m"), source);
    m_pNanometres->setObjectName(QString::number(IDC_PEAKS_NANOMETRES));
    m_pAir = new QRadioButton(QStringLiteral("&Air"), source);
    m_pAir->setObjectName(QString::number(IDC_PEAKS_AIR));
    m_pVacuum = new QRadioButton(QStringLiteral("&Vacuum"), source);
    m_pVacuum->setObjectName(QString::number(IDC_PEAKS_VACUUM));
    // The four radio buttons share one parent, where Qt would let only one of them be checked; two
    // groups make unit and medium separate choices.
    auto* units = new QButtonGroup(this);
    units->addButton(m_pAngstroms);
    units->addButton(m_pNanometres);
    auto* media = new QButtonGroup(this);
    media->addButton(m_pAir);
    media->addButton(m_pVacuum);
    m_pAngstroms->setChecked(true);
    m_pAir->setChecked(true);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_pFile, 1);
    fileRow->addWidget(browse);
    fileRow->addWidget(clipboard);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(QStringLiteral("Unit:"), source));
    formatRow->addWidget(m_pAngstroms);
    formatRow->addWidget(m_pNanometres);
    formatRow->addSpacing(20);
    formatRow->addWidget(new QLabel(QStringLiteral("Medium:"), source));
    formatRow->addWidget(m_pAir);
    formatRow->addWidget(m_pVacuum);
    formatRow->addStretch(1);
    auto* sourceLayout = new QVBoxLayout(source);
    sourceLayout->addLayout(fileRow);
    sourceLayout->addLayout(formatRow);

    auto* compare = new QGroupBox(QStringLiteral("Compared with"), this);
    m_pOwnPrecision =
        new QRadioButton(QStringLiteral("Each line's own &precision (ten units of its last digit)"), compare);
    m_pOwnPrecision->setObjectName(QString::number(IDC_PEAKS_OWN_PRECISION));
    m_pFixed = new QRadioButton(QStringLiteral("&Tolerance \u00b1"), compare);
    m_pFixed->setObjectName(QString::number(IDC_PEAKS_FIXED_TOLERANCE));
    m_pOwnPrecision->setChecked(true);
    m_pTolerance = new QLineEdit(compare);
    m_pTolerance->setObjectName(QString::number(IDC_PEAKS_TOLERANCE));
    m_pTolerance->setMaximumWidth(90);
    m_pToleranceUnit = new QLabel(QStringLiteral("\u00c5"), compare);
    m_pGroup = new CGroupChoiceCombo(context, compare);
    m_pGroup->setObjectName(QString::number(IDC_PEAKS_GROUP));
    auto* groups = new QPushButton(QStringLiteral("&Groups..."), compare);
    groups->setObjectName(QString::number(ID_GROUPS));
    groups->setAutoDefault(false);
    m_pTable = new QComboBox(compare);
    m_pTable->setObjectName(QString::number(IDC_PEAKS_TABLE));
    m_pTable->addItems({QStringLiteral("Lines Length"), QStringLiteral("Lines of Elements")});
    m_pMinIntensity = new QLineEdit(compare);
    m_pMinIntensity->setObjectName(QString::number(IDC_PEAKS_MIN_INTENSITY));
    m_pMinIntensity->setPlaceholderText(QStringLiteral("any"));
    m_pMinIntensity->setMaximumWidth(90);

    auto* toleranceRow = new QHBoxLayout;
    toleranceRow->addWidget(m_pFixed);
    toleranceRow->addWidget(m_pTolerance);
    toleranceRow->addWidget(m_pToleranceUnit);
    toleranceRow->addStretch(1);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(m_pGroup, 1);
    groupRow->addWidget(groups);
    auto* form = new QFormLayout;
    auto* elementsLabel = new QLabel(QStringLiteral("&Elements:"), compare);
    elementsLabel->setBuddy(m_pGroup);
    auto* tableLabel = new QLabel(QStringLiteral("T&able:"), compare);
    tableLabel->setBuddy(m_pTable);
    auto* minLabel = new QLabel(QStringLiteral("Min. i&ntensity:"), compare);
    minLabel->setBuddy(m_pMinIntensity);
    form->addRow(elementsLabel, groupRow);
    form->addRow(tableLabel, m_pTable);
    form->addRow(minLabel, m_pMinIntensity);
    auto* compareLayout = new QVBoxLayout(compare);
    compareLayout->addWidget(m_pOwnPrecision);
    compareLayout->addLayout(toleranceRow);
    compareLayout->addLayout(form);

    m_pReport = new QPlainTextEdit(this);
    m_pReport->setObjectName(QString::number(IDC_PEAKS_REPORT));
    m_pReport->setReadOnly(true);
    m_pReport->setMinimumHeight(110);

    QDialogButtonBox* buttons = MakeButtons(QStringLiteral("&Identify"), QStringLiteral("Cancel"));
    m_pIdentify = Control<QPushButton>(IDOK);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(source);
    outer->addWidget(compare);
    outer->addWidget(m_pReport, 1);
    outer->addWidget(buttons);

    // Comes on Enter and when the focus leaves the field, so a name that matches the list's source
    // is skipped rather than read again for tabbing past. After a clipboard list, any name in the
    // field was entered since, because ReadClipboard empties it, and is read in any case.
    connect(m_pFile, &QLineEdit::editingFinished, this, [this] {
        if (!m_pFile->text().trimmed().isEmpty() &&
            (m_bFromClipboard || QDir::toNativeSeparators(m_pFile->text().trimmed()) != m_list.SourceName()))
            ReadFile();
    });
    connect(browse, &QPushButton::clicked, this, &CPeakListDlg::OnBrowse);
    connect(clipboard, &QPushButton::clicked, this, &CPeakListDlg::ReadClipboard);
    // One button of each pair is enough: going from air to vacuum toggles both, and listening to
    // both would read the list twice.
    for (QRadioButton* b : {m_pNanometres, m_pVacuum})
        connect(b, &QRadioButton::toggled, this, &CPeakListDlg::Reread);
    // Only the label changes. The typed number stays, so a tolerance of 0.2 Å becomes 0.2 nm, ten
    // times as wide.
    connect(m_pNanometres, &QRadioButton::toggled, this,
            [this](bool nm) { m_pToleranceUnit->setText(nm ? QStringLiteral("nm") : QStringLiteral("\u00c5")); });
    connect(m_pFixed, &QRadioButton::toggled, m_pTolerance, &QLineEdit::setEnabled);
    connect(groups, &QPushButton::clicked, this, &CPeakListDlg::OnGroups);
}

CPeakListDlg::~CPeakListDlg() = default;

bool CPeakListDlg::OnInitDialog()
{
    // Restoring the unit or medium must not start Reread, so both buttons stay quiet until this
    // method returns. That also silences the handler for the unit label, which is therefore set by
    // hand below.
    const QSignalBlocker quietNm(m_pNanometres);
    const QSignalBlocker quietVacuum(m_pVacuum);
    const bool nm = TarvoSettings::GetProfileString(kUnitEntry) == QLatin1String("nm");
    m_pNanometres->setChecked(nm);
    // Both buttons are set because an exclusive group does not let its checked button be
    // unchecked; checking the other one is what makes the switch.
    m_pAngstroms->setChecked(!nm);
    m_pToleranceUnit->setText(nm ? QStringLiteral("nm") : QStringLiteral("\u00c5"));
    const bool vacuum = TarvoSettings::GetProfileString(kMediumEntry) == QLatin1String("vacuum");
    m_pVacuum->setChecked(vacuum);
    m_pAir->setChecked(!vacuum);
    const QString tolerance = TarvoSettings::GetProfileString(kToleranceEntry);
    m_pFixed->setChecked(!tolerance.isEmpty());
    m_pOwnPrecision->setChecked(tolerance.isEmpty());
    m_pTolerance->setText(tolerance);
    // Needed when no tolerance was saved: m_pFixed is then already off, so no toggled signal comes
    // to disable the field.
    m_pTolerance->setEnabled(!tolerance.isEmpty());
    m_pTable->setCurrentIndex(TarvoSettings::GetProfileString(kTableEntry) == QLatin1String("1") ? 1 : 0);
    m_pMinIntensity->setText(TarvoSettings::GetProfileString(kMinIntensityEntry));
    m_pGroup->Reload();
    m_pGroup->ChooseGroup(TarvoSettings::GetProfileString(kGroupEntry));
    ShowList();
    m_pFile->setFocus(Qt::OtherFocusReason);
    return true;
}

PeakListFormat CPeakListDlg::Format() const
{
    PeakListFormat f;
    f.unit = m_pNanometres->isChecked() ? WaveUnit::Nanometre : WaveUnit::Angstrom;
    f.medium = m_pVacuum->isChecked() ? AirVacuum::Medium::Vacuum : AirVacuum::Medium::Air;
    return f;
}

bool CPeakListDlg::ReadFile()
{
    // Cleared before reading, so that even after a failed read a change of unit or medium tries
    // the file again and not an earlier clipboard text.
    m_bFromClipboard = false;
    QString error;
    const bool ok = m_list.ReadFile(m_pFile->text().trimmed(), Format(), &error);
    ShowList(ok ? QString() : error);
    return ok;
}

bool CPeakListDlg::ReadClipboard()
{
    m_bFromClipboard = true;
    // Kept so that Reread can parse the same text in another unit or medium after the clipboard
    // has changed.
    m_strClipboardText = QApplication::clipboard()->text();
    m_list.Parse(m_strClipboardText, Format());
    m_list.SetSourceName(LoadResString(IDS_PEAKS_CLIPBOARD));
    // Changing the text from code does not raise editingFinished, so this starts no file reading.
    m_pFile->clear();
    const bool ok = !m_list.Peaks().empty();
    ShowList(ok ? QString() : m_list.EmptyMessage());
    return ok;
}

// With neither a clipboard list nor a file name it does nothing, so the report stays as it is.
void CPeakListDlg::Reread()
{
    if (m_bFromClipboard) {
        m_list.Parse(m_strClipboardText, Format());
        m_list.SetSourceName(LoadResString(IDS_PEAKS_CLIPBOARD));
        ShowList(m_list.Peaks().empty() ? m_list.EmptyMessage() : QString());
    } else if (!m_pFile->text().trimmed().isEmpty()) {
        ReadFile();
    }
}

void CPeakListDlg::OnBrowse()
{
    QString folder = TarvoSettings::GetProfileString(kFolderEntry);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dlg(this, QStringLiteral("Open a Peak List"), folder);
    dlg.setObjectName(QStringLiteral("OpenPeakList"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("Peak lists (*.csv *.tsv *.txt *.dat)"), QStringLiteral("All files (*)")});
    if (RunModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString path = dlg.selectedFiles().constFirst();
    // Remembered as soon as a file is chosen, even if its list is then refused or the dialog
    // cancelled: /data/run1/peaks.csv leaves /data/run1.
    TarvoSettings::WriteProfileString(kFolderEntry, QFileInfo(path).absolutePath());
    m_pFile->setText(QDir::toNativeSeparators(path));
    ReadFile();
}

// Writes the whole report anew: a refusal in red, a summary or the prompt, followed by the rows
// left out, which are listed after a refusal too. Identify depends on the peaks in m_list alone,
// not on the refusal text.
void CPeakListDlg::ShowList(const QString& refusal)
{
    QString text;
    QString style;
    if (!refusal.isEmpty()) {
        text = refusal;
        style = QStringLiteral("color: #b00000;");
    } else if (!m_list.Peaks().empty()) {
        const Peak& first = m_list.Peaks().front();
        const Peak& last = m_list.Peaks().back();
        // The count is filled in first, then the four strings in one pass, so a file name
        // containing %3, say, is not taken for a place to fill. The wavelengths get up to ten
        // significant digits without trailing zeros: 5889.95 stays 5889.95.
        text = QStringLiteral("%1 peaks read from %2 (%3 to %4 %5).")
                   .arg(qulonglong(m_list.Peaks().size()))
                   .arg(m_list.SourceName(), QString::number(first.given, 'g', 10),
                        QString::number(last.given, 'g', 10), WaveUnitName(Format().unit));
    } else {
        text = QStringLiteral("Choose a peak list file, or take the peaks from the clipboard.");
    }
    const std::vector<BadRow>& bad = m_list.BadRows();
    if (!bad.empty()) {
        text += bad.size() == 1 ? QStringLiteral("\n1 row was left out:")
                                : QStringLiteral("\n%1 rows were left out:").arg(qulonglong(bad.size()));
        for (size_t i = 0; i < bad.size() && i < size_t(kShownBadRows); ++i)
            text += QLatin1Char('\n') + CPeakList::BadRowMessage(bad[i]);
        if (bad.size() > size_t(kShownBadRows))
            text += QStringLiteral("\n...");
    }
    m_pReport->setStyleSheet(style);
    m_pReport->setPlainText(text);
    m_pIdentify->setEnabled(!m_list.Peaks().empty());
}

// Replaces the report but leaves Identify as it is, so the user can correct the field and try
// again.
void CPeakListDlg::ShowError(const QString& text)
{
    m_pReport->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_pReport->setPlainText(text);
}

void CPeakListDlg::OnOK()
{
    if (m_list.Peaks().empty())
        return;
    // Filled as a local copy, so m_params and the saved settings change only once both number
    // fields have passed.
    IdentifyParams params;
    if (m_pFixed->isChecked()) {
        const QString text = m_pTolerance->text().trimmed();
        const std::optional<double> value = CPeakList::ReadNumber(text);
        if (!value || *value <= 0) {
            ShowError(LoadResString(IDS_NEAR_BAD_TOLERANCE).arg(text));
            m_pTolerance->setFocus();
            m_pTolerance->selectAll();
            return;
        }
        // The parameters carry ångströms: 0.02 typed in nm becomes 0.02 x 10 = 0.2. With own
        // precision chosen, the tolerance keeps its default.
        params.tolerance = *value * AngstromsPerUnit(Format().unit);
    }
    const QString min = m_pMinIntensity->text().trimmed();
    // An empty field leaves the default. toInt refuses fractions such as 12.5 and numbers too
    // large for an int.
    if (!min.isEmpty()) {
        bool ok = false;
        const int value = min.toInt(&ok);
        if (!ok) {
            ShowError(LoadResString(IDS_NEAR_BAD_INTENSITY).arg(min));
            m_pMinIntensity->setFocus();
            m_pMinIntensity->selectAll();
            return;
        }
        params.minIntensity = value;
    }
    params.table = m_pTable->currentIndex() == 1 ? LineTable::ElementLines : LineTable::WaveLengths;
    params.considered = m_pGroup->ChosenMembers();
    params.elementsName = m_pGroup->ChoiceText();
    m_params = params;
    SaveSettings();
    accept();
}

void CPeakListDlg::OnGroups()
{
    CGroupsDlg dialog(m_context, this);
    connect(&dialog, &CGroupsDlg::groupsChanged, this, &CPeakListDlg::groupsChanged);
    RunModal(dialog);
    // The choices are reloaded however the dialog was closed, since groups may have been saved
    // before that.
    m_pGroup->Reload();
}

// Called only by OnOK after its checks, so Cancel saves none of these; the browse folder is saved
// by OnBrowse. The values must match what OnInitDialog compares with: "nm", "vacuum" and "1". It
// reads anything else as ångströms, air and the first table.
void CPeakListDlg::SaveSettings() const
{
    TarvoSettings::WriteProfileString(kUnitEntry,
                                      m_pNanometres->isChecked() ? QStringLiteral("nm") : QStringLiteral("A"));
    TarvoSettings::WriteProfileString(kMediumEntry,
                                      m_pVacuum->isChecked() ? QStringLiteral("vacuum") : QStringLiteral("air"));
    TarvoSettings::WriteProfileString(kToleranceEntry,
                                      m_pFixed->isChecked() ? m_pTolerance->text().trimmed() : QString());
    TarvoSettings::WriteProfileString(kTableEntry, QString::number(m_pTable->currentIndex()));
    TarvoSettings::WriteProfileString(kGroupEntry, m_pGroup->ChosenGroup());
    TarvoSettings::WriteProfileString(kMinIntensityEntry, m_pMinIntensity->text().trimmed());
}
