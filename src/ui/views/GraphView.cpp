#include "views/GraphView.h"

#include "filter/ResultColumns.h"
#include "filter/TarvoDoc.h"
#include "platform/FrameWnd.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ProgramMessage.h"
#include "platform/Settings.h"
#include "platform/WaitCursor.h"
#include "plot/PlotExport.h"
#include "resources/ResourceIds.h"
#include "views/GraphImageDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStandardPaths>

namespace {

constexpr const char* kLogIntensityEntry = "LogIntensityAxis";
// Both filter texts are shown in the file dialog and compared with the filter it reports back, so
// the dialog and the comparisons must use the same constants.
const QString kPngFilter = QStringLiteral("PNG image (*.png)");
const QString kSvgFilter = QStringLiteral("SVG drawing (*.svg)");
} // namespace

CGraphView::CGraphView(QWidget* parent) : QWidget(parent), CWndView(this)
{
    setObjectName(QStringLiteral("GraphView"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWhatsThis(HelpPopupText(HID_GRAPH_VIEW));
    // Created before the first SyncEnabled, which hides it through EndTracking.
    m_pTracker = std::make_unique<QRubberBand>(QRubberBand::Rectangle, this);
    m_plot.Attach(rect());
    // Each graph starts with the axis the user chose last.
    m_plot.SetLogIntensity(TarvoSettings::GetProfileString(QLatin1String(kLogIntensityEntry)) == QLatin1String("1"));
    BuildMessageMap();
    SyncEnabled();
}

void CGraphView::SetLogIntensity(bool logarithmic)
{
    m_plot.SetLogIntensity(logarithmic);
    // Stored as "1" or "0" for graphs opened later; the constructor reads anything but "1", a
    // missing entry included, as a linear axis.
    TarvoSettings::WriteProfileString(QLatin1String(kLogIntensityEntry),
                                      logarithmic ? QStringLiteral("1") : QStringLiteral("0"));
    SyncEnabled();
    update();
}

CGraphView::~CGraphView() = default;

void CGraphView::BuildMessageMap()
{
    OnCommand(ID_NEXT_PANE, [this] { SendNextPane(0); });
    OnCommand(ID_PREV_PANE, [this] { SendNextPane(1); });
    OnCommand(ID_HELP, [] { ShowHelp(HID_GRAPH_VIEW, HELP_CONTEXT); });
    OnCommand(ID_GRAPH_COPY, [this] { CopyGraph(); });
    OnCommand(ID_GRAPH_COPY_SIZED, [this] { OnCopyGraphAtSize(); });
    OnCommand(ID_GRAPH_SAVE_IMAGE, [this] { OnSaveGraphImage(); });
    // The picture commands share one rule: without a layout there is nothing to copy or save.
    OnUpdateCommandUIRange(ID_GRAPH_FIRST_IMAGE, ID_GRAPH_LAST_IMAGE,
                           [this](CCmdUI& ui) { ui.Enable(m_plot.m_bLaidOut); });
    OnCommand(ID_GRAPH_LOG_INTENSITY, [this] { SetLogIntensity(!m_plot.IsLogIntensity()); });
    OnUpdateCommandUI(ID_GRAPH_LOG_INTENSITY, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_plot.IsLogIntensity() ? 1 : 0);
    });
}

CTarvoDoc* CGraphView::Document() const
{
    return dynamic_cast<CTarvoDoc*>(GetDocument());
}

void CGraphView::SyncEnabled()
{
    // Input needs a laid-out plot and an active graph. A disabled widget gets no mouse release, so
    // a drag under way is ended here; otherwise its rubber band would stay on screen.
    const bool enabled = m_plot.m_bLaidOut && m_plot.m_bActive;
    if (!enabled)
        EndTracking();
    setEnabled(enabled);
}

// --- what the document calls ---

void CGraphView::ClearGraph()
{
    // Without points nothing visible changes, so the repaint is spared.
    if (m_plot.m_nPoints > 0) {
        m_plot.ClearPoints();
        update();
    }
    SyncEnabled();
}

void CGraphView::SetGraphActive(bool active)
{
    m_plot.m_bActive = active;
    SyncEnabled();
    update();
}

void CGraphView::SetPointCount(unsigned n)
{
    m_plot.SetPointCount(n);
}

bool CGraphView::SetPoint(unsigned i, double x, double y, const QString& symbol)
{
    return m_plot.SetPoint(i, x, y, symbol);
}

void CGraphView::ComputeRanges()
{
    // The result's unit and intensity are those of the search that filled
    // the points.
    if (CTarvoDoc* doc = Document())
        m_plot.SetAxisNames(doc->ResultNanometres() ? QStringLiteral("nm") : QStringLiteral("\u00c5"),
                            ResultColumns::GraphIntensityCaption(doc->ResultByWavelengths()));
    // The layout may have become possible or impossible with the new points, so the enabled state
    // is renewed; the repaint is left to the caller.
    m_plot.ComputeRanges();
    SyncEnabled();
}

