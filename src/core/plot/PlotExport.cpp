#include "plot/PlotExport.h"

#include "plot/LinePlot.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>

CLinePlot PlotAtSize(const CLinePlot& plot, const QSize& size)
{
    CLinePlot copy = plot;
    // The marker crosshair shows the window's selection; a picture is of the
    // lines, so it stays out (the current element's red lines stay in).
    copy.m_bShowMarker = false;
    copy.Attach(QRect(QPoint(0, 0), size));
    copy.Layout();
    return copy;
}

QImage PlotImage(const CLinePlot& plot)
{
    QImage image(plot.ClientRect().size(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.translate(-plot.ClientRect().topLeft());
    plot.Paint(painter);
    return image;
}

QByteArray PlotSvg(const CLinePlot& plot, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(plot.ClientRect().size());
    svg.setViewBox(QRect(QPoint(0, 0), plot.ClientRect().size()));
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("Lines found by a Tarvolin filter"));
    {
        QPainter painter(&svg);
        painter.translate(-plot.ClientRect().topLeft());
        plot.Paint(painter);
    }
    // The generator gives the size in millimetres at its resolution, which
    // viewers turn back into pixels each their own way; pixels keep the
    // drawing the size of the window it shows.
    static const QRegularExpression kSize(QStringLiteral("<svg width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""));
    const QString head = QString::fromUtf8(bytes.left(512));
    const QRegularExpressionMatch match = kSize.match(head);
    if (match.hasMatch()) {
        const QByteArray pixels = QStringLiteral("<svg width=\"%1\" height=\"%2\"")
                                      .arg(plot.ClientRect().width())
                                      .arg(plot.ClientRect().height())
                                      .toUtf8();
        bytes.replace(match.capturedStart(), match.capturedLength(), pixels);
    }
    return bytes;
}

bool SavePlotFile(const CLinePlot& plot, const QString& path, const QString& title, QString* error)
{
    const bool svg = QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    // Written beside the target and renamed at the end: a failed save leaves
    // an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    bool written = false;
    if (svg) {
        const QByteArray bytes = PlotSvg(plot, title);
        written = file.write(bytes) == bytes.size();
    } else {
        const QImage image = PlotImage(plot);
        written = !image.isNull() && image.save(&file, "PNG");
    }
    if (!written || !file.commit()) {
        *error = file.errorString();
        if (!written)
            file.cancelWriting();
        return false;
    }
    return true;
}
