#pragma once

#include "identify/PeakOverlay.h"
#include "plot/LinePlot.h"

#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QRubberBand;

// The lines of an identification as the program's stick diagram (the
// strength of each line within its spectrum, in %, over the wavelength) with
// the measured peaks drawn over it in green. Dragging a rectangle zooms, the
// right button shows the whole range again; the chosen element's lines are
// red, the chosen peak is drawn wider; a double click picks the nearest peak.
class CIdentifyGraph : public QWidget {
    Q_OBJECT
public:
    struct Line {
        double wave;     // in the graph's unit
        double strength; // 0 to 1
        QString symbol;
    };

    explicit CIdentifyGraph(QWidget* parent = nullptr);
    ~CIdentifyGraph() override;

    // Lines and peaks in the unit named.
    void SetContents(const std::vector<Line>& lines, std::vector<double> peaks, const QString& unit);
    void MarkElement(const QString& symbol);
    void SelectPeak(int index);

    const CLinePlot& Plot() const { return m_plot; }
    const CPeakOverlay& Overlay() const { return m_overlay; }

signals:
    void peakPicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CLinePlot m_plot;
    CPeakOverlay m_overlay;
    std::unique_ptr<QRubberBand> m_pTracker;
    QPoint m_ptTrackStart;
    bool m_bTracking = false;
};
