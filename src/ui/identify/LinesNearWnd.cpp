/*
 * Finds the database lines near a typed wavelength and lists them. Lookup reads the fields through
 * ReadQuery, saves them as settings, searches and fills the table; Step searches for the next line
 * above or below, writes it into the wavelength field and hands over to Lookup. m_bShown records
 * that a search has succeeded: from then on a change of unit, table or group searches again, while
 * before it such a change only alters the fields. Input and search problems are told in the
 * message line, with no box to dismiss.
 */
#include "identify/LinesNearWnd.h"

#include "DaoDatabase.h"
#include "data/ContextBusy.h"
#include "data/LinesContext.h"
#include "groups/GroupsDlg.h"
#include "identify/CopyTableView.h"
#include "identify/GroupChoiceCombo.h"
#include "identify/LinePrecision.h"
#include "identify/NearLinesModel.h"
#include "identify/PeakList.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The names under which the fields are kept between runs. SaveSettings and RestoreSettings have to
// use the same ones, and a renamed entry would lose what users have stored.
const QString kWaveEntry = QStringLiteral("LinesNearWave");
const QString kToleranceEntry = QStringLiteral("LinesNearTolerance");
const QString kUnitEntry = QStringLiteral("LinesNearUnit");
const QString kTableEntry = QStringLiteral("LinesNearTable");
const QString kGroupEntry = QStringLiteral("LinesNearGroup");
const QString kMinIntensityEntry = QStringLiteral("LinesNearMinIntensity");

// A number typed in one unit, written in the other with as many digits:
// 3247.6 Å is 324.76 nm, 324.76 nm is 3247.6 Å.
QString Converted(const QString& text, bool toNanometres)
{
    // Text that is no number is returned unchanged, so the user's typing survives a change of unit
    // and ReadQuery can complain about it later.
    const std::optional<double> value = CPeakList::ReadNumber(text.trimmed());
    if (!value)
        return text;
    // A nanometre value needs one decimal more for the same precision, an angstrom value one less,
    // but never fewer than none. A tolerance of 0.1 Å has one decimal and becomes 0.01 nm with
    // two; 325 nm has none and becomes 3250 Å, where -1 is raised to 0.
    const int decimals = std::max(0, LinePrecision::DecimalsOfText(text) + (toNanometres ? 1 : -1));
    return QString::number(toNanometres ? *value / 10 : *value * 10, 'f', decimals);
}

} // namespace

