/*
 * Ties a report document to one filter document and its window, and runs the fill, show and save
 * steps around the report engine. Signals of the filter and an event filter on its window drive
 * it: a changed result refills the report, activating the filter window marks it outdated, and a
 * close request goes to the report window first. The pointers to the filter side can turn null
 * while the report lives, so they are tested before use. A successful fill marks the document
 * modified, which makes SaveModified ask before the text is lost.
 */
#include "reports/ReportDoc.h"

#include "filter/TarvoDoc.h"
#include "platform/DocFrame.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"
#include "reports/FilterReportSource.h"
#include "reports/FilterReportWindow.h"
#include "reports/ReportView.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString kSaveCaption = QStringLiteral("Save report as");
const QString kSaveFilter = QStringLiteral("Reports files (*.wri)");
const QString kSaveName = QStringLiteral("Report.wri");
} // namespace

CReportDoc::CReportDoc()
{
    // Close is sent to the report window, not handled on the document, which is also how
    // FilterFrameClosing closes it.
    OnCommand(ID_FILE_CLOSE, [this] {
        if (QWidget* frame = GetReportFrame())
            frame->close();
    });
}

CReportDoc::~CReportDoc()
{
    DetachFromFilter();
}

CReportView* CReportDoc::GetReportView() const
{
    return dynamic_cast<CReportView*>(GetView(0));
}

QWidget* CReportDoc::GetReportFrame() const
{
    for (IDocFrame* frame : GetFrames())
        if (auto* widget = dynamic_cast<QWidget*>(frame))
            return widget;
    return nullptr;
}

IReportSource* CReportDoc::CurrentSource() const
{
    // The source lives only as long as the filter window, so it is looked up afresh on each call.
    // A window already destroyed gives a null cast and with it no source.
    auto* window = dynamic_cast<IFilterReportWindow*>(m_pFilterFrame.data());
    return window ? &window->GetReportSource() : nullptr;
}

void CReportDoc::AttachToFilter(CTarvoDoc& filterDoc, QMdiSubWindow* filterFrame)
{
    FollowFilterDoc(&filterDoc);
    FollowFilterFrame(filterFrame);
    m_nReports = filterDoc.Report().m_nReports;
    // The list is copied, so the report view can write its menu and check its commands without
    // asking the filter.
    for (int k = 0; k < ReportTemplates::kMaxTemplates; ++k)
        m_astrReports[static_cast<size_t>(k)] = filterDoc.Report().m_astrReports[static_cast<size_t>(k)];
    m_bAttached = true;
    // Dropping an earlier connection first keeps a second attach from running the handler twice
    // for one change.
    disconnect(m_resultConnection);
    m_resultConnection = connect(&filterDoc, &CTarvoDoc::resultChanged, this, [this](bool rebuild) {
        OnFilterResultChanged(rebuild);
        // Whatever the report shows, it is built again when its window is
        // activated next.
        if (m_pFilterDoc)
            m_pFilterDoc->Report().m_bReportOutdated = true;
    });
}

void CReportDoc::DetachFromFilter()
{
    // Title, window state and event filter stay connected. Lookups stop finding this report
    // through m_bAttached, although m_pFilterDoc still points at the filter.
    disconnect(m_resultConnection);
    m_bAttached = false;
}

bool CReportDoc::IsAttachedTo(const CDocument& filter) const
{
    return m_bAttached && m_pFilterDoc == &filter && !IsClosing();
}

void CReportDoc::FollowFilterDoc(CTarvoDoc* doc)
{
    // InitReport comes here on each rebuild; leaving early for the same document keeps its title
    // connection single.
    if (m_pFilterDoc == doc)
        return;
    disconnect(m_titleConnection);
    m_pFilterDoc = doc;
    if (!doc)
        return;
    // A renamed group renames its filters, and their reports with them.
    m_titleConnection = connect(doc, &CDocument::titleChanged, this, [this](const QString& title) {
        CReportEngine::m_strTitle = title + QStringLiteral("  ") + LoadResString(IDS_REPORT);
        SetTitle(CReportEngine::m_strTitle);
    });
}

void CReportDoc::FollowFilterFrame(QMdiSubWindow* frame)
{
    if (m_pFilterFrame == frame)
        return;
    // The old window is let go before the pointer changes, so the report listens to one filter
    // window at a time.
    if (m_pFilterFrame)
        m_pFilterFrame->removeEventFilter(this);
    disconnect(m_activeConnection);
    disconnect(m_destroyedConnection);
    m_pFilterFrame = frame;
    if (!frame)
        return;
    frame->installEventFilter(this);
    // Whatever happened in the filter window while it was active shows in
    // the report when the report window is activated next.
    m_activeConnection =
        connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            // Only the step from inactive to active counts. Maximizing a window that is already
            // active leaves the flag alone.
            if (!(before & Qt::WindowActive) && (now & Qt::WindowActive) && m_pFilterDoc)
                m_pFilterDoc->Report().m_bReportOutdated = true;
        });
    // m_pSource points at a source that goes with the window, so it must not outlive it.
    // CurrentSource sets it again at the next BuildReport.
    m_destroyedConnection = connect(frame, &QObject::destroyed, this, [this] { m_pSource = nullptr; });
}

