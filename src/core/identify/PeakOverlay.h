#pragma once

#include <QColor>
#include <vector>

class CLinePlot;
class QPainter;

// The measured peaks drawn over a laid-out stick diagram of lines: at each
// peak within the wavelength axis a dashed vertical line of its own colour
// from the axis to the top of the plot, with a small triangle on top; the
// chosen peak as a wide see-through band. The plot's axes decide where a peak
// stands, so the peaks follow every zoom.
class CPeakOverlay {
public:
    // Wavelengths in the plot's unit.
    void SetPeaks(std::vector<double> waves) { m_peaks = std::move(waves); }
    const std::vector<double>& Peaks() const { return m_peaks; }
    // -1: none.
    void SetSelected(int index) { m_nSelected = index; }
    int Selected() const { return m_nSelected; }

    // The pixel column of a wavelength, or -1 outside the laid-out axis.
    static int PixelOf(const CLinePlot& plot, double wave);
    // The peaks inside the axis, as pixel columns, in peak order (-1 outside).
    std::vector<int> Pixels(const CLinePlot& plot) const;
    void Paint(QPainter& painter, const CLinePlot& plot) const;

    QColor m_color = QColor(0, 150, 0);

private:
    std::vector<double> m_peaks;
    int m_nSelected = -1;
};