// Builds the fields and the table, connects them and then restores the last used values. Restoring
// fills the fields without searching, so the window opens with an empty table and a plain hint in
// place of an error.
CLinesNearWnd::CLinesNearWnd(ILinesContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Lines Near a Wavelength"));

    auto* waveLabel = new QLabel(QStringLiteral("Wavelen&gth:"), this);
    m_pWave = new QLineEdit(this);
    m_pWave->setObjectName(QString::number(IDC_NEAR_WAVE));
    m_pWave->setToolTip(QStringLiteral("As the database stores it: air above 2000 \u00c5, vacuum below. Enter shows "
                                       "the lines; Up and Down step to the next line above or below."));
    m_pWave->setMinimumWidth(110);
    waveLabel->setBuddy(m_pWave);
    m_pAngstroms = new QRadioButton(QStringLiteral("\u00c5"), this);
    m_pAngstroms->setObjectName(QString::number(IDC_NEAR_ANGSTROMS));
    m_pNanometres = new QRadioButton(QStringLiteral("n&m"), this);
    m_pNanometres->setObjectName(QString::number(IDC_NEAR_NANOMETRES));
    m_pAngstroms->setChecked(true);

    auto* toleranceLabel = new QLabel(QStringLiteral("T&olerance \u00b1"), this);
    m_pTolerance = new QLineEdit(this);
    m_pTolerance->setObjectName(QString::number(IDC_NEAR_TOLERANCE));
    m_pTolerance->setPlaceholderText(QStringLiteral("each line's precision"));
    m_pTolerance->setToolTip(QStringLiteral("Empty: each line within ten units of its own last stated digit "
                                            "(3247.54 \u00b10.1 \u00c5)."));
    m_pTolerance->setMinimumWidth(130);
    toleranceLabel->setBuddy(m_pTolerance);
    m_pToleranceUnit = new QLabel(QStringLiteral("\u00c5"), this);

    auto* tableLabel = new QLabel(QStringLiteral("T&able:"), this);
    m_pTable = new QComboBox(this);
    m_pTable->setObjectName(QString::number(IDC_NEAR_TABLE));
    m_pTable->addItems({QStringLiteral("Lines Length"), QStringLiteral("Lines of Elements")});
    tableLabel->setBuddy(m_pTable);

    auto* groupLabel = new QLabel(QStringLiteral("Elemen&ts:"), this);
    m_pGroup = new CGroupChoiceCombo(context, this);
    m_pGroup->setObjectName(QString::number(IDC_NEAR_GROUP));
    groupLabel->setBuddy(m_pGroup);
    auto* groups = new QPushButton(QStringLiteral("G&roups..."), this);
    groups->setObjectName(QString::number(ID_GROUPS));
    // An auto-default button can take the Enter key in a dialog; here Enter belongs to the fields,
    // where it starts the search.
    groups->setAutoDefault(false);

    auto* minLabel = new QLabel(QStringLiteral("Min. &intensity:"), this);
    m_pMinIntensity = new QLineEdit(this);
    m_pMinIntensity->setObjectName(QString::number(IDC_NEAR_MIN_INTENSITY));
    m_pMinIntensity->setPlaceholderText(QStringLiteral("any"));
    m_pMinIntensity->setToolTip(QStringLiteral("Lines Length: an arc or a spark intensity of at least this; Lines of "
                                               "Elements: a brightness of at least this."));
    m_pMinIntensity->setMaximumWidth(90);
    minLabel->setBuddy(m_pMinIntensity);

    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QString::number(IDC_NEAR_MESSAGE));
    m_pMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_pModel = new CNearLinesModel(this);
    m_pLines = new CCopyTableView(this);
    m_pLines->setObjectName(QString::number(IDC_NEAR_LINES));
    m_pLines->setModel(m_pModel);

    auto* fields = new QHBoxLayout;
    fields->addWidget(waveLabel);
    fields->addWidget(m_pWave);
    fields->addWidget(m_pAngstroms);
    fields->addWidget(m_pNanometres);
    fields->addSpacing(10);
    fields->addWidget(toleranceLabel);
    fields->addWidget(m_pTolerance);
    fields->addWidget(m_pToleranceUnit);
    fields->addSpacing(10);
    fields->addWidget(tableLabel);
    fields->addWidget(m_pTable);
    fields->addSpacing(10);
    fields->addWidget(groupLabel);
    fields->addWidget(m_pGroup, 1);
    fields->addWidget(groups);
    fields->addSpacing(10);
    fields->addWidget(minLabel);
    fields->addWidget(m_pMinIntensity);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(fields);
    outer->addWidget(m_pMessage);
    outer->addWidget(m_pLines, 1);

    // Each call places its second widget right after its first, so the pairs have to follow one
    // another from left to right to form one chain.
    setTabOrder(m_pWave, m_pAngstroms);
    setTabOrder(m_pAngstroms, m_pNanometres);
    setTabOrder(m_pNanometres, m_pTolerance);
    setTabOrder(m_pTolerance, m_pTable);
    setTabOrder(m_pTable, m_pGroup);
    setTabOrder(m_pGroup, groups);
    setTabOrder(groups, m_pMinIntensity);
    setTabOrder(m_pMinIntensity, m_pLines);

    // Up and Down are caught in eventFilter before the field sees them.
    m_pWave->installEventFilter(this);
    for (QLineEdit* edit : {m_pWave, m_pTolerance, m_pMinIntensity})
        connect(edit, &QLineEdit::returnPressed, this, [this] { Lookup(); });
    // Only one of the two radio buttons is connected. A switch toggles both, and listening to both
    // would convert the texts twice.
    connect(m_pNanometres, &QRadioButton::toggled, this, &CLinesNearWnd::OnUnitChanged);
    // Before the first search these changes stay silent; otherwise choosing a table with no
    // wavelength typed would bring up an error.
    const auto again = [this] {
        if (m_bShown)
            Lookup();
    };
    connect(m_pTable, &QComboBox::currentIndexChanged, this, again);
    // The signal activated comes from the user's choice alone, so filling the list again or
    // choosing a group from code starts no search.
    connect(m_pGroup, &QComboBox::activated, this, again);
    connect(groups, &QPushButton::clicked, this, &CLinesNearWnd::OnGroups);

    RestoreSettings();
    ShowMessage(LoadResString(IDS_NEAR_NO_WAVELENGTH), false);
}

