/*
 * Shows the filled report as read-only rich text and routes the menu commands to saving, printing,
 * PDF export and the way back to the filter. The line width on screen follows the paper of the
 * host's printer, so the layout is applied at the first show, after each load and before printing.
 * A rebuild on activation needs two flags together: the view was deactivated since, and the
 * filter's state says the report is outdated. Screen, print and PDF share one text document.
 */
#include "reports/ReportView.h"

#include "filter/TarvoDoc.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/PopupMenu.h"
#include "platform/ResourceString.h"
#include "platform/RtfReader.h"
#include "platform/WaitCursor.h"
#include "reports/ReportDoc.h"
#include "reports/ReportHost.h"
#include "reports/ReportPrint.h"
#include "reports/ReportSwitch.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextFrame>

namespace {

const QString kPdfCaption = QStringLiteral("Export as PDF");
const QString kPdfFilter = QStringLiteral("PDF files (*.pdf)");

qreal TwipsToPixels(int twips)
{
    return static_cast<qreal>(twips) / CRtfReader::kTwipsPerPixel;
}

// A report title as a file name: no folder separators or characters other
// systems refuse.
QString FileNameOf(QString title)
{
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : title)
        if (kForbidden.contains(c))
            c = QLatin1Char('_');
    // Runs of spaces shrink to one and the ends are trimmed: "Group: A/B  Report" becomes "Group_
    // A_B Report". A title with nothing left falls back to "Report".
    title = title.simplified();
    return title.isEmpty() ? QStringLiteral("Report") : title;
}
} // namespace

CReportView::CReportView(IReportHost& host, QWidget* parent) : QTextEdit(parent), CWndView(this), m_host(host)
{
    setObjectName(QStringLiteral("ReportView"));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setWhatsThis(HelpPopupText(HID_REPORT_VIEW));
    HideCaret();
    BuildMessageMap();
}

CReportView::~CReportView() = default;

CReportDoc* CReportView::GetReportDoc() const
{
    return dynamic_cast<CReportDoc*>(GetDocument());
}

void CReportView::BuildMessageMap()
{
    // Saving, printing and export share this test, so they stay grey until a fill has produced
    // text.
    const auto hasReport = [this](CCmdUI& ui) { ui.Enable(HasReport()); };
    OnCommand(ID_FILE_SAVE_AS, [this] {
        if (CReportDoc* doc = GetReportDoc())
            doc->SaveReportAs();
    });
    OnUpdateCommandUI(ID_FILE_SAVE_AS, hasReport);
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnUpdateCommandUI(ID_FILE_PRINT, hasReport);
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnUpdateCommandUI(ID_FILE_PRINT_PREVIEW, hasReport);
    OnCommand(ID_REPORT_EXPORT_PDF, [this] { OnExportPdf(); });
    OnUpdateCommandUI(ID_REPORT_EXPORT_PDF, hasReport);

    OnCommand(ID_EDIT_COPY, [this] { copy(); });
    OnUpdateCommandUI(ID_EDIT_COPY, [this](CCmdUI& ui) { ui.Enable(textCursor().hasSelection()); });
    // A report is read-only, and filters are made, opened and saved from
    // their own windows.
    for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_EDIT_CUT, ID_EDIT_PASTE})
        OnUpdateCommandUI(id, [](CCmdUI& ui) { ui.Enable(false); });

    OnCommand(ID_SWITCH_FILTER_REPORT, [this] { OnSwitchToFilter(); });
    // The update doubles as the moment to write the template names, since the host's submenu may
    // not exist yet when the view is constructed.
    OnUpdateCommandUI(ID_SWITCH_FILTER_REPORT, [this](CCmdUI& ui) {
        ui.Enable(true);
        EnsureReportMenu();
    });
    // Both id ranges share one handler. IndexOf turns the id into a template index, which
    // OnReportCommand checks against the report's own list, so enabling all the ids here does no
    // more than offer them.
    const auto report = [this](unsigned id) { OnReportCommand(ReportTemplates::IndexOf(id)); };
    const auto enabled = [](CCmdUI& ui) { ui.Enable(true); };
    OnCommandRange(ID_REPORT_1, ID_REPORT_5, report);
    OnCommandRange(ID_REPORT_6, ID_REPORT_10, report);
    OnUpdateCommandUIRange(ID_REPORT_1, ID_REPORT_5, enabled);
    OnUpdateCommandUIRange(ID_REPORT_6, ID_REPORT_10, enabled);

    OnCommand(ID_HELP, [] { ShowHelp(HID_REPORT_VIEW, HELP_CONTEXT); });
}

