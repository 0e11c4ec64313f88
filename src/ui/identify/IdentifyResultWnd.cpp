/*
 * Shows one identification as a summary, two tables and a graph, and saves or exports it. The
 * constructor builds the views over m_identification, fills the graph once and selects the first
 * element. From then on the tables' current rows drive the highlights in the graph, and a peak
 * picked in the graph goes through the peak table's selection. Save gives the identification its
 * name and sets m_bSaved, which CanClose consults before the window may go.
 */
#include "identify/IdentifyResultWnd.h"

#include "data/LinesContext.h"
#include "identify/CopyTableView.h"
#include "identify/ElementRanksModel.h"
#include "identify/IdentificationSavingDlg.h"
#include "identify/IdentifyGraph.h"
#include "identify/IdentifyStore.h"
#include "identify/LineStore.h"
#include "identify/PeakTableModel.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace {
// The elements whose lines the graph shows beyond those that took peaks.
constexpr size_t kShownWhenNoneFound = 3;

// Makes a proposed file name out of free text: each character that Windows refuses in file names
// becomes an underscore, then white space is trimmed and runs of it become one space. "Cu:
// a/b-peaks" gives "Cu_ a_b-peaks". Without this a slash in a saved name would be read as a
// folder.
QString FileNamePart(QString name)
{
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (kForbidden.contains(c))
            c = QLatin1Char('_');
    name = name.simplified();
    return name.isEmpty() ? QStringLiteral("Identification") : name;
}
} // namespace

// The identification is moved into its member first, and m_bSaved then reads the member, not the
// emptied parameter. This relies on m_identification being declared before m_bSaved in the class.
// An identification that arrives with a name counts as saved.
CIdentifyResultWnd::CIdentifyResultWnd(ILinesContext& context, CIdentification identification,
                                       std::shared_ptr<const CLineStore> lines, QWidget* parent)
    : QWidget(parent), m_context(context), m_identification(std::move(identification)),
      m_bSaved(!m_identification.m_strName.isEmpty())
{
    setObjectName(QString::number(IDD));
    m_pElementsModel = std::make_unique<CElementRanksModel>(m_identification, context.Elements());
    m_pPeaksModel = std::make_unique<CPeakTableModel>(m_identification, context.Elements());

    m_pSummary = new QLabel(this);
    m_pSummary->setObjectName(QString::number(IDC_RESULT_SUMMARY));
    m_pSummary->setWordWrap(true);
    m_pSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QString summary = m_identification.Summary();
    // The summary stays short: rows of the peak list that could not be used are listed one per
    // line in the tool tip, and the text points to it only when there are some.
    if (!m_identification.m_badRows.empty()) {
        QStringList rows;
        for (const BadRow& row : m_identification.m_badRows)
            rows << CPeakList::BadRowMessage(row);
        m_pSummary->setToolTip(rows.join(QLatin1Char('\n')));
        summary += QStringLiteral(" (point here for them)");
    }
    m_pSummary->setText(summary);

    m_pElements = new CCopyTableView(this);
    m_pElements->setObjectName(QString::number(IDC_RESULT_ELEMENTS));
    m_pElements->setModel(m_pElementsModel.get());
    m_pElements->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pElements->resizeColumnsToContents();
    m_pElements->setColumnWidth(CElementRanksModel::kEvidence, 420);
    m_pPeaks = new CCopyTableView(this);
    m_pPeaks->setObjectName(QString::number(IDC_RESULT_PEAKS));
    m_pPeaks->setModel(m_pPeaksModel.get());
    m_pPeaks->resizeColumnsToContents();
    m_pGraph = new CIdentifyGraph(this);
    m_pGraph->setObjectName(QString::number(IDC_RESULT_GRAPH));

    auto* elementsLabel = new QLabel(QStringLiteral("Ele&ments, best first:"), this);
    elementsLabel->setBuddy(m_pElements);
    auto* peaksLabel = new QLabel(QStringLiteral("&Peaks and their lines:"), this);
    peaksLabel->setBuddy(m_pPeaks);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(elementsLabel);
    leftLayout->addWidget(m_pElements);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(peaksLabel);
    rightLayout->addWidget(m_pPeaks);
    auto* tables = new QSplitter(Qt::Horizontal, this);
    tables->addWidget(left);
    tables->addWidget(right);
    tables->setStretchFactor(0, 1);
    tables->setStretchFactor(1, 1);
    auto* rows = new QSplitter(Qt::Vertical, this);
    rows->addWidget(tables);
    rows->addWidget(m_pGraph);
    rows->setStretchFactor(0, 3);
    rows->setStretchFactor(1, 2);

    // The access keys of the main window's menus (Alt+F, E, V, L, S, W, H)
    // stay theirs: the window sits in the main window.
    auto* save = new QPushButton(QStringLiteral("S&ave..."), this);
    save->setObjectName(QString::number(IDC_RESULT_SAVE));
    auto* elementsCsv = new QPushButton(QStringLiteral("Elements as &CSV..."), this);
    elementsCsv->setObjectName(QString::number(IDC_RESULT_ELEMENTS_CSV));
    auto* peaksCsv = new QPushButton(QStringLiteral("Pea&ks as CSV..."), this);
    peaksCsv->setObjectName(QString::number(IDC_RESULT_PEAKS_CSV));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(elementsCsv);
    buttons->addWidget(peaksCsv);
    buttons->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_pSummary);
    outer->addWidget(rows, 1);
    outer->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &CIdentifyResultWnd::Save);
    connect(elementsCsv, &QPushButton::clicked, this, &CIdentifyResultWnd::ExportElements);
    connect(peaksCsv, &QPushButton::clicked, this, &CIdentifyResultWnd::ExportPeaks);
    // A view gets its selection model from setModel, so these connections have to come after the
    // models are set. A later setModel would bring a new selection model without them.
    connect(m_pElements->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CIdentifyResultWnd::OnElementChosen);
    connect(m_pPeaks->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CIdentifyResultWnd::OnPeakChosen);
    // Selecting the row runs OnPeakChosen, which marks the peak in the graph once more. SelectPeak
    // emits nothing, so this does not go round in a circle.
    connect(m_pGraph, &CIdentifyGraph::peakPicked, this, [this](int peak) { m_pPeaks->selectRow(peak); });

    // The graph is filled before the first row is selected, because filling it clears the marked
    // element. The line store passed in is used here and not kept by the window.
    FillGraph(lines ? lines : m_identification.m_result.lines);
    setWindowTitle(Title());
    if (m_pElementsModel->rowCount() > 0)
        m_pElements->selectRow(0);
}