CLinesNearWnd::~CLinesNearWnd() = default;

WaveUnit CLinesNearWnd::Unit() const
{
    return m_pNanometres->isChecked() ? WaveUnit::Nanometre : WaveUnit::Angstrom;
}

QString CLinesNearWnd::UnitName() const
{
    return WaveUnitName(Unit());
}

// Clearing the style sheet for ordinary messages matters, as the red of an earlier error would
// stay otherwise.
void CLinesNearWnd::ShowMessage(const QString& text, bool error)
{
    m_pMessage->setText(text);
    m_pMessage->setStyleSheet(error ? QStringLiteral("color: #b00000; font-weight: bold;") : QString());
}

// Turns the fields into a query, or returns nothing after naming the first bad field in the
// message line and moving the focus to it. Wavelength and tolerance stay in the unit chosen, which
// travels with them in the query. Both must be above zero. An empty tolerance leaves the value
// unset, which stands for each line's own precision, and an empty intensity sets no limit.
std::optional<NearQuery> CLinesNearWnd::ReadQuery()
{
    NearQuery q;
    q.unit = Unit();
    const QString wave = m_pWave->text().trimmed();
    if (wave.isEmpty()) {
        ShowMessage(LoadResString(IDS_NEAR_NO_WAVELENGTH), true);
        m_pWave->setFocus();
        return std::nullopt;
    }
    const std::optional<double> value = CPeakList::ReadNumber(wave);
    if (!value || *value <= 0) {
        ShowMessage(LoadResString(IDS_NEAR_BAD_WAVELENGTH).arg(wave), true);
        m_pWave->setFocus();
        m_pWave->selectAll();
        return std::nullopt;
    }
    q.wave = *value;
    const QString tolerance = m_pTolerance->text().trimmed();
    if (!tolerance.isEmpty()) {
        const std::optional<double> t = CPeakList::ReadNumber(tolerance);
        if (!t || *t <= 0) {
            ShowMessage(LoadResString(IDS_NEAR_BAD_TOLERANCE).arg(tolerance), true);
            m_pTolerance->setFocus();
            m_pTolerance->selectAll();
            return std::nullopt;
        }
        q.tolerance = *t;
    }
    const QString min = m_pMinIntensity->text().trimmed();
    if (!min.isEmpty()) {
        bool ok = false;
        // Whole numbers only: "10.5" is refused, not cut to 10.
        const int n = min.toInt(&ok);
        if (!ok) {
            ShowMessage(LoadResString(IDS_NEAR_BAD_INTENSITY).arg(min), true);
            m_pMinIntensity->setFocus();
            m_pMinIntensity->selectAll();
            return std::nullopt;
        }
        q.minIntensity = n;
    }
    q.table = m_pTable->currentIndex() == 1 ? LineTable::ElementLines : LineTable::WaveLengths;
    // For all elements the group has no members to give, and the list of symbols stays empty.
    for (int slot : m_pGroup->ChosenMembers())
        q.symbols << m_context.Elements()[size_t(slot)].symbol;
    return q;
}

