#include "reports/ReportPrint.h"

#include "platform/ResourceString.h"
#include "platform/RtfReader.h"
#include "resources/ResourceIds.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace ReportPrint {

namespace {
constexpr qreal kTwipsPerPoint = 20.0;
// The size of the page numbers.
constexpr qreal kFooterPoints = 8.0;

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

namespace {

// One laid-out line of the document, in the document's coordinates.
struct Line {
    qreal top;
    qreal bottom;
    int table; // CRtfReader::TableLine of its paragraph
    // The heading lines of the table the line belongs to, [headingFrom,
    // headingTo] as indexes of lines; -1 when it is no table's line.
    int headingFrom;
    int headingTo;
};

std::vector<Line> DocumentLines(const QTextDocument& doc)
{
    std::vector<Line> lines;
    int headingFrom = -1;
    int headingTo = -1;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        const int table = block.blockFormat().intProperty(CRtfReader::kTableLineProperty);
        const qreal y = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int index = static_cast<int>(lines.size());
            if (table == CRtfReader::TableHeading) {
                // A run of heading lines is the heading of the lines after it.
                if (lines.empty() || lines.back().table != CRtfReader::TableHeading)
                    headingFrom = index;
                headingTo = index;
            } else if (table != CRtfReader::TableBody) {
                headingFrom = headingTo = -1;
            }
            lines.push_back({y + line.y(), y + line.y() + line.height(), table, headingFrom, headingTo});
        }
    }
    return lines;
}

} // namespace

std::vector<PageSlice> Paginate(const QTextDocument& doc, qreal pageHeight)
{
    doc.documentLayout()->documentSize(); // lays the whole document out
    const std::vector<Line> lines = DocumentLines(doc);
    std::vector<PageSlice> pages;
    const int n = static_cast<int>(lines.size());
    int i = 0;
    while (i < n) {
        PageSlice page;
        page.top = lines[i].top;
        qreal room = pageHeight;
        const Line& first = lines[i];
        // A page that starts inside a table, below its heading, repeats it.
        if (first.table == CRtfReader::TableBody && first.headingTo >= 0 && first.headingTo < i) {
            page.headingTop = lines[first.headingFrom].top;
            page.headingBottom = lines[first.headingTo].bottom;
            room -= page.headingBottom - page.headingTop;
        }
        int j = i;
        while (j < n && lines[j].bottom - page.top <= room)
            ++j;
        if (j == i)
            j = i + 1; // a line taller than the page stands alone
        // A heading at the foot of a page, whole or in part, goes to the next
        // page with the first lines of its table.
        if (j < n && lines[j - 1].table == CRtfReader::TableHeading && lines[j].table != CRtfReader::NoTableLine &&
            lines[j - 1].headingFrom > i)
            j = lines[j - 1].headingFrom;
        page.bottom = lines[j - 1].bottom;
        pages.push_back(page);
        i = j;
    }
    if (pages.empty())
        pages.push_back(PageSlice{});
    return pages;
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

    const qreal scaleX = device.logicalDpiX() / LayoutDpi(false);
    const qreal scaleY = device.logicalDpiY() / LayoutDpi(true);
    if (device.width() <= 0 || device.height() <= 0 || scaleX <= 0 || scaleY <= 0)
        return 0;
    const qreal width = device.width() / scaleX;
    qreal height = device.height() / scaleY;

    // The page number stands in the bottom margin, or at the page's foot
    // when the margin has no room for it.
    QFont footerFont = copy->defaultFont();
    footerFont.setPixelSize(std::max(1, qRound(kFooterPoints * LayoutDpi(true) / 72.0)));
    const qreal footerHeight = QFontMetricsF(footerFont).height();
    const qreal margin = device.pageLayout().margins(QPageLayout::Point).bottom() * LayoutDpi(true) / 72.0;
    qreal footerTop = height + (margin - footerHeight) / 2;
    if (margin < 2 * footerHeight) {
        height = std::max(footerHeight, height - 2 * footerHeight);
        footerTop = height + footerHeight;
    }

    // One long page, cut into pages here, so that a page can begin with the
    // heading of the table it continues.
    copy->setTextWidth(width);
    const std::vector<PageSlice> pages = Paginate(*copy, height);
    const int count = static_cast<int>(pages.size());

    QPainter painter(&device);
    if (!painter.isActive())
        return count;
    painter.scale(scaleX, scaleY);
    const QPageRanges ranges = device.pageRanges();
    QAbstractTextDocumentLayout* layout = copy->documentLayout();
    const auto drawPart = [&](qreal top, qreal bottom, qreal at) {
        painter.save();
        painter.translate(0, at - top);
        const QRectF clip(-width, top, 3 * width, bottom - top);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        painter.restore();
    };
    bool first = true;
    for (int k = 0; k < count; ++k) {
        if (!ranges.isEmpty() && !ranges.contains(k + 1))
            continue;
        if (!first && !device.newPage())
            break;
        first = false;
        const PageSlice& page = pages[static_cast<size_t>(k)];
        qreal at = 0;
        if (page.headingBottom > page.headingTop) {
            drawPart(page.headingTop, page.headingBottom, 0);
            at = page.headingBottom - page.headingTop;
        }
        if (page.bottom > page.top)
            drawPart(page.top, page.bottom, at);
        painter.save();
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, footerTop, width, footerHeight), Qt::AlignHCenter | Qt::AlignTop,
                         FormatResString(IDS_REPORT_PAGE, QString::number(k + 1), QString::number(count)));
        painter.restore();
    }
    return count;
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
