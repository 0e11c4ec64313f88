#include "app/InformationDlg.h"

#include "Dao.h"
#include "app/StatusProgressCtrl.h"
#include "app/TarvoApp.h"
#include "data/ProgramFiles.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {
// Room beside a cell's text: the item's margins and the column gap.
constexpr int kCellPadding = 16;
// What a title bar shows beside the caption: the icon and the buttons.
const char* const kByElements = "Table by Elements";
// Both texts are used twice: as the captions at first, and inside the message that replaces a
// caption when its table is empty.
const char* const kByWaves = "Table by Waves Lengths";

QTreeWidget* MakeList(QWidget* parent, int id)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::number(id));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    list->setMinimumHeight(150);
    // A list has no columns until InsertColumns runs. FitColumns relies on the count to pass over
    // a list that is not filled yet.
    list->setColumnCount(0);
    return list;
}

// "Files in use": one selectable line per file, so that a path can be
// copied into a file manager or a terminal.
QGroupBox* MakeFilesBox(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Files in use"), parent);
    auto* form = new QFormLayout(box);
    // The name becomes the label's object name, by which ShowFiles and FileText find the row, so
    // it must match the names used there; the caption is only shown.
    const struct {
        const char* name;
        const char* caption;
    } rows[] = {{"Layout", "Layout:"},
                {"LinesDatabase", "Lines database:"},
                {"FiltersDatabase", "Filters database:"},
                {"WorkgroupFile", "Workgroup file:"},
                {"ReportTemplates", "Report templates:"}};
    for (const auto& row : rows) {
        auto* value = new QLabel(box);
        value->setObjectName(QLatin1String(row.name));
        // Without this QLabel guesses the format, and a path that looks like markup would not be
        // shown as it is written.
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Paths stay whole on their lines; only the sentence wraps.
        value->setWordWrap(qstrcmp(row.name, "Layout") == 0);
        form->addRow(QLatin1String(row.caption), value);
    }
    return box;
}

void InsertColumns(QTreeWidget* list)
{
    const struct {
        unsigned caption;
        int width;
    } columns[] = {{IDS_COLUMN_ELEMENT, 28}, {IDS_COLUMN_LINES_LENGTH, 100}, {IDS_COLUMN_LINES, 50}};
    QStringList captions;
    for (const auto& c : columns)
        captions << LoadResString(c.caption);
    // The lines database holds ångströms.
    captions[1] += QStringLiteral(" (%1)").arg(LoadResString(IDS_WAVE_UNIT_ANGSTROM));
    list->setColumnCount(3);
    list->setHeaderLabels(captions);
    // The widths are pixels of the classic 8-point dialog font; they grow
    // with a larger font so that the texts and captions still fit.
    const double scale = std::max(1.0, list->fontMetrics().averageCharWidth() / 5.0);
    const QFontMetrics header(list->header()->font());
    for (int i = 0; i < 3; ++i) {
        // Never narrower than the caption.
        const int captionWidth = header.horizontalAdvance(captions[i]) + 16;
        // With an average character 10 pixels wide the scale is 2, so the first column asks for 28
        // * 2 = 56 pixels and gets more only if its caption is wider. A font narrower than 5
        // pixels does not shrink the columns, as the scale stays at 1 or above.
        list->setColumnWidth(i, std::max(static_cast<int>(columns[i].width * scale), captionWidth));
        list->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
    }
}
} // namespace

CInformationDlg::CInformationDlg(QWidget* parent) : CDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Information on Tarvolin Lines Database"));
    auto* layout = new QVBoxLayout(this);
    m_pByElements = MakeList(this, IDC_TABLE_BY_ELEMENTS);
    m_pByWaves = MakeList(this, IDC_TABLE_BY_WAVES);
    // The captions are kept as members because FillList changes their text when a table has no
    // lines.
    m_pByElementsCaption = new QLabel(QString::fromLatin1(kByElements), this);
    m_pByElementsCaption->setBuddy(m_pByElements);
    m_pByWavesCaption = new QLabel(QString::fromLatin1(kByWaves), this);
    m_pByWavesCaption->setBuddy(m_pByWaves);
    layout->addWidget(m_pByElementsCaption);
    layout->addWidget(m_pByElements);
    layout->addWidget(m_pByWavesCaption);
    layout->addWidget(m_pByWaves);
    layout->addWidget(MakeFilesBox(this));
    layout->addWidget(MakeButtons(QStringLiteral("OK"), QString()));
    setMinimumWidth(TitleWidth());
    // The starting width is 340 pixels or the title's width, whichever is larger.
    resize(std::max(340, TitleWidth()), 460);
}