// Runs the search for what the fields say and shows the result. Returns false when a field is bad,
// the database is not open or the search fails; the table then keeps its earlier lines. Finding no
// line is a success: the table is emptied and the message says so.
bool CLinesNearWnd::Lookup()
{
    const std::optional<NearQuery> query = ReadQuery();
    if (!query)
        return false;
    // Saved once the fields have proved readable, so bad input does not come back at the next
    // start. A search that fails afterwards does not undo it.
    SaveSettings();
    CDaoDatabase* lines = m_context.LinesDatabase();
    if (!lines || !lines->IsOpen()) {
        ShowMessage(LoadResString(IDS_NEAR_NOT_IN_SYSTEM), true);
        return false;
    }
    std::vector<NearLine> found;
    QString error;
    {
        // The inner block ends the wait cursor's life as soon as the search is over, before the
        // table is filled.
        CContextWaitCursor wait(m_context);
        if (!CLinesNear(*lines).Find(*query, found, &error)) {
            ShowMessage(error, true);
            return false;
        }
    }
    // The count is taken first, because the next line moves the lines into the model.
    const size_t count = found.size();
    m_pModel->SetLines(std::move(found), query->table, query->unit == WaveUnit::Nanometre);
    m_pLines->resizeColumnsToContents();
    // Set even when nothing was found, so that choosing another table or group then searches again
    // by itself.
    m_bShown = true;
    const QString where = m_pWave->text().trimmed() + QLatin1Char(' ') + UnitName();
    const QString within = query->tolerance
                               ? QStringLiteral("\u00b1%1 %2").arg(m_pTolerance->text().trimmed(), UnitName())
                               : QStringLiteral("each line's precision");
    if (count == 0)
        ShowMessage(LoadResString(IDS_NEAR_NONE).arg(within, where), false);
    else if (count == 1)
        ShowMessage(LoadResString(IDS_NEAR_FOUND_ONE).arg(within, where), false);
    else
        ShowMessage(LoadResString(IDS_NEAR_FOUND).arg(qulonglong(count)).arg(within, where), false);
    if (count > 0)
        m_pLines->selectRow(0);
    return true;
}

// Moves to the next line above or below the typed wavelength. The query is read as for a search,
// so the table, the group and the least intensity go along with it. When there is no further line,
// or on an error, the wavelength field and the table stay as they are.
bool CLinesNearWnd::Step(bool up)
{
    const std::optional<NearQuery> query = ReadQuery();
    if (!query)
        return false;
    CDaoDatabase* lines = m_context.LinesDatabase();
    if (!lines || !lines->IsOpen()) {
        ShowMessage(LoadResString(IDS_NEAR_NOT_IN_SYSTEM), true);
        return false;
    }
    std::optional<double> next;
    int decimals = 0;
    QString error;
    {
        CContextWaitCursor wait(m_context);
        if (!CLinesNear(*lines).Step(*query, up, next, decimals, &error)) {
            ShowMessage(error, true);
            return false;
        }
    }
    if (!next) {
        ShowMessage(LoadResString(IDS_NEAR_NO_LINE_BEYOND)
                        .arg(up ? QStringLiteral("above") : QStringLiteral("below"),
                             m_pWave->text().trimmed() + QLatin1Char(' ') + UnitName()),
                    false);
        return false;
    }
    // The text has to be set before Lookup, which reads the field again. It is written with the
    // decimals the search returned for that line, in the unit of the query.
    m_pWave->setText(LinePrecision::WaveText(*next, decimals, query->unit == WaveUnit::Nanometre));
    return Lookup();
}

// Without selected rows the clipboard is left alone and the caller gets false.
bool CLinesNearWnd::CopySelectedRows()
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_pLines->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty())
        return false;
    QApplication::clipboard()->setText(m_pModel->RowsText(rows));
    return true;
}