bool CReportDoc::InitReport(QMdiSubWindow* filterFrame)
{
    // Tested before anything changes: a null or unsuitable window leaves the report following what
    // it followed before.
    auto* window = dynamic_cast<IFilterReportWindow*>(filterFrame);
    if (!window)
        return false;
    CFilterReportSource& source = window->GetReportSource();
    FollowFilterFrame(filterFrame);
    // The document is taken from the window's own source, so the two followed objects belong
    // together.
    FollowFilterDoc(&source.GetFilterDoc());
    CReportView* view = GetReportView();
    const bool built = CReportEngine::InitReport(&source, view ? view->document() : nullptr);
    // The title is taken over even when the fill failed; the text and the modified flag change
    // hands only in ShowReport.
    SetTitle(CReportEngine::m_strTitle);
    ShowReport(built);
    return built;
}

bool CReportDoc::BuildReport()
{
    IReportSource* source = CurrentSource();
    // Without a loaded template text or a living filter window the report keeps what it shows.
    if (!source || m_strTemplateText.isEmpty())
        return false;
    // Set again here because the destroyed handler may have cleared it, or the report may now
    // follow another window.
    m_pSource = source;
    CReportView* view = GetReportView();
    CReportEngine::BuildReport(view ? view->document() : nullptr);
    ShowReport(true);
    return true;
}

void CReportDoc::ShowReport(bool built)
{
    if (!built)
        return;
    if (CReportView* view = GetReportView())
        view->OnReportLoaded();
    // A filled report is new text that no file holds yet.
    SetModifiedFlag(true);
}

void CReportDoc::OnFilterResultChanged(bool rebuild)
{
    // Marked before the refill, so that the fill does not start from a table still held to be
    // current. After a mere reordering the mark stays and nothing is refilled here.
    MarkTableStale();
    if (rebuild)
        BuildReport();
}

bool CReportDoc::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the close event go on to the filter window. Ignoring the event and
    // returning true stops it there, which keeps the filter window open together with its report.
    if (event->type() == QEvent::Close && watched == m_pFilterFrame.data()) {
        // This report may be gone once the question was answered.
        if (FilterFrameClosing())
            return false;
        event->ignore();
        return true;
    }
    return CDocument::eventFilter(watched, event);
}

bool CReportDoc::FilterFrameClosing()
{
    // Closing the report window may delete this document. The guard turns null then, and the last
    // line reads a surviving document as a report that stays open; after the close no member may
    // be touched.
    QPointer<CReportDoc> self(this);
    QWidget* frame = GetReportFrame();
    // With no report window there is nobody to ask, so the report lets go of the filter and the
    // close may proceed.
    if (!frame) {
        DetachFromFilter();
        return true;
    }
    if (!m_pFilterDoc || m_pFilterDoc->IsClosing()) {
        // The filter is closing without questions: so does its report.
        if (auto* docFrame = dynamic_cast<IDocFrame*>(frame))
            docFrame->CloseFrameWithoutQuestion();
    } else {
        // The report comes to the front first, so that its save question is asked over the text it
        // concerns.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        frame->close();
    }
    return !self;
}

bool CReportDoc::SaveReportAs()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QFileDialog dlg(GetReportFrame(), kSaveCaption, folder);
    dlg.setObjectName(QStringLiteral("SaveReportAs"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(kSaveFilter);
    dlg.setDefaultSuffix(QStringLiteral("wri"));
    dlg.selectFile(kSaveName);
    // Cancel and an empty selection both end as "not saved", which SaveModified hands on to keep
    // the report open.
    if (RunModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    return WriteReport(dlg.selectedFiles().constFirst());
}

bool CReportDoc::WriteReport(const QString& path)
{
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        // write gives the number of bytes taken or -1, so anything but the full size is a failure.
        // Until commit succeeds the target is untouched, and commit can fail too, so its result
        // decides.
        saved = file.write(m_strReportText) == m_strReportText.size();
        if (!saved)
            file.cancelWriting();
        else
            saved = file.commit();
    }
    if (!saved) {
        AfxMessageBox(FormatResString(IDS_REPORT_NOT_SAVED, QDir::toNativeSeparators(path), file.errorString()),
                      MB_ICONEXCLAMATION);
        return false;
    }
    // Reached only after a successful commit; a failed save leaves the flag set, and the next
    // close asks again.
    SetModifiedFlag(false);
    return true;
}

bool CReportDoc::SaveModified()
{
    if (!IsModified())
        return true;
    switch (AfxMessageBox(FormatResString(IDS_SAVE_REPORT, GetTitle()), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        return SaveReportAs();
    case IDNO:
        return true;
    default:
        return false;
    }
}