// Defined here, where the model classes are complete: the header only declares them, and
// unique_ptr needs the full types to delete them.
CIdentifyResultWnd::~CIdentifyResultWnd() = default;

QString CIdentifyResultWnd::Title() const
{
    const QString name =
        m_identification.m_strName.isEmpty() ? m_identification.m_strSource : m_identification.m_strName;
    return QStringLiteral("Identification: ") + name;
}

// Loads the graph with the lines of the elements shown and with the measured peaks. The result and
// the line store hold wavelengths in angstroms, so both are divided by perUnit to reach the unit
// of the peak list: with 10 angstroms to the nanometre, 3247.5 becomes 324.75.
void CIdentifyResultWnd::FillGraph(const std::shared_ptr<const CLineStore>& lines)
{
    const IdentifyResult& r = m_identification.m_result;
    const bool nm = m_identification.m_format.unit == WaveUnit::Nanometre;
    const double perUnit = AngstromsPerUnit(m_identification.m_format.unit);
    std::set<int> shown;
    for (const ElementRank& e : r.elements)
        if (e.present)
            shown.insert(e.slot);
    for (size_t i = 0; shown.empty() && i < r.elements.size() && i < kShownWhenNoneFound; ++i)
        shown.insert(r.elements[i].slot);
    std::vector<CIdentifyGraph::Line> points;
    if (lines && r.PeakCount() > 0) {
        // Lines a little outside the searched range are shown too: 2 % of its width on each side,
        // but at least 1 angstrom. A range of 3000 to 3500 gets 10 on each side; one of 3000 to
        // 3020 would get 0.4 and so gets 1.
        const double margin = std::max(1.0, 0.02 * (r.rangeHi - r.rangeLo));
        // Starts at the first line inside the widened range and stops at the first one beyond it,
        // which relies on the store being sorted by wavelength.
        for (size_t i = lines->LowerBound(r.rangeLo - margin);
             i < lines->Size() && lines->Wave(i) <= r.rangeHi + margin; ++i)
            if (shown.count(lines->Slot(i)))
                points.push_back({lines->Wave(i) / perUnit, lines->Strength(i),
                                  m_context.Elements()[size_t(lines->Slot(i))].symbol});
    }
    std::vector<double> peaks;
    // Order and count are kept, since a peak's index in the graph is also its row in the peak
    // table.
    for (double p : r.peaks)
        peaks.push_back(p / perUnit);
    m_pGraph->SetContents(points, std::move(peaks), nm ? QStringLiteral("nm") : QStringLiteral("\u00c5"));
}

