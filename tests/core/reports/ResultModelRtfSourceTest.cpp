// The rich-text form of a real result: the result model after an Apply,
// with the widths a view gives its columns.
#include "reports/ResultModelRtfSource.h"
#include "SearchFixture.h"
#include "filter/ResultModel.h"
#include "reports/RtfTableExport.h"

#include <map>

class ResultModelRtfSourceTest : public SearchFixture {
protected:
    // Comes before Source, which reads the model of the document made here. A message box during
    // the search counts as a failure.
    void Apply()
    {
        MakeDoc();
        ASSERT_TRUE(m_doc->ApplyFilter());
        ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    }

    CResultModelRtfSource Source()
    {
        // The function looks up m_widths through this at the time it is called, so the fixture
        // must outlive the source. A column without an entry is 100 wide.
        return CResultModelRtfSource(m_doc->ResultModel(), [this](int column) {
            auto it = m_widths.find(column);
            return it == m_widths.end() ? 100 : it->second;
        });
    }

    // Holds only the widths a test sets, by the model's column number.
    std::map<int, int> m_widths;
};

TEST_F(ResultModelRtfSourceTest, TableOfTheSearchedLines)
{
    Apply();
    m_widths[5] = 0; // "Gas" hidden in the Columns dialog
    CResultModelRtfSource source = Source();
    QByteArray rtf;
    BuildRtfDocument(source, rtf, 1);
    // Five tab stops for the five columns left: the hidden one takes no stop and no room.
    EXPECT_TRUE(
        rtf.contains("\\pard\\nowidctlpar\\tx1260\\tx3060\\tx4760\\tx6360\\tx7960{\\*\\tvtablehead}\\f0\\fs16"));
    EXPECT_TRUE(rtf.contains(
        "{\\*\\tvtablehead}\\f0\\fs16 \nElement\\tab\nWavelength\\tab\nIonisation\\tab\nArc\\tab\nSpark\\tab\\par"));
    // The rows in the result's order: by element, then wavelength.
    const QByteArray rows =
        "{\\*\\tvtablerow}\\f0\\fs16 \\cf1 Cu\\tab \\cf1 3000.00\\tab \\cf1 I\\tab \\cf1 20\\tab \\cf1 10\\tab\\par"
        "{\\*\\tvtablerow}\\f0\\fs16 \\cf1 Cu\\tab \\cf1 3247.54\\tab \\cf1 I\\tab \\cf1 500\\tab \\cf1 200\\tab\\par"
        "{\\*\\tvtablerow}\\f0\\fs16 \\cf1 Cu\\tab \\cf1 3273.96\\tab \\cf1 I\\tab \\cf1 300\\tab \\cf1 -\\tab\\par"
        "{\\*\\tvtablerow}\\f0\\fs16 \\cf1 Fe\\tab \\cf1 2599.40\\tab \\cf1 I\\tab \\cf1 100\\tab \\cf1 1000\\tab\\par"
        "{\\*\\tvtablerow}\\f0\\fs16 \\cf1 Fe\\tab \\cf1 3000.00\\tab \\cf1 I\\tab \\cf1 -\\tab \\cf1 50\\tab\\par"
        "{\\*\\tvtablerow}\\f0\\fs16 \\cf1 Ni\\tab \\cf1 3000.05\\tab \\cf1 I\\tab \\cf1 50\\tab \\cf1 60\\tab\\par"
        "{\\*\\tvtablerow}\\f0\\fs16 \\cf1 Ni\\tab \\cf1 3414.76\\tab \\cf1 I\\tab \\cf1 1000\\tab \\cf1 300\\tab\\par";
    // The seven rows are looked for as one run of text, so this checks their order and that
    // nothing stands between them. A missing intensity shows as "-".
    EXPECT_TRUE(rtf.contains(rows)) << rtf.toStdString();
    // Neither the hidden "Gas" nor "Snoska", captioned "Reference".
    EXPECT_FALSE(rtf.contains("Gas"));
    EXPECT_FALSE(rtf.contains("Reference"));
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ResultModelRtfSourceTest, OutOfDateTable)
{
    Apply();
    // The search has found its lines by now; what is tested is that they are held back once the
    // table is switched off.
    m_doc->ResultModel().SetTableEnabled(false);
    CResultModelRtfSource source = Source();
    QByteArray rtf;
    BuildRtfDocument(source, rtf, 1);
    EXPECT_TRUE(rtf.endsWith(" \\cf2 \\fs14 The table does not correspond to the filter settings. Please click Apply "
                             "Filter to update it. \\par}"));
    // "Cu" stands in the rows of the test above, so its absence shows that the notice replaces the
    // table and is not just added to it.
    EXPECT_FALSE(rtf.contains("Cu"));
}
