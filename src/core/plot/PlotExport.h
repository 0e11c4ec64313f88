#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class CLinePlot;

// Pictures of a graph outside its window, drawn by the graph's own painting:
// an image for the clipboard or a PNG file, and an SVG drawing.

// The graph laid out for a client area of this size with its zoom window;
// m_bLaidOut tells whether it has a plot at that size.
CLinePlot PlotAtSize(const CLinePlot& plot, const QSize& size);

QImage PlotImage(const CLinePlot& plot);
QByteArray PlotSvg(const CLinePlot& plot, const QString& title);

// Writes an SVG drawing when the name ends in ".svg" (in any case), a PNG
// image otherwise. On failure, false with the reason in *error.
bool SavePlotFile(const CLinePlot& plot, const QString& path, const QString& title, QString* error);
