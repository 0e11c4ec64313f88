// A lines database damaged after the log-on: a search that cannot read it
// says so and never that no lines were found.
#include "SearchFixture.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

namespace {

class DamagedLines : public SearchFixture {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        for (int i = 0; i < 600; ++i)
            AddWave(db, i % 2 ? "Cu" : "Fe", 2000 + i * 0.5, 10 + i, 5);
    }
};

TEST_F(DamagedLines, ASearchThatCannotReadSaysSoAndNotThatNothingWasFound)
{
    const QString path = m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile));
    MakeDoc();
    m_lines->Close();
    fixture::DamageTablePage(path, QStringLiteral("WaveLengths"));
    m_lines->Open(path, false, true, QString());
    m_boxes.Clear();
    m_doc->ApplyFilter();
    ASSERT_GE(m_boxes.Count(), 1u);
    for (const MessageBoxCall& call : m_boxes.Calls())
        EXPECT_NE(call.text, LoadResString(IDS_NO_LINES_FOUND));
    EXPECT_TRUE(m_boxes.Calls().front().text.contains(QStringLiteral("damaged")))
        << m_boxes.Calls().front().text.toStdString();
    EXPECT_FALSE(m_doc->ResultSet().IsOpen());
}

} // namespace