bool CReportView::HasReport() const
{
    const CReportDoc* doc = GetReportDoc();
    return doc && !doc->m_strReportText.isEmpty();
}

void CReportView::OnInitialUpdate()
{
    CWndView::OnInitialUpdate();
    ApplyScreenLayout();
    setReadOnly(true);
}

void CReportView::ApplyScreenLayout()
{
    // Lines break where the printed page breaks them: the line is as wide
    // as the printer's paper, with the page's left and right margins.
    const qreal paperPoints = m_host.Printer().pageLayout().fullRectPoints().width();
    // A point is 20 twips, so paper 595 points wide gives 11900 twips, which kTwipsPerPixel then
    // turns into pixels.
    const int width = qRound(paperPoints * 20.0 / CRtfReader::kTwipsPerPixel);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    // The fixed width steps in when the printer's layout yields no usable paper width.
    setLineWrapColumnOrWidth(width > 0 ? width : 794);
    // The margins belong to the document's root frame and not to the widget, so they have to be
    // set again once a load has replaced the content.
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    const ReportPrint::TwipsMargins& m = ReportPrint::kScreenMargins;
    format.setLeftMargin(TwipsToPixels(m.left));
    format.setTopMargin(TwipsToPixels(m.top));
    format.setRightMargin(TwipsToPixels(m.right));
    format.setBottomMargin(TwipsToPixels(m.bottom));
    root->setFrameFormat(format);
}

void CReportView::OnReportLoaded()
{
    ApplyScreenLayout();
    // Brings the view back to the top and drops a selection that belonged to the old text.
    moveCursor(QTextCursor::Start);
    HideCaret();
}

void CReportView::HideCaret()
{
    setCursorWidth(0);
}

void CReportView::OnActivateView(bool activate, CView*, CView*)
{
    if (!activate) {
        // Noted so that the first activation of a new window, whose report was just filled by the
        // switch, does not fill it again.
        m_bWasDeactivated = true;
        return;
    }
    CReportDoc* doc = GetReportDoc();
    CTarvoDoc* filter = doc ? doc->m_pFilterDoc.data() : nullptr;
    // If the report is still current, m_bWasDeactivated stays set, and a later activation can
    // still rebuild.
    if (!m_bWasDeactivated || !filter || !filter->Report().m_bReportOutdated)
        return;
    // Both flags are cleared before the rebuild, so that an activation in the middle of it, say
    // after a message box, does not start another one.
    m_bWasDeactivated = false;
    filter->Report().m_bReportOutdated = false;
    // Built out of sight, so that the old report does not flicker through.
    HideCaret();
    setUpdatesEnabled(false);
    doc->InitReport(doc->m_pFilterFrame);
    HideCaret();
    setUpdatesEnabled(true);
}

void CReportView::EnsureReportMenu()
{
    if (m_bMenuBuilt)
        return;
    CReportDoc* doc = GetReportDoc();
    QMenu* menu = m_host.ReportMenu();
    // The flag stays unset while the document or the submenu is missing, so the next update or
    // context menu tries again.
    if (!doc || !menu)
        return;
    ReportSwitch::WriteReportMenu(*menu, doc->m_nReports, doc->m_astrReports);
    m_bMenuBuilt = true;
}

void CReportView::OnReportCommand(int index)
{
    CReportDoc* doc = GetReportDoc();
    if (!doc || index < 0 || index >= doc->m_nReports)
        return;
    // The choice goes into the report's own path. SwitchFilterReport copies it to the filter and
    // refills, which relies on this report's window being the active child.
    doc->m_strTemplatePath =
        ReportTemplates::PathOf(m_host.ReportsFolders(), doc->m_astrReports[static_cast<size_t>(index)]);
    ReportSwitch::SwitchFilterReport(m_host);
}

