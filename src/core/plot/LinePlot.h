#pragma once

#include "plot/LabelTexts.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

class QFontMetrics;
class QPainter;

// One found line as the graph holds it. A point the document never set keeps
// NaN and so is neither drawn nor counted in the ranges.
struct PlotPoint {
    double x = std::numeric_limits<double>::quiet_NaN(); // wavelength in the display unit
    double y = std::numeric_limits<double>::quiet_NaN(); // intensity
    std::array<char16_t, 4> symbol{};                    // element symbol: at most 3 characters and a zero
    uint8_t selected = 0;                                // the point belongs to the current element
};

// Wavelength and intensity of a point, kept in wavelength order.
struct PlotPair {
    double x;
    double y;
};

// The tallest bar (smallest y coordinate) that falls into one pixel column.
struct PlotColumn {
    int top;
    uint8_t present;
};

// A tick of an axis: its pixel position (x for the wavelength axis, y for
// the intensity axis) and its label.
struct AxisLabel {
    int pos;
    QString text;
};

// The stick diagram of a search result: the points, the data range and the
// zoom window, the axes, the tallest bar of each pixel column, picking,
// stepping in wavelength order, the marker and the drawing. It needs no
// window: the view tells it the client rectangle it draws into, and it paints
// into any QPainter, so a window, an image and an SVG drawing look the same.
//
// Only points with a finite, non-negative wavelength and intensity take part;
// others (unset points, values from a damaged database) are kept but ignored.
class CLinePlot {
public:
    CLinePlot();
    virtual ~CLinePlot();
    CLinePlot(const CLinePlot&) = default;
    CLinePlot& operator=(const CLinePlot&) = default;

    // The client rectangle of the window drawn into. Without one there is
    // nothing to lay out, as without a device context.
    void Attach(const QRect& client);
    void Detach();
    bool IsAttached() const { return m_bAttached; }
    const QRect& ClientRect() const { return m_rectClient; }

    // --- points ---
    // Frees the points and the pixel columns; clears m_bShowElement and m_bLaidOut.
    void ClearPoints();
    void SetPointCount(unsigned n);
    // Refused when i is not below the point count. A symbol longer than 3
    // characters is cut to 3.
    bool SetPoint(unsigned i, double x, double y, const QString& symbol);
    static bool IsDrawable(double x, double y);
    const std::vector<PlotPoint>& Points() const { return m_pPoints; }
    // The drawable points sorted by wavelength, then intensity. Sorted when
    // first asked for after ComputeRanges: the layout needs no order, only
    // stepping from line to line does.
    const std::vector<PlotPair>& Sorted() const;
    // One entry per pixel column of the plot area (its width + 1).
    const std::vector<PlotColumn>& Columns() const { return m_pColumns; }
    const std::vector<PlotColumn>& ElementColumns() const { return m_pElementColumns; }

    // After the last SetPoint: sorts, takes the data range as zoom window and lays out.
    void ComputeRanges();
    // Axes and pixel columns for the client rectangle and the zoom window;
    // m_bLaidOut tells whether there is a plot to draw.
    void Layout();
    void BuildElementColumns();
    // Marks the points of the element (symbol compared in its first 3
    // characters, as the points keep it) and shows them; hides the marker.
    void MarkElement(const QString& symbol);
    // Shows the marker at (x, y) and stops showing the element.
    void SetMarker(double x, double y);
    void GetMarker(double& x, double& y) const;

    // --- zoom, picking and stepping ---
    // Zooms to the rectangle between two client points, clipped to the plot
    // area; false (nothing changed) when it is 4 pixels or less either way.
    bool ZoomToRect(int x1, int y1, int x2, int y2);
    // Back to the data range.
    void ZoomOut();
    // The values under a client point; false outside the plot area.
    bool PixelToValue(int x, int y, double& wave, double& intensity) const;
    // The index of the point nearest in wavelength, then in intensity, the
    // first of full ties; -1 when no point is drawable.
    int NearestLine(double x, double y) const;
    // The line after (before) (x, y) in wavelength order; the first (last)
    // line when no line equals (x, y); false after the last (before the first).
    bool NextLine(double& x, double& y) const;
    bool PreviousLine(double& x, double& y) const;

