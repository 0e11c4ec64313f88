#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>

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

// Prints the document onto the device's pages, laid out on its printable
// area, with the device's page range when it has one. Returns the number of
// pages the layout has.
int PrintDocument(const QTextDocument& doc, QPagedPaintDevice& device);

// The document printed as PDF on the page of layout (margins included).
// False when the writer produced nothing.
bool DocumentPdf(const QTextDocument& doc, const QPageLayout& layout, const QString& title, QByteArray& pdf);

} // namespace ReportPrint
