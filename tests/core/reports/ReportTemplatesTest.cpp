// The list of report templates: which files become the ten report commands,
// where they are looked for and the paths and captions made from them.
#include "reports/ReportTemplates.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Touch(const QString& path)
{
    // Opening for writing creates the file but not its folder, which has to exist. A failure ends
    // only this helper, and the test goes on as failed.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("{\\rtf1 x}");
}

// Gives each test a temporary folder of its own with an empty "Reports" inside, so the templates
// of one test are not seen by another.
class ReportTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test's body from running, so no test works with a
        // folder that was not made.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Reports")));
        // The slash at the end is kept, as Add and the expected paths join file names straight
        // onto it.
        folder = dir.filePath(QStringLiteral("Reports/"));
    }
    void Add(const QString& file) { Touch(folder + file); }

    // Removes the folder and all templates in it when the test object is destroyed.
    QTemporaryDir dir;
    QString folder;
};

} // namespace

TEST(ReportCommands, TenCommandsInTwoBlocks)
{
    // The numbers come in two runs of five with a gap between: index 4 is 32836 and index 5 is
    // 32853, so adding the index to the first number works only for the first half.
    const unsigned expected[] = {32832, 32833, 32834, 32835, 32836, 32853, 32854, 32855, 32856, 32857};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(ReportTemplates::CommandOf(k), expected[k]) << k;
        EXPECT_EQ(ReportTemplates::IndexOf(expected[k]), k);
    }
    // An index outside 0 to 9 gives 0, which is none of the ten commands.
    EXPECT_EQ(ReportTemplates::CommandOf(-1), 0u);
    EXPECT_EQ(ReportTemplates::CommandOf(10), 0u);
    // The numbers just before and after each run, where a range test that is off by one would
    // show.
    for (unsigned other : {32831u, 32837u, 32852u, 32858u, unsigned(ID_SWITCH_FILTER_REPORT)})
        EXPECT_EQ(ReportTemplates::IndexOf(other), -1) << other;
}

TEST_F(ReportTemplatesTest, ElevenTemplatesGiveTheFirstTenByName)
{
    // Added out of order and in mixed case. Sorted without regard to case, "k" comes eleventh and
    // is dropped; a sort by character code would put "B" and "I" ahead of "a".
    for (const char* name : {"k", "B", "a", "j", "c", "I", "d", "h", "e", "g", "f"})
        Add(QString::fromLatin1(name) + QStringLiteral(".wri"));
    // Neither other files nor folders count.
    Add(QStringLiteral("notes.txt"));
    // The name consists of the letters alone, without a dot, so it has no such extension.
    Add(QStringLiteral("wri"));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("old.wri")));

    ReportTemplates::TemplateNames names;
    // Old text in each slot shows that List writes all ten and does not count on getting them
    // empty.
    names.fill(QStringLiteral("stale"));
    ASSERT_EQ(ReportTemplates::List(folder, names), 10);
    const ReportTemplates::TemplateNames expected = {
        QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
        QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("I"), QStringLiteral("j")};
    EXPECT_EQ(names, expected);
}

TEST_F(ReportTemplatesTest, FewTemplatesLeaveTheOtherNamesEmpty)
{
    Add(QStringLiteral("Full report.wri"));
    Add(QStringLiteral("Short.WRI"));
    // Only the last extension is cut off, so the title keeps its inner dot as "lines.v2".
    Add(QStringLiteral("lines.v2.wri"));
    ReportTemplates::TemplateNames names;
    names.fill(QStringLiteral("stale"));
    ASSERT_EQ(ReportTemplates::List(folder, names), 3);
    EXPECT_EQ(names[0], QStringLiteral("Full report"));
    EXPECT_EQ(names[1], QStringLiteral("lines.v2"));
    EXPECT_EQ(names[2], QStringLiteral("Short"));
    for (size_t k = 3; k < names.size(); ++k)
        EXPECT_TRUE(names[k].isEmpty()) << k;

    EXPECT_EQ(ReportTemplates::PathOf(folder, QStringLiteral("Full report")),
              folder + QStringLiteral("Full report.wri"));
    EXPECT_EQ(ReportTemplates::PathOf(folder, QStringLiteral("lines.v2")), folder + QStringLiteral("lines.v2.wri"));
    // The file as it is written, when only another case of its extension exists.
    EXPECT_EQ(ReportTemplates::PathOf(folder, QStringLiteral("Short")), folder + QStringLiteral("Short.WRI"));
    // A title without a file still gets a path, with the extension in lower case, so a path
    // returned does not mean that the file exists.
    EXPECT_EQ(ReportTemplates::PathOf(folder, QStringLiteral("Gone")), folder + QStringLiteral("Gone.wri"));
}