void CIdentifyResultWnd::OnElementChosen()
{
    const QString symbol = m_pElementsModel->Symbol(m_pElements->currentIndex().row());
    // Without a symbol the element marked before stays marked.
    if (!symbol.isEmpty())
        m_pGraph->MarkElement(symbol);
}

void CIdentifyResultWnd::OnPeakChosen()
{
    // With no current row the index is -1, the same value the graph uses for no chosen peak.
    m_pGraph->SelectPeak(m_pPeaks->currentIndex().row());
}

// Proposes the present name, or else the source file's name without its last suffix: "run.1.csv"
// proposes "run.1". The contents are made before the dialog opens, so each try in it writes the
// same data. Name, saved flag and title change only after the dialog was accepted; a cancel leaves
// them as they were.
bool CIdentifyResultWnd::Save()
{
    QString proposed = m_identification.m_strName;
    if (proposed.isEmpty())
        proposed = QFileInfo(m_identification.m_strSource).completeBaseName();
    const QByteArray contents = m_identification.ToJson();
    const QString current = m_identification.m_strName;
    CIdentificationSavingDlg dlg(
        proposed,
        [this, contents, current](const QString& name) {
            CIdentifyStore store(m_context);
            // The last argument is true only for the name this identification already has, so
            // saving again under it is told apart from taking the name of another. Any text
            // returned here keeps the dialog open and is shown in it.
            switch (store.Write(name, contents, name == current)) {
            case CIdentifyStore::WriteResult::Written:
                return QString();
            case CIdentifyStore::WriteResult::NameTaken:
                return LoadResString(IDS_IDENTIFICATION_NAME_EXISTS);
            case CIdentifyStore::WriteResult::Failed:
                break;
            }
            return FormatResString(IDS_IDENTIFICATION_NOT_SAVED, store.LastError());
        },
        this);
    if (RunModal(dlg) != QDialog::Accepted)
        return false;
    m_identification.m_strName = dlg.m_strName;
    m_bSaved = true;
    setWindowTitle(Title());
    emit titleChanged(Title());
    return true;
}

// Shared by both exports: what names the table in the dialog's title and in the proposed file
// name, such as "run.1-peaks.csv". The csv bytes are ready before the user is asked, and a failed
// write is reported with the path and the reason.
bool CIdentifyResultWnd::ExportCsv(const QByteArray& csv, const QString& what)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString base = m_identification.m_strName.isEmpty()
                             ? QFileInfo(m_identification.m_strSource).completeBaseName()
                             : m_identification.m_strName;
    QFileDialog dlg(this, QStringLiteral("Save the %1 as CSV").arg(what), folder);
    dlg.setObjectName(QStringLiteral("SaveIdentificationCsv"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(QStringLiteral("CSV files (*.csv)"));
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    dlg.selectFile(FileNamePart(base + QLatin1Char('-') + what) + QStringLiteral(".csv"));
    if (RunModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    const QString path = dlg.selectedFiles().constFirst();
    QString error;
    if (!CIdentification::SaveCsv(csv, path, &error)) {
        TarvoMessageBox(FormatResString(IDS_IDENTIFY_CSV_NOT_SAVED, QDir::toNativeSeparators(path), error), QString(),
                        MB_ICONEXCLAMATION, this);
        return false;
    }
    return true;
}

bool CIdentifyResultWnd::ExportElements()
{
    return ExportCsv(m_identification.ElementsCsv(m_context.Elements()), QStringLiteral("elements"));
}

bool CIdentifyResultWnd::ExportPeaks()
{
    return ExportCsv(m_identification.PeaksCsv(m_context.Elements()), QStringLiteral("peaks"));
}

// Answering Yes passes on the result of Save, so cancelling the name dialog also keeps the window
// open. No lets it close but leaves m_bSaved false, so a second call would ask again. Cancel, or
// any other answer, keeps it open.
bool CIdentifyResultWnd::CanClose()
{
    if (m_bSaved)
        return true;
    switch (TarvoMessageBox(FormatResString(IDS_SAVE_IDENTIFICATION, m_identification.m_strSource), QString(),
                            MB_YESNOCANCEL | MB_ICONQUESTION, this)) {
    case IDYES:
        return Save();
    case IDNO:
        return true;
    default:
        return false;
    }
}

// Ignoring the event is what stops Qt from closing the window.
void CIdentifyResultWnd::closeEvent(QCloseEvent* event)
{
    if (CanClose())
        event->accept();
    else
        event->ignore();
}