void CLinesNearWnd::FocusWavelength()
{
    m_pWave->setFocus(Qt::OtherFocusReason);
    m_pWave->selectAll();
}

void CLinesNearWnd::ReloadGroups()
{
    m_pGroup->Reload();
    // Groups could not be read before the user logged on.
    if (m_pGroup->ChosenGroup().isEmpty())
        m_pGroup->ChooseGroup(TarvoSettings::GetProfileString(kGroupEntry));
}

bool CLinesNearWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pWave && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the key from the field. The result of Step is not needed, since it
        // has shown its own message.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Rewrites the wavelength and the tolerance in the new unit, so that they still mean the same:
// 3247.54 with 0.1 Å becomes 324.754 with 0.01 nm. The texts are converted before the search,
// which reads them together with the new unit.
void CLinesNearWnd::OnUnitChanged(bool nanometres)
{
    m_pWave->setText(Converted(m_pWave->text(), nanometres));
    m_pTolerance->setText(Converted(m_pTolerance->text(), nanometres));
    m_pToleranceUnit->setText(UnitName());
    if (m_bShown)
        Lookup();
}

void CLinesNearWnd::OnGroups()
{
    CGroupsDlg dialog(m_context, this);
    // The dialog's signal is passed on as this window's own while the dialog is open, so listeners
    // hear of a change before it closes.
    connect(&dialog, &CGroupsDlg::groupsChanged, this, &CLinesNearWnd::groupsChanged);
    RunModal(dialog);
    // Reloads after any way of closing the dialog, as groups may have changed before a cancel.
    m_pGroup->Reload();
}

// The wavelength and the tolerance are stored as typed, in the unit stored beside them; the table
// is stored by its position in the list and the group by its name.
void CLinesNearWnd::SaveSettings() const
{
    TarvoSettings::WriteProfileString(kWaveEntry, m_pWave->text().trimmed());
    TarvoSettings::WriteProfileString(kToleranceEntry, m_pTolerance->text().trimmed());
    TarvoSettings::WriteProfileString(kUnitEntry,
                                      m_pNanometres->isChecked() ? QStringLiteral("nm") : QStringLiteral("A"));
    TarvoSettings::WriteProfileString(kTableEntry, QString::number(m_pTable->currentIndex()));
    TarvoSettings::WriteProfileString(kGroupEntry, m_pGroup->ChosenGroup());
    TarvoSettings::WriteProfileString(kMinIntensityEntry, m_pMinIntensity->text().trimmed());
}

void CLinesNearWnd::RestoreSettings()
{
    {
        // The stored texts already are in the stored unit, so the switch must not convert
        // anything. With the signal blocked OnUnitChanged does not run, and the unit beside the
        // tolerance is set here.
        const QSignalBlocker quiet(m_pNanometres);
        const bool nm = TarvoSettings::GetProfileString(kUnitEntry) == QLatin1String("nm");
        m_pNanometres->setChecked(nm);
        m_pAngstroms->setChecked(!nm);
        m_pToleranceUnit->setText(UnitName());
    }
    m_pWave->setText(TarvoSettings::GetProfileString(kWaveEntry));
    m_pTolerance->setText(TarvoSettings::GetProfileString(kToleranceEntry));
    m_pMinIntensity->setText(TarvoSettings::GetProfileString(kMinIntensityEntry));
    const QSignalBlocker quiet(m_pTable);
    // Any stored value other than "1", a missing one included, selects the first table.
    m_pTable->setCurrentIndex(TarvoSettings::GetProfileString(kTableEntry) == QLatin1String("1") ? 1 : 0);
    // The groups have to be read before one of them can be chosen by name.
    m_pGroup->Reload();
    m_pGroup->ChooseGroup(TarvoSettings::GetProfileString(kGroupEntry));
}