TEST_F(ReportTemplatesTest, NoFolderNoTemplates)
{
    ReportTemplates::TemplateNames names;
    // A folder that does not exist counts as one without templates.
    EXPECT_EQ(ReportTemplates::List(dir.filePath(QStringLiteral("nowhere/")), names), 0);
    EXPECT_EQ(ReportTemplates::List(folder, names), 0);
    EXPECT_FALSE(ReportTemplates::HasTemplates(folder));
}

TEST_F(ReportTemplatesTest, StartFolderFirstThenTheProgramsFolder)
{
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("Reports")));
    Touch(program.filePath(QStringLiteral("Reports/Shipped.wri")));
    // The start-up folder is passed here with a slash at its end and the program's without;
    // further down the start-up folder has none either. The result has single slashes each time.
    const QString start = dir.path() + QStringLiteral("/");

    // An empty start-up folder: the templates next to the program.
    EXPECT_EQ(ReportTemplates::FindFolder(start, program.path()), program.path() + QStringLiteral("/Reports/"));
    Add(QStringLiteral("Own.wri"));
    // One template of its own is enough for the start-up folder to win, although the program's
    // still has one.
    EXPECT_EQ(ReportTemplates::FindFolder(start, program.path()), folder);
    // Neither has templates: the start-up folder's, as named.
    QTemporaryDir empty;
    // Nothing has created this "Reports" folder; the path is given back all the same.
    EXPECT_EQ(ReportTemplates::FindFolder(empty.path(), empty.path() + QStringLiteral("/x")),
              empty.path() + QStringLiteral("/Reports/"));
}

TEST_F(ReportTemplatesTest, SeveralFoldersListAsOneAndTheFirstWinsATitle)
{
    // The user's folder first, then the shipped one.
    QTemporaryDir shippedDir;
    const QString shipped = shippedDir.path() + QStringLiteral("/");
    Touch(shipped + QStringLiteral("Full report.wri"));
    Touch(shipped + QStringLiteral("Line list.wri"));
    Add(QStringLiteral("Line list.wri"));
    Add(QStringLiteral("my lines.wri"));
    Add(QStringLiteral("A copy.WRI"));

    ReportTemplates::TemplateNames names;
    names.fill(QStringLiteral("stale"));
    // Five files but four titles, as "Line list" is in both folders.
    ASSERT_EQ(ReportTemplates::List(QStringList{folder, shipped}, names), 4);
    // The fifth name is compared too, to show that the old text after the last title is cleared.
    EXPECT_EQ(QStringList(names.begin(), names.begin() + 5),
              (QStringList{QStringLiteral("A copy"), QStringLiteral("Full report"), QStringLiteral("Line list"),
                           QStringLiteral("my lines"), QString()}));
    EXPECT_EQ(ReportTemplates::PathOf(QStringList{folder, shipped}, QStringLiteral("Line list")),
              folder + QStringLiteral("Line list.wri"));
    EXPECT_EQ(ReportTemplates::PathOf(QStringList{folder, shipped}, QStringLiteral("Full report")),
              shipped + QStringLiteral("Full report.wri"));
    EXPECT_EQ(ReportTemplates::PathOf(QStringList{folder, shipped}, QStringLiteral("A copy")),
              folder + QStringLiteral("A copy.WRI"));
    // A title found in neither folder gets its path in the first one.
    EXPECT_EQ(ReportTemplates::PathOf(QStringList{folder, shipped}, QStringLiteral("Gone")),
              folder + QStringLiteral("Gone.wri"));

    // A user without a folder of their own sees the shipped ones; ten in all at most.
    EXPECT_EQ(ReportTemplates::List(QStringList{dir.filePath(QStringLiteral("nowhere/")), shipped}, names), 2);
    // Together with the four titles from before this makes sixteen.
    for (int i = 0; i < 6; ++i) {
        Touch(shipped + QStringLiteral("S%1.wri").arg(i));
        Add(QStringLiteral("U%1.wri").arg(i));
    }
    ASSERT_EQ(ReportTemplates::List(QStringList{folder, shipped}, names), 10);
    // The sorted list runs A copy, Full report, Line list, my lines, then S0 to S5, which fills
    // the ten; U0 to U5 are cut, although their folder comes first. The order of folders settles
    // only equal titles.
    EXPECT_EQ(names[9], QStringLiteral("S5"));
}

TEST(ReportMenuCaption, AmpersandsShowAsWritten)
{
    // In a Qt menu a single ampersand marks the next character as the shortcut key, and a doubled
    // one shows as one.
    EXPECT_EQ(ReportTemplates::MenuCaption(QStringLiteral("Cu & Fe")), QStringLiteral("Cu && Fe"));
    EXPECT_EQ(ReportTemplates::MenuCaption(QStringLiteral("Plain")), QStringLiteral("Plain"));
}