void CGraphView::MarkElement(const QString& symbol)
{
    m_plot.MarkElement(symbol);
}

void CGraphView::SetShowElement(bool show)
{
    m_plot.m_bShowElement = show;
    // The element's columns may stem from a layout of another size.
    if (show)
        m_plot.BuildElementColumns();
}

void CGraphView::SetMarker(double x, double y)
{
    m_plot.SetMarker(x, y);
}

bool CGraphView::IsLaidOut() const
{
    return m_plot.m_bLaidOut;
}

void CGraphView::RedrawGraph()
{
    SyncEnabled();
    // Draws before it returns, where update() would wait for the event loop.
    repaint();
}

void CGraphView::InvalidateGraph()
{
    SyncEnabled();
    update();
}

// --- drawing ---

void CGraphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_plot.Paint(painter);
    DrawPaneFrame(painter);
}

void CGraphView::DrawPaneFrame(QPainter& painter)
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame || frame->GetActiveView() != this)
        return;
    // The frame lies one pixel inside the edge: a widget of 200 by 100 gets lines at x 1 and 198
    // and at y 1 and 98. Below 2 pixels there is no room for it.
    const QRect r = rect().adjusted(1, 1, -1, -1);
    if (r.width() < 2 || r.height() < 2)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(64, 0, 64));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(QColor(250, 250, 250));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void CGraphView::OnActivateView(bool, CView*, CView*)
{
    // The frame is drawn for the active view alone, so gaining and losing that state both need a
    // repaint.
    update();
}

void CGraphView::resizeEvent(QResizeEvent*)
{
    // The plot needs the new rectangle before it is laid out, and the enabled state follows the
    // outcome, since a window can be too small for a layout.
    m_plot.Attach(rect());
    m_plot.Layout();
    SyncEnabled();
    update();
}

// --- mouse and keys: only while enabled, which the widget's state ensures ---

void CGraphView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_ptTrackStart = event->position().toPoint();
        m_bTracking = true;
        m_pTracker->setGeometry(QRect(m_ptTrackStart, QSize()));
        m_pTracker->show();
    } else if (event->button() == Qt::RightButton) {
        // A drag is dropped before zooming out, because its starting pixel belongs to the old
        // ranges.
        EndTracking();
        m_plot.ZoomOut();
        SyncEnabled();
        update();
    }
    event->accept();
}

void CGraphView::mouseMoveEvent(QMouseEvent* event)
{
    // Normalized because a drag to the left or upwards would give a rectangle with negative sides.
    if (m_bTracking)
        m_pTracker->setGeometry(QRect(m_ptTrackStart, event->position().toPoint()).normalized());
    event->accept();
}

void CGraphView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_bTracking) {
        const QPoint end = event->position().toPoint();
        EndTracking();
        // A click that ends where it began is no zoom. The release that follows a double click
        // does not get here, as mouseDoubleClickEvent leaves m_bTracking false.
        if (end != m_ptTrackStart && m_plot.ZoomToRect(m_ptTrackStart.x(), m_ptTrackStart.y(), end.x(), end.y()))
            update();
    }
    event->accept();
}

// Harmless without a drag, so callers need not ask first.
void CGraphView::EndTracking()
{
    m_bTracking = false;
    if (m_pTracker)
        m_pTracker->hide();
}

void CGraphView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PickAt(event->position().toPoint());
    event->accept();
}

void CGraphView::PickAt(QPoint point)
{
    double wave = 0, intensity = 0;
    // Fails for a point that has no values in the plot; then nothing is picked.
    if (!m_plot.PixelToValue(point.x(), point.y(), wave, intensity))
        return;
    const int nearest = m_plot.NearestLine(wave, intensity);
    CTarvoDoc* doc = Document();
    if (nearest < 0 || !doc)
        return;
    const PlotPoint& p = m_plot.Points()[static_cast<size_t>(nearest)];
    CWaitCursor busy(Qt::BusyCursor);
    // The marker is not set here: the line goes to the document by its values.
    doc->LocateLine(p.x, p.y);
}

void CGraphView::StepLine(bool next)
{
    double x = 0, y = 0;
    // The step starts from the marker, and x and y are then replaced by the neighbouring line's
    // values. With no line on that side the method ends without a change.
    m_plot.GetMarker(x, y);
    if (!(next ? m_plot.NextLine(x, y) : m_plot.PreviousLine(x, y)))
        return;
    CTarvoDoc* doc = Document();
    if (!doc)
        return;
    CWaitCursor busy(Qt::WaitCursor);
    doc->LocateLine(x, y);
    window()->repaint();
}

void CGraphView::SendToResultTable(int key)
{
    CDocument* doc = GetDocument();
    CView* table = doc ? doc->GetView(kResultView) : nullptr;
    QWidget* w = table ? table->GetWidget() : nullptr;
    if (!w)
        return;
    // sendEvent delivers at once and takes no ownership, so the event may live on the stack. The
    // table gets a plain key press without modifiers.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void CGraphView::SendNextPane(int previous)
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    // Cast to CView* first, since the receiver gets a bare number and the widget's address can
    // differ.
    SendProgramMessage(frame->GetFrameWidget(), UM_NEXTPANE, reinterpret_cast<quintptr>(static_cast<CView*>(this)),
                       previous);
}

