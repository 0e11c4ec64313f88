// A report of a real search: the filter document's part of the source, the
// result model's table, and a shipped template.
#include "reports/FilterReportSource.h"
#include "SearchFixture.h"
#include "filter/ResultModel.h"
#include "reports/ReportEngine.h"
#include "reports/ResultModelRtfSource.h"

#include <QFileInfo>
#include <QMap>
#include <QTextDocument>

namespace {

// The filter window's part, as a test gives it.
class WindowReportSource : public CFilterReportSource {
public:
    // The table source works on the document's own result model, so a search applied to the
    // document is what the report lists. The callback answers a width of 100 for whatever column
    // is asked.
    explicit WindowReportSource(CTarvoDoc& doc)
        : CFilterReportSource(doc), m_table(doc.ResultModel(), [](int) { return 100; })
    {
    }

    // An id without an entry in the map gives an empty text.
    QString GetCriteriaControlText(int id) const override { return controls.value(id); }
    QString GetLocalWindowsText() const override { return localWindows; }
    IRtfTableSource& GetResultTable() override { return m_table; }

    // The ampersand is a mnemonic mark as in a control's caption. The report is expected to show
    // "angstroms", without the mark and in lower case.
    QMap<int, QString> controls{{1010, QStringLiteral("2000.00")},    {1011, QStringLiteral("3500.00")},
                                {1016, QStringLiteral("I")},          {1017, QStringLiteral("II")},
                                {1021, QStringLiteral("An&gstroms")}, {1022, QStringLiteral("0")},
                                {1023, QStringLiteral("1000")}};
    QString localWindows;

private:
    CResultModelRtfSource m_table;
};

QString FullReportTemplate()
{
    return QStringLiteral(TARVO_SHIPPED_REPORTS_DIR "/Full report.wri");
}

} // namespace

class FilterReportSourceTest : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        // The fixed clock and the German locale together give the "13.06.24 at 14:03:27" expected
        // below.
        engine.SetClock([] { return QDateTime(QDate(2024, 6, 13), QTime(14, 3, 27)); });
        engine.SetLocale(QLocale(QLocale::German, QLocale::Germany));
    }

    QString Report(WindowReportSource& source)
    {
        QTextDocument view;
        // A failed report is recorded here, but the text is still returned so that the caller's
        // checks can show what was built.
        EXPECT_TRUE(engine.InitReport(&source, &view));
        return view.toPlainText();
    }

    CReportEngine engine;
};

TEST_F(FilterReportSourceTest, ReportOfTheLastApply)
{
    MakeDoc();
    m_doc->SetTitle(QStringLiteral("Filter1"));
    m_doc->Report().m_strReportTemplate = FullReportTemplate();
    ASSERT_TRUE(m_doc->ApplyFilter());
    // Set by hand after the search, so that the check after the report proves that a finished
    // report clears it.
    m_doc->Report().m_bReportOutdated = true;
    WindowReportSource source(*m_doc);

    const QString text = Report(source);
    EXPECT_EQ(engine.m_strTitle, QStringLiteral("Filter1  REPORT"));
    EXPECT_FALSE(m_doc->Report().m_bReportOutdated);
    EXPECT_TRUE(text.contains(QStringLiteral("Table \"Lines Length\", by Admin on 13.06.24 at 14:03:27")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Type:\tInclusive")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ticked elements:\tCu, Fe, Ni")));
    EXPECT_TRUE(text.contains(QStringLiteral("Wavelengths:\t2000.00 \u2013 3500.00 angstroms")));
    EXPECT_TRUE(text.contains(QStringLiteral("Element\tWavelength\tIonisation\tArc\tSpark\tGas\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cu\t3247.54\tI\t500\t200\t-\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ni\t3414.76\tI\t1000\t300\t-\t")));
    EXPECT_FALSE(text.contains(QStringLiteral("Lines extension")));
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
}

TEST_F(FilterReportSourceTest, FollowsTheDocumentsSettings)
{
    // The false argument leads to the "Exclusive" expected below.
    MakeDoc(false, {QStringLiteral("Cu"), QStringLiteral("Fe")});
    m_doc->Report().m_strReportTemplate = FullReportTemplate();
    ASSERT_TRUE(m_doc->ApplyFilter());
    // Unticked after the search has run: the report names the elements ticked when it is made. The
    // line break in the expected "Cu\n" makes sure that Fe does not follow.
    m_doc->FilterElements()[1]->m_bChecked = false;
    m_doc->Criteria().m_bLinesExtension = true;
    m_doc->Criteria().m_bOverlapping = false;
    // A disabled table puts the notice about the filter settings in the report, and the line with
    // the number of lines found goes.
    m_doc->ResultModel().SetTableEnabled(false);
    WindowReportSource source(*m_doc);
    source.controls[1019] = QStringLiteral("0.10");
    // With m_bOverlapping false the search type comes from this control, again without its
    // ampersand and in lower case.
    source.controls[1042] = QStringLiteral("&Nonoverlapping Lines Search");

    const QString text = Report(source);
    EXPECT_TRUE(text.contains(QStringLiteral("Type:\tExclusive"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ticked elements:\tCu\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Lines extension:\tnonoverlapping lines search, Delta 0.10 angstroms")));
    EXPECT_TRUE(text.contains(QStringLiteral("The table does not correspond to the filter settings.")));
    EXPECT_FALSE(text.contains(QStringLiteral("lines found")));
}