QLabel* CInformationDlg::Caption(int listId) const
{
    if (listId == IDC_TABLE_BY_ELEMENTS)
        return m_pByElementsCaption;
    if (listId == IDC_TABLE_BY_WAVES)
        return m_pByWavesCaption;
    return nullptr;
}

// Finds for each column the widest of its present width, its header and its cell texts over both
// lists, then sets that width in both, so that the two tables line up. If the widest text of a
// column measures 40 pixels in one list and 60 in the other, both get at least 60 + 16 = 76. The
// present width counts too, so a column is never made narrower here.
void CInformationDlg::FitColumns()
{
    QTreeWidget* lists[] = {m_pByElements, m_pByWaves};
    // The counts can differ: when FillList calls this for the first list, the second has no
    // columns yet.
    const int columns = std::max(m_pByElements->columnCount(), m_pByWaves->columnCount());
    std::vector<int> widths(columns, 0);
    for (QTreeWidget* list : lists) {
        const QFontMetrics cells(list->font());
        const QFontMetrics header(list->header()->font());
        for (int c = 0; c < list->columnCount(); ++c) {
            int width =
                std::max(list->columnWidth(c), header.horizontalAdvance(list->headerItem()->text(c)) + kCellPadding);
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                width = std::max(width, cells.horizontalAdvance(list->topLevelItem(r)->text(c)) + kCellPadding);
            widths[c] = std::max(widths[c], width);
        }
    }
    int total = 0;
    for (int w : widths)
        total += w;
    for (QTreeWidget* list : lists) {
        for (int c = 0; c < list->columnCount(); ++c)
            list->setColumnWidth(c, widths[c]);
        // Room for every column and the vertical scroll bar: nothing is cut
        // and the list never scrolls sideways.
        const int scrollBar = list->verticalScrollBar()->sizeHint().width();
        // The total covers the shared widths, so a list still without columns gets the same
        // minimum width.
        list->setMinimumWidth(total + 2 * list->frameWidth() + scrollBar);
    }
    // The dialog only grows, and only in width; one that is already wide enough keeps its size.
    if (width() < minimumSizeHint().width())
        resize(minimumSizeHint().width(), height());
}

QTreeWidget* CInformationDlg::List(int id) const
{
    return Control<QTreeWidget>(id);
}

QString CInformationDlg::FileText(const QString& row) const
{
    // A row name that matches no label gives an empty string.
    const auto* label = findChild<QLabel*>(row);
    return label ? label->text() : QString();
}

void CInformationDlg::ShowFiles(const CProgramFiles& files, const QStringList& templateFolders)
{
    QString layout;
    // The portable case is tested first; whether the data folder is shared matters only for an
    // installed program.
    if (!files.IsInstalled())
        layout = QStringLiteral("Portable: every file is next to the program, in %1").arg(files.ProgramFolder());
    else if (files.IsSharedDataFolder())
        layout = QStringLiteral("Installed: the filters and the user accounts are in the folder that the setting "
                                "DataFolder names for every user of this computer");
    else
        layout = QStringLiteral("Installed: your filters and user accounts are in your own data folder");
    // Finds the label by its object name and does nothing when there is none. The template folders
    // go into a single label, joined by newlines, so each folder has its own line.
    const auto set = [this](const char* row, const QString& text) {
        if (auto* label = findChild<QLabel*>(QLatin1String(row)))
            label->setText(text);
    };
    set("Layout", layout);
    set("LinesDatabase", files.LinesDbPath());
    set("FiltersDatabase", files.FiltersDbPath());
    set("WorkgroupFile", files.WorkgroupFilePath());
    set("ReportTemplates", templateFolders.join(QLatin1Char('\n')));
}

