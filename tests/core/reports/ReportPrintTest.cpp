// Printing a report: the page's margins, the pages a long report takes and
// the PDF of them, read back by an independent reader when one is installed.
#include "reports/ReportPrint.h"
#include "FakeReportSource.h"
#include "MessageBoxRecorder.h"
#include "platform/RtfReader.h"
#include "reports/ReportEngine.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The macro must expand to a string literal: the compiler joins it to the file name, and
// QStringLiteral accepts nothing else.
QString FullReportTemplate()
{
    return QStringLiteral(TARVO_SHIPPED_REPORTS_DIR "/Full report.wri");
}

// The full report of the fake filter window with rows lines in its table.
void FillReport(QTextDocument& doc, int rows)
{
    // The source needs to live only for this call, so doc must keep nothing that points into it
    // once the report is made.
    FakeReportSource source;
    source.templatePath = FullReportTemplate();
    // Each row gets its own wavelength, 3000.00 for i = 0 and 3099.00 for i = 99, so a test can
    // tell from a printed text which rows came through.
    for (int i = 0; i < rows; ++i)
        source.table.AddRow({{QStringLiteral("Fe")},
                             {QString::number(3000.0 + i, 'f', 2)},
                             {QStringLiteral("I")},
                             {QStringLiteral("10")},
                             {QStringLiteral("20")}});
    CReportEngine engine;
    // A fatal assertion leaves only this helper. The calling test is marked as failed but goes on
    // with whatever doc holds by then.
    ASSERT_TRUE(engine.InitReport(&source, &doc));
}