    // The intensity axis in decades (1, 10, 100, ...) instead of evenly;
    // lines without intensity then stand as ticks at its foot. Lays out again.
    void SetLogIntensity(bool logarithmic);
    bool IsLogIntensity() const { return m_bLogIntensity; }

    // --- drawing ---
    // The names the axes carry: the wavelength unit and the intensity column.
    void SetAxisNames(const QString& waveUnit, const QString& intensityName);
    // The ticks of the laid-out axes, from the axis minimum up.
    std::vector<AxisLabel> HorizontalLabels() const;
    std::vector<AxisLabel> VerticalLabels() const;
    // The x on which the intensity labels are centred, left of the plot by
    // as much as the widest of them needs.
    int IntensityLabelX() const { return left - m_nIntensityLabelOffset; }
    // White while laid out and active, grey otherwise.
    QColor BackgroundColor() const;
    // The background of the client rectangle, then the plot when there are points.
    void Paint(QPainter& painter) const;
    void DrawPlot(QPainter& painter) const;

    // --- state, in the order of the graph's data model ---
    bool m_bActive = false;
    bool m_bShowElement = false;
    bool m_bShowMarker = false;
    bool m_bLaidOut = false;
    unsigned m_nPoints = 0;

    QPen m_penLines;
    QPen m_penElement;
    QPen m_penGrid;
    QPen m_penMarker;

    double dataXMin = 0, dataYMin = 0, dataXMax = 0, dataYMax = 0;
    double zoomXMin = 0, zoomYMin = 0, zoomXMax = 0, zoomYMax = 0;
    QFont m_font;
    int left = 0, top = 0, right = 0, bottom = 0;
    double axisXMin = 0, axisYMin = 0, axisXMax = 0, axisYMax = 0;
    int nTicksX = 0, nTicksY = 0;
    int nTickPixelsX = 0, nTickPixelsY = 0;
    // On a logarithmic axis stepY counts decades.
    double stepX = 0, stepY = 0;
    double markerX = -1, markerY = -1;

private:
    static std::array<char16_t, 4> SymbolField(const QString& symbol);
    // The vertical axis for the plot rows top to bottom (bottom may shrink
    // to whole steps); false when no axis fits.
    bool LayOutIntensityAxis(int top, int& bottom);
    // The text of each intensity tick, from the axis minimum up.
    std::vector<QString> IntensityLabelTexts() const;
    // Pixels above the axis foot of an intensity inside the axis range.
    int IntensityOffset(double y) const;
    // The intensity at pixels above the foot.
    double IntensityAt(double pixels) const;
    // An intensity in the axis's own units: itself, or its decade.
    double AxisUnits(double y) const;
    // The tallest bar per pixel column: of all points, of the current element's.
    void FillColumns();
    void FillElementColumns();
    // Counts the point into its column when it lies in the axis range.
    void AddToColumn(std::vector<PlotColumn>& columns, double x, double y, double sx) const;
    void DrawBars(QPainter& painter, const std::vector<PlotColumn>& columns, const QPen& pen) const;
    void DrawAxisNames(QPainter& painter, const QFontMetrics& metrics, int firstLabelWidth) const;

    // The labels as the layout measures them (on the default screen) and
    // as a paint measures and draws them (on the painter's device).
    mutable CLabelTexts m_layoutTexts;
    mutable CLabelTexts m_paintTexts;
    QRect m_rectClient;
    bool m_bAttached = false;
    std::vector<PlotPoint> m_pPoints;
    mutable std::vector<PlotPair> m_pSorted;
    mutable bool m_bSorted = false;
    // The points with a drawable wavelength and intensity.
    size_t m_nDrawable = 0;
    std::vector<PlotColumn> m_pColumns;
    std::vector<PlotColumn> m_pElementColumns;
    QString m_strWaveUnit;
    QString m_strIntensityName;
    bool m_bLogIntensity = false;
    // The smallest positive intensity of the points; 1 without one.
    double m_dMinPositiveY = 1;
    // The decades at the ends of a logarithmic axis.
    int m_nDecadeMin = 0, m_nDecadeMax = 1;
    // How far left of the plot the intensity labels are centred.
    int m_nIntensityLabelOffset = 0;
};
