#include "reports/ReportPrint.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>

namespace ReportPrint {

namespace {
constexpr qreal kTwipsPerPoint = 20.0;

// The resolution text is laid out at before it is scaled to the page: the
// screen's, as the view lays it out.
qreal LayoutDpi(bool vertical)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const qreal dpi = vertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX();
        if (dpi > 0)
            return dpi;
    }
    return 96.0;
}
} // namespace

QMarginsF InPoints(const TwipsMargins& m)
{
    return QMarginsF(m.left / kTwipsPerPoint, m.top / kTwipsPerPoint, m.right / kTwipsPerPoint,
                     m.bottom / kTwipsPerPoint);
}

QPageLayout PrintLayout(const QPageLayout& base)
{
    QPageLayout layout(base.pageSize(), base.orientation(), InPoints(kPrintMargins), QPageLayout::Point);
    layout.setMode(QPageLayout::StandardMode);
    return layout;
}

int PrintDocument(const QTextDocument& doc, QPagedPaintDevice& device)
{
    std::unique_ptr<QTextDocument> copy(doc.clone());
    // The page brings its margins; those the screen shows go.
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setMargin(0);
    root.setLeftMargin(0);
    root.setTopMargin(0);
    root.setRightMargin(0);
    root.setBottomMargin(0);
    copy->rootFrame()->setFrameFormat(root);
    copy->setTextWidth(-1);

    const qreal scaleX = device.logicalDpiX() / LayoutDpi(false);
    const qreal scaleY = device.logicalDpiY() / LayoutDpi(true);
    if (device.width() <= 0 || device.height() <= 0 || scaleX <= 0 || scaleY <= 0)
        return 0;
    copy->setPageSize(QSizeF(device.width() / scaleX, device.height() / scaleY));
    const int pages = copy->pageCount();
    copy->print(&device);
    return pages;
}

bool DocumentPdf(const QTextDocument& doc, const QPageLayout& layout, const QString& title, QByteArray& pdf)
{
    pdf.clear();
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tarvolin"));
        writer.setPageLayout(layout);
        PrintDocument(doc, writer);
    }
    buffer.close();
    return pdf.startsWith("%PDF");
}

} // namespace ReportPrint
