#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <vector>

class QPagedPaintDevice;
class QTextDocument;

// Printing a report: the margins of the page and of the screen, the text
// laid out on the page's printable area, and the same pages as PDF.
namespace ReportPrint {

// Margins in twips (1/1440 inch): left, top, right, bottom.
struct TwipsMargins {
    int left;
    int top;
    int right;
    int bottom;
};
// On the screen the report shows the page's left and right margins, so that
// its lines break where the printed ones do; the printed page keeps more
// room at the bottom.
constexpr TwipsMargins kScreenMargins{1050, 1000, 700, 1000};
constexpr TwipsMargins kPrintMargins{1050, 1000, 700, 2000};

QMarginsF InPoints(const TwipsMargins& margins);
// The page of base (paper and orientation) with the printing margins.
QPageLayout PrintLayout(const QPageLayout& base);

// The part of a laid-out document one page shows, in the document's
// coordinates: its lines from top to bottom, below the heading lines
// [headingTop, headingBottom) of the table it continues, when it does.
struct PageSlice {
    qreal top = 0;
    qreal bottom = 0;
    qreal headingTop = 0;
    qreal headingBottom = 0;
};

// Cuts the laid-out document into pages of the height, between lines. A page
// that begins inside a table (lines CRtfReader marks as a table's) repeats
// that table's heading lines at its top; a heading left at the foot of a page
// moves to the next one with its table.
std::vector<PageSlice> Paginate(const QTextDocument& doc, qreal pageHeight);

// Prints the document onto the device's pages, laid out on its printable
// area, with the device's page range when it has one: each page repeats the
// heading of a table it continues and shows "Page n of m" in its bottom
// margin (at its foot when the margin has no room). Returns the number of
// pages the layout has.
int PrintDocument(const QTextDocument& doc, QPagedPaintDevice& device);

// The document printed as PDF on the page of layout (margins included).
// False when the writer produced nothing.
bool DocumentPdf(const QTextDocument& doc, const QPageLayout& layout, const QString& title, QByteArray& pdf);

} // namespace ReportPrint
