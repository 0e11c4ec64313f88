#pragma once

#include "filter/TarvoViews.h"
#include "platform/WndView.h"
#include "plot/LinePlot.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

class CTarvoDoc;
class QRubberBand;

// The bottom pane of a filter window: the found lines as a stick diagram of
// intensity over wavelength. The user zooms by dragging a rectangle, returns
// to the whole range with the right button, picks a line by double-clicking
// near it and steps from line to line with Left and Right; a picked line is
// selected in the result table through the document, and the table's
// selection puts the marker on it. The plot engine does the layout, the
// hit-testing and the drawing; the view takes input only while it is enabled
// (laid out and matching the filter's settings).
class CGraphView : public QWidget, public CWndView, public IGraphView {
    Q_OBJECT
public:
    explicit CGraphView(QWidget* parent = nullptr);
    ~CGraphView() override;

    // --- what the document calls ---
    // No points, and no input until the next result.
    void ClearGraph() override;
    // False after a change of the filter's criteria: the lines stay, on grey.
    void SetGraphActive(bool active) override;
    void SetPointCount(unsigned n) override;
    bool SetPoint(unsigned i, double x, double y, const QString& symbol) override;
    void ComputeRanges() override;
    void MarkElement(const QString& symbol) override;
    void SetShowElement(bool show) override;
    void SetMarker(double x, double y) override;
    bool IsLaidOut() const override;
    bool IsGraphEnabled() const override { return isEnabled(); }
    void RedrawGraph() override;
    void InvalidateGraph() override;

    const CLinePlot& Plot() const { return m_plot; }
    // The intensity axis in decades or even steps; the choice is kept for
    // the next graphs.
    void SetLogIntensity(bool logarithmic);

    // Pictures of the graph at a size (the window's when it is empty), drawn
    // as the window draws it. False, after telling the user, when the graph
    // has no plot at that size or the file cannot be written.
    bool CopyGraph(QSize size = QSize());
    bool SaveGraph(const QString& path, QSize size = QSize());

    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildMessageMap();
    CTarvoDoc* Document() const;
    // Enabled exactly while the graph is laid out and active.
    void SyncEnabled();
    void EndTracking();
    void PickAt(QPoint point);
    void StepLine(bool next);
    void SendToResultTable(int key);
    void SendNextPane(int previous);
    // The inner outline of the frame's active pane.
    void DrawPaneFrame(QPainter& painter);
    bool HasPicture(const CLinePlot& plot, QSize size);
    QString PictureTitle() const;
    void OnCopyGraphAtSize();
    void OnSaveGraphImage();

    std::unique_ptr<QRubberBand> m_pTracker;
    QPoint m_ptTrackStart;
    bool m_bTracking = false;
    CLinePlot m_plot;
};