bool CInformationDlg::OnInitDialog()
{
    if (CTarvoApp* app = TarvoApp()) {
        ShowFiles(app->Files(), app->ReportsFolders());
        // On a server the filters and the accounts are the server's.
        if (app->IsServer() && app->m_pWorkspace) {
            const QString server = QStringLiteral("%1 (database server)").arg(app->m_pWorkspace->Server().Display());
            for (const char* row : {"FiltersDatabase", "WorkgroupFile"})
                if (auto* label = findChild<QLabel*>(QLatin1String(row)))
                    label->setText(server);
        }
    }
    FillList(m_pByElements, QStringLiteral("ElementLines"));
    FillList(m_pByWaves, QStringLiteral("WaveLengths"));
    FitColumns();
    return true;
}

// Works in two passes: the first adds a row for each element, the second completes the rows with
// range and count. The list must be empty at the start, because the second pass finds a row by the
// element's index in symbols. False means that there is no database or that a query failed; rows
// added before the failure stay.
bool CInformationDlg::FillList(QTreeWidget* list, const QString& table)
{
    // Comes before the test for the database, so that a list without data still has its headers.
    InsertColumns(list);
    CTarvoApp* app = TarvoApp();
    if (!app || !app->m_pLinesDB)
        return false;
    CStatusProgressCtrl progress(LoadResString(IDS_INQUIRY_EXECUTION), 100, 0, 1);
    // From here on, EndBusy() has to be called before each return, including those in the catch
    // blocks.
    app->BeginBusy();

    QStringList symbols;
    try {
        CDaoRecordset rs(app->m_pLinesDB);
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT DISTINCT Element FROM %1 ORDER BY Element").arg(table));
        // An empty table has no row to move to.
        if (!(rs.IsBOF() && rs.IsEOF())) {
            // A DAO dynaset counts only the records visited so far. Going to the last one makes
            // GetRecordCount() complete for the progress range, and going back lets the loop start
            // at the first.
            rs.MoveLast();
            rs.MoveFirst();
        }
        progress.SetRangeAndStep(static_cast<int>(rs.GetRecordCount()), 0, 1);
        progress.Show();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const QString symbol = rs.GetFieldValue(QStringLiteral("Element")).toString();
            symbols << symbol;
            auto* item = new QTreeWidgetItem(list);
            item->setText(0, symbol);
            progress.StepIt();
        }
        rs.Close();
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        app->EndBusy();
        return false;
    }

    progress.Hide();
    // The second pass counts from zero again, with one step per element found; for an empty table
    // its loop does not run.
    progress.SetRangeAndStep(static_cast<int>(symbols.size()), 0, 1);
    progress.SetPos(0);
    progress.Show();
    for (int i = 0; i < symbols.size(); ++i) {
        try {
            CDaoRecordset rs(app->m_pLinesDB);
            // An aggregate query without GROUP BY returns exactly one row, which holds all three
            // values for the element.
            rs.Open(dbOpenDynaset,
                    QStringLiteral("SELECT Count(*) as cnt, MIN(Wave) as minw, MAX(Wave) as maxw FROM %1 WHERE "
                                   "Element='%2'")
                        .arg(table, SqlQuote(symbols[i])));
            rs.MoveLast();
            const double minw = rs.GetFieldValue(QStringLiteral("minw")).toDouble();
            const double maxw = rs.GetFieldValue(QStringLiteral("maxw")).toDouble();
            QTreeWidgetItem* item = list->topLevelItem(i);
            // Two decimals each: 2000.123 and 7999.9 are shown as "2000.12 - 7999.90".
            item->setText(1, QString::asprintf("%.2f - %.2f", minw, maxw));
            item->setText(2, QString::number(rs.GetFieldValue(QStringLiteral("cnt")).toInt64()));
            rs.Close();
        } catch (const CDaoException& e) {
            AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
            app->EndBusy();
            // The rows before this one are complete, while this one and those after it may show
            // only their element.
            return false;
        }
        progress.StepIt();
    }
    progress.Hide();
    app->EndBusy();
    if (list->topLevelItemCount() == 0) {
        // The list's pointer tells which caption to change and which table name goes into the
        // message.
        const bool byElements = list == m_pByElements;
        (byElements ? m_pByElementsCaption : m_pByWavesCaption)
            ->setText(
                LoadResString(IDS_TABLE_HAS_NO_LINES).arg(QString::fromLatin1(byElements ? kByElements : kByWaves)));
    }
    FitColumns();
    return true;
}