void CReportView::OnSwitchToFilter()
{
    CReportDoc* doc = GetReportDoc();
    QMdiSubWindow* filter = doc ? doc->m_pFilterFrame.data() : nullptr;
    // Activating the filter window makes CReportDoc mark the report outdated, so coming back to
    // this view rebuilds it.
    if (filter && filter->mdiArea())
        filter->mdiArea()->setActiveSubWindow(filter);
}

void CReportView::OnContextMenu(const QPoint& globalPos)
{
    // The context menu may be opened before any command update has run, so the names are written
    // here too.
    EnsureReportMenu();
    if (QMenu* menu = m_host.ReportMenu())
        TrackPopupMenu(*menu, globalPos);
}

void CReportView::contextMenuEvent(QContextMenuEvent* event)
{
    OnContextMenu(event->globalPos());
    event->accept();
}

void CReportView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // No selection by word.
    event->accept();
}

// --- printing ---

QPageLayout CReportView::PrintPageLayout() const
{
    // Printing and PDF export both take their page from here, which keeps their page breaks on the
    // same paper and margins.
    return ReportPrint::PrintLayout(m_host.Printer().pageLayout());
}

int CReportView::PrintTo(QPagedPaintDevice& device) const
{
    CWaitCursor busy;
    return ReportPrint::PrintDocument(*document(), device);
}

void CReportView::OnBeginPrinting(QPrinter& printer)
{
    // The page layout is set before the screen layout, because ApplyScreenLayout reads the paper
    // width back from the host's printer, the one both callers pass in.
    printer.setPageLayout(PrintPageLayout());
    ApplyScreenLayout();
}

void CReportView::OnEndPrintPreview()
{
    // Closing the preview is no coming back from the filter window.
    m_bWasDeactivated = false;
}

void CReportView::OnFilePrint()
{
    QPrinter& printer = m_host.Printer();
    QPrintDialog dlg(&printer, this);
    dlg.setObjectName(QStringLiteral("PrintDialog"));
    if (RunModal(dlg) != QDialog::Accepted)
        return;
    // The dialog works on the host's printer itself. Preparing the page after it was accepted
    // takes in a paper size chosen there.
    OnBeginPrinting(printer);
    PrintTo(printer);
}

void CReportView::OnFilePrintPreview()
{
    QPrinter& printer = m_host.Printer();
    // Prepared before the dialog exists, so that its first preview is already drawn with the print
    // layout.
    OnBeginPrinting(printer);
    QPrintPreviewDialog dlg(&printer, this);
    dlg.setObjectName(QStringLiteral("PrintPreview"));
    if (const CReportDoc* doc = GetReportDoc())
        dlg.setWindowTitle(doc->GetTitle());
    // The preview asks for its pages whenever it has to draw them anew, and each request prints
    // the whole document to the printer it hands over.
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    RunModal(dlg);
    OnEndPrintPreview();
}

void CReportView::OnExportPdf()
{
    const CReportDoc* doc = GetReportDoc();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QFileDialog dlg(this, kPdfCaption, folder);
    dlg.setObjectName(QStringLiteral("ExportPdf"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(kPdfFilter);
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    // A view without a document offers "Report.pdf".
    dlg.selectFile(FileNameOf(doc ? doc->GetTitle() : QString()) + QStringLiteral(".pdf"));
    if (RunModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    ExportPdf(dlg.selectedFiles().constFirst());
}

bool CReportView::ExportPdf(const QString& path)
{
    const CReportDoc* doc = GetReportDoc();
    // The PDF is made in memory before any file is opened, so a failed rendering, seen as an empty
    // array, leaves an existing file as it was.
    QByteArray pdf;
    {
        // The block ends the wait cursor before a failure message can appear.
        CWaitCursor busy;
        ReportPrint::DocumentPdf(*document(), PrintPageLayout(), doc ? doc->GetTitle() : QString(), pdf);
    }
    QSaveFile file(path);
    bool saved = !pdf.isEmpty() && file.open(QIODevice::WriteOnly);
    if (saved) {
        // A short write is given up, and commit alone replaces the target, so path holds either
        // the old file or a complete PDF.
        saved = file.write(pdf) == pdf.size();
        if (!saved)
            file.cancelWriting();
        else
            saved = file.commit();
    }
    if (!saved) {
        AfxMessageBox(FormatResString(IDS_PDF_NOT_EXPORTED, QDir::toNativeSeparators(path), file.errorString()),
                      MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