QString Tool(const char* name)
{
    // Gives an empty string when the program is not on the PATH, which the tests take as the sign
    // to skip.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // False both when the program does not start and when it runs longer than 30 seconds. The
    // checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ReportPrintLayout, PrintingMarginsOnThePrintersPaper)
{
    // Paper, orientation and margins all differ from those of a plain A4 page, so the test shows
    // that the first two are kept and the last are replaced.
    const QPageLayout base(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5));
    const QPageLayout layout = ReportPrint::PrintLayout(base);
    EXPECT_EQ(layout.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    // 1050, 1000, 700 and 2000 twips.
    const QMarginsF m = layout.margins(QPageLayout::Point);
    // A twip is a twentieth of a point: 1050 / 20 = 52.5. These fractions are exact in binary, so
    // no tolerance is needed.
    EXPECT_DOUBLE_EQ(m.left(), 52.5);
    EXPECT_DOUBLE_EQ(m.top(), 50.0);
    EXPECT_DOUBLE_EQ(m.right(), 35.0);
    EXPECT_DOUBLE_EQ(m.bottom(), 100.0);
    const QMarginsF screen = ReportPrint::InPoints(ReportPrint::kScreenMargins);
    EXPECT_DOUBLE_EQ(screen.bottom(), 50.0);
}

TEST(ReportPrint, LongReportTakesMorePagesThanAShortOne)
{
    MessageBoxRecorder boxes;
    QTextDocument shortReport;
    QTextDocument longReport;
    FillReport(shortReport, 2);
    FillReport(longReport, 100);
    const QPageLayout layout =
        ReportPrint::PrintLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // Prints into memory and gives back the page count; the bytes are dropped. The writer is
    // declared after the buffer and the buffer after its bytes, so they are destroyed in the
    // opposite order and the writer can still finish its output.
    const auto pages = [&layout](const QTextDocument& doc) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // PrintDocument is given no layout of its own, so the writer must have it before the call.
        writer.setPageLayout(layout);
        return ReportPrint::PrintDocument(doc, writer);
    };
    EXPECT_EQ(pages(shortReport), 1);
    // A hundred lines in 8 points with the header do not fit on one page.
    EXPECT_GE(pages(longReport), 2);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST(ReportPrint, PdfHoldsTheReportsPagesAndText)
{
    MessageBoxRecorder boxes;
    QTextDocument doc;
    FillReport(doc, 100);
    const QPageLayout layout =
        ReportPrint::PrintLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QByteArray pdf;
    // The two spaces in the title are deliberate input: the title pattern further down expects
    // both of them in the PDF's information.
    ASSERT_TRUE(ReportPrint::DocumentPdf(doc, layout, QStringLiteral("Filter1  REPORT"), pdf));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // For looking at the pages.
    if (const QString out = qEnvironmentVariable("TARVO_REPORT_SCREENSHOTS"); !out.isEmpty()) {
        // QFile creates no folders, so the one named in the variable must already exist.
        QFile look(out + QStringLiteral("/long-report.pdf"));
        EXPECT_TRUE(look.open(QIODevice::WriteOnly) && look.write(pdf) == pdf.size());
    }

    // Both tools are looked up before either runs. The checks above need neither, so they count
    // even where the rest is skipped.
    const QString pdfinfo = Tool("pdfinfo");
    const QString pdftotext = Tool("pdftotext");
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("report.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing writes out what is still buffered; the tools are separate processes and read only
    // what has reached the disk.
    file.close();

    const QString info = RunTool(pdfinfo, {file.fileName()});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Filter1  REPORT")))) << info.toStdString();
    // The class matches the first digit of the count, so a single page fails, and so would 10 to
    // 19 pages.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+[2-9]")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();

    // The last "-" sends the text to standard output, which is what RunTool returns; -layout keeps
    // the columns of a row on one line.
    const QString text = RunTool(pdftotext, {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Inclusive"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cu, Fe")));
    // FillReport adds only whole wavelengths from 3000 to 3099, so this one comes from the
    // source's own data.
    EXPECT_TRUE(text.contains(QStringLiteral("3247.54")));
    // The table's first hundred rows: the two of the window and 98 more.
    EXPECT_TRUE(text.contains(QStringLiteral("3097.00")));
    EXPECT_FALSE(text.contains(QStringLiteral("3098.00")));
}

// The pages a table takes: every page the table continues on begins with its
// heading lines, and a heading never stays alone at a page's foot.
TEST(ReportPrint, PagesRepeatTheHeadingOfTheTableTheyContinue)
{
    // Each row is a paragraph with its number in the text, so the block found at a page's top
    // tells which row it is.
    QByteArray rows;
    for (int i = 0; i < 40; ++i)
        rows += QByteArray(CRtfReader::kTableBodyMark) + "Row " + QByteArray::number(i) + "\\par ";
    const QByteArray heading = CRtfReader::kTableHeadingMark;
    QTextDocument doc;
    CRtfReader::Read("{\\rtf1 Before\\par " + heading + "----\\par " + heading + "Caption\\par " + heading +
                         "----\\par " + rows + "After}",
                     doc);
    doc.setTextWidth(400);
    // The size itself is not used. Asking for it makes the layout complete before heights are
    // measured and positions looked up.
    doc.documentLayout()->documentSize();
    // The height of the first paragraph serves as the unit for the page heights below, which
    // counts on the other lines being about as tall.
    const qreal line = doc.documentLayout()->blockBoundingRect(doc.begin()).height();
    ASSERT_GT(line, 0);
    // The added 1 moves the point off the boundary between two lines and into the lower one, so a
    // slice's top finds the line that begins there.
    const auto lineAt = [&doc](qreal y) { return doc.documentLayout()->hitTest(QPointF(1, y + 1), Qt::FuzzyHit); };
    const auto blockText = [&doc](int position) { return doc.findBlock(position).text(); };

    // Room for ten lines a page.
    const std::vector<ReportPrint::PageSlice> pages = ReportPrint::Paginate(doc, 10.5 * line);
    // The text has 1 + 3 + 40 + 1 = 45 lines. At ten a page that is five pages even before any
    // heading is repeated.
    ASSERT_GE(pages.size(), 5u);
    EXPECT_EQ(blockText(lineAt(pages[0].top)), QStringLiteral("Before"));
    EXPECT_EQ(pages[0].headingBottom, pages[0].headingTop) << "the first page shows the heading where it stands";
    for (size_t k = 1; k < pages.size(); ++k) {
        const ReportPrint::PageSlice& p = pages[k];
        const QString first = blockText(lineAt(p.top));
        // A page that starts after the table's end continues no table, so its heading strip must
        // be empty.
        if (first == QStringLiteral("After")) {
            EXPECT_EQ(p.headingBottom, p.headingTop) << k;
            continue;
        }
        EXPECT_TRUE(first.startsWith(QStringLiteral("Row "))) << k << ": " << first.toStdString();
        // Fatal, since the two lookups below make sense only for a strip with some height.
        ASSERT_GT(p.headingBottom, p.headingTop) << k;
        EXPECT_EQ(blockText(lineAt(p.headingTop)), QStringLiteral("----"));
        // lineAt adds 1, so this looks one unit above the strip's bottom edge, inside the last
        // heading line. Both rules found means the whole heading is repeated, not just its first
        // line.
        EXPECT_EQ(blockText(lineAt(p.headingBottom - 2)), QStringLiteral("----"));
        // The heading and the page's lines fit the page.
        EXPECT_LE(p.headingBottom - p.headingTop + p.bottom - p.top, 10.5 * line + 0.01) << k;
        // Pages follow one another without a gap or an overlap.
        EXPECT_GE(p.top, pages[k - 1].bottom - 0.01);
    }

    // A heading that would end a page goes to the next one with its rows.
    const std::vector<ReportPrint::PageSlice> tight = ReportPrint::Paginate(doc, 4.5 * line);
    // "Before" and the three heading lines would fill the first page's four lines and leave no
    // room for a row. So page one holds "Before" alone, page two the heading and Row 0, page three
    // the repeated heading and Row 1.
    ASSERT_GE(tight.size(), 3u);
    EXPECT_EQ(blockText(lineAt(tight[0].top)), QStringLiteral("Before"));
    EXPECT_LT(tight[0].bottom, tight[0].top + 1.5 * line);
    EXPECT_EQ(blockText(lineAt(tight[1].top)), QStringLiteral("----"));
    // The heading stands here as part of the page's own lines; a repeated strip as well would
    // print it twice.
    EXPECT_EQ(tight[1].headingBottom, tight[1].headingTop);
    EXPECT_EQ(blockText(lineAt(tight[2].top)), QStringLiteral("Row 1"));
    EXPECT_GT(tight[2].headingBottom, tight[2].headingTop);
}

TEST(ReportPrint, PdfPagesAreNumberedAndRepeatTheTablesHeading)
{
    MessageBoxRecorder boxes;
    QTextDocument doc;
    FillReport(doc, 100);
    const QPageLayout layout =
        ReportPrint::PrintLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QByteArray pdf;
    ASSERT_TRUE(ReportPrint::DocumentPdf(doc, layout, QStringLiteral("Filter1  REPORT"), pdf));
    const QString pdftotext = Tool("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("report.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();

    const QString all = RunTool(pdftotext, {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    const int pages = static_cast<int>(all.count(QLatin1Char('\f')));
    ASSERT_GE(pages, 2) << all.toStdString();
    for (int k = 1; k <= pages; ++k) {
        // The same number for first and last page takes out just page k, so a text found belongs
        // to that page.
        const QString page =
            RunTool(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(k),
                                QStringLiteral("-l"), QString::number(k), file.fileName(), QStringLiteral("-")});
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(k).arg(pages))) << k << page.toStdString();
        // Every page holds lines of the table, under its heading.
        const qsizetype caption = page.indexOf(QRegularExpression(QStringLiteral("Element\\s+Wave\\s+Ionisation")));
        // Matches the rows FillReport added, 3000.00 to 3099.00, and gives the place of the first
        // one on the page.
        const qsizetype row = page.indexOf(QRegularExpression(QStringLiteral("Fe\\s+30\\d\\d\\.00")));
        ASSERT_GE(caption, 0) << k << page.toStdString();
        ASSERT_GE(row, 0) << k;
        EXPECT_LT(caption, row) << k;
        // Exactly one: the first page must not repeat the heading it already shows, and the later
        // ones must not repeat it twice.
        EXPECT_EQ(page.count(QRegularExpression(QStringLiteral("Element\\s+Wave\\s+Ionisation"))), 1) << k;
    }
    EXPECT_EQ(boxes.Count(), 0u);
}