void CGraphView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Right:
        StepLine(true);
        return;
    case Qt::Key_Left:
        StepLine(false);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        SendToResultTable(event->key());
        return;
    case Qt::Key_F6:
        OnCmdMsg(event->modifiers() & Qt::ShiftModifier ? ID_PREV_PANE : ID_NEXT_PANE, CmdCode::Command, nullptr);
        return;
    case Qt::Key_Escape:
        // Escape is used up only while a drag runs; otherwise it goes on to the base class, which
        // leaves it to the parent widget.
        if (m_bTracking) {
            EndTracking();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// --- pictures ---

bool CGraphView::HasPicture(const CLinePlot& plot, QSize size)
{
    if (plot.m_bLaidOut)
        return true;
    AfxMessageBox(QStringLiteral("The graph cannot be drawn at %1 by %2 pixels. Choose a larger picture.")
                      .arg(size.width())
                      .arg(size.height()),
                  MB_ICONEXCLAMATION);
    return false;
}

QString CGraphView::PictureTitle() const
{
    const CDocument* doc = GetDocument();
    return doc && !doc->GetTitle().isEmpty() ? doc->GetTitle() : QStringLiteral("Tarvolin graph");
}

bool CGraphView::CopyGraph(QSize size)
{
    // An invalid or empty size, for example 0 by 300, stands for the size of the widget.
    if (!size.isValid() || size.isEmpty())
        size = this->size();
    const CLinePlot plot = PlotAtSize(m_plot, size);
    if (!HasPicture(plot, size))
        return false;
    CWaitCursor busy(Qt::BusyCursor);
    auto mime = std::make_unique<QMimeData>();
    mime->setImageData(PlotImage(plot));
    // Drawing programs take the graph as lines and text.
    mime->setData(QStringLiteral("image/svg+xml"), PlotSvg(plot, PictureTitle()));
    // The clipboard takes ownership of the data, hence release().
    QApplication::clipboard()->setMimeData(mime.release());
    return true;
}

bool CGraphView::SaveGraph(const QString& path, QSize size)
{
    if (!size.isValid() || size.isEmpty())
        size = this->size();
    const CLinePlot plot = PlotAtSize(m_plot, size);
    if (!HasPicture(plot, size))
        return false;
    QString error;
    bool saved = false;
    {
        // The block ends the busy cursor before a message box can appear.
        CWaitCursor busy(Qt::BusyCursor);
        saved = SavePlotFile(plot, path, PictureTitle(), &error);
    }
    // Both texts go in with one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    if (!saved)
        AfxMessageBox(QStringLiteral("The graph could not be saved to %1: %2").arg(path, error), MB_ICONEXCLAMATION);
    return saved;
}

void CGraphView::OnCopyGraphAtSize()
{
    CGraphImageDlg dlg(size(), this);
    if (RunModal(dlg) == QDialog::Accepted)
        CopyGraph(dlg.ImageSize());
}

void CGraphView::OnSaveGraphImage()
{
    // A title "Fe/Ni [Steel]" is cut to "Fe/Ni" and then becomes "Fe_Ni", offered as "Fe_Ni.png".
    QString name = PictureTitle();
    // The filter's name without the bracket of its group, fit for a file name.
    const int bracket = name.indexOf(QLatin1String(" ["));
    if (bracket > 0)
        name.truncate(bracket);
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (kForbidden.contains(c))
            c = QLatin1Char('_');
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);

    QFileDialog files(this, QStringLiteral("Save the Graph as Image"), folder);
    files.setObjectName(QStringLiteral("SaveGraphImage"));
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setNameFilters({kPngFilter, kSvgFilter});
    files.setDefaultSuffix(QStringLiteral("png"));
    // The default suffix is what the dialog adds to a name typed without one, so it has to follow
    // the chosen filter.
    connect(&files, &QFileDialog::filterSelected, &files, [&files](const QString& filter) {
        files.setDefaultSuffix(filter == kSvgFilter ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    files.selectFile(name + QStringLiteral(".png"));
    if (RunModal(files) != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    QString path = files.selectedFiles().constFirst();
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A name such as "plot.v2" already has a suffix and gets no default one; here it becomes
    // "plot.v2.png" or "plot.v2.svg" by the filter. A typed png or svg is kept whichever filter is
    // selected.
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        path += files.selectedNameFilter() == kSvgFilter ? QStringLiteral(".svg") : QStringLiteral(".png");

    // The size is asked last, so cancelling either dialog writes no file.
    CGraphImageDlg dlg(size(), this);
    if (RunModal(dlg) == QDialog::Accepted)
        SaveGraph(path, dlg.ImageSize());
}
