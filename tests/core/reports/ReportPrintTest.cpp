// Printing a report: the page's margins, the pages a long report takes and
// the PDF of them, read back by an independent reader when one is installed.
#include "reports/ReportPrint.h"
#include "FakeReportSource.h"
#include "MessageBoxRecorder.h"
#include "reports/ReportEngine.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString FullReportTemplate()
{
    return QStringLiteral(TARVO_SHIPPED_REPORTS_DIR "/Full report.wri");
}

// The full report of the fake filter window with rows lines in its table.
void FillReport(QTextDocument& doc, int rows)
{
    FakeReportSource source;
    source.templatePath = FullReportTemplate();
    for (int i = 0; i < rows; ++i)
        source.table.AddRow({{QStringLiteral("Fe")},
                             {QString::number(3000.0 + i, 'f', 2)},
                             {QStringLiteral("I")},
                             {QStringLiteral("10")},
                             {QStringLiteral("20")}});
    CReportEngine engine;
    ASSERT_TRUE(engine.InitReport(&source, &doc));
}

QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ReportPrintLayout, PrintingMarginsOnThePrintersPaper)
{
    const QPageLayout base(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5));
    const QPageLayout layout = ReportPrint::PrintLayout(base);
    EXPECT_EQ(layout.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    // 1050, 1000, 700 and 2000 twips.
    const QMarginsF m = layout.margins(QPageLayout::Point);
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
    const auto pages = [&layout](const QTextDocument& doc) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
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
    ASSERT_TRUE(ReportPrint::DocumentPdf(doc, layout, QStringLiteral("Filter1  REPORT"), pdf));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // For looking at the pages.
    if (const QString out = qEnvironmentVariable("TARVO_REPORT_SCREENSHOTS"); !out.isEmpty()) {
        QFile look(out + QStringLiteral("/long-report.pdf"));
        EXPECT_TRUE(look.open(QIODevice::WriteOnly) && look.write(pdf) == pdf.size());
    }

    const QString pdfinfo = Tool("pdfinfo");
    const QString pdftotext = Tool("pdftotext");
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("report.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();

    const QString info = RunTool(pdfinfo, {file.fileName()});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Filter1  REPORT")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+[2-9]")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();

    const QString text = RunTool(pdftotext, {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Inclusive"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cu, Fe")));
    EXPECT_TRUE(text.contains(QStringLiteral("3247.54")));
    // The table's first hundred rows: the two of the window and 98 more.
    EXPECT_TRUE(text.contains(QStringLiteral("3097.00")));
    EXPECT_FALSE(text.contains(QStringLiteral("3098.00")));
}
