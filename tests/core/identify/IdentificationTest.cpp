// An identification kept by the user: its stored form read back whole,
// damaged forms refused, its two CSV tables; and the store of the saved ones
// in the filters database, made on first use.
#include "identify/Identification.h"
#include "Dao.h"
#include "Fixture.h"
#include "QStringPrinter.h"
#include "data/BasicLinesContext.h"
#include "identify/GroupChoices.h"
#include "identify/IdentifyStore.h"
#include "identify/LineStore.h"
#include "identify/PeakIdentifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
// Slots are the atomic number minus one: Fe is 26, Ni is 28.
constexpr int kFe = 25, kNi = 27;

ElementSlotTable Elements()
{
    ElementSlotTable t;
    t[kFe].symbol = QStringLiteral("Fe");
    t[kNi].symbol = QStringLiteral("Ni");
    return t;
}

// A list of four Fe peaks (one shared with a Ni line, one with a "quoted,
// text" row left out) identified against a few lines.
CIdentification MakeIdentification()
{
    std::vector<CLineStore::Row> rows;
    for (int i = 0; i < 4; ++i) {
        CLineStore::Row r;
        r.slot = kFe;
        r.stage = 1;
        // The lines lie exactly on the four peaks. Intensity falls from 1000 to 700, so the second
        // line has 90 % of the strongest.
        r.wave = 3000.25 + i * 100;
        r.intensity = 1000 - i * 100;
        r.decimals = 3;
        rows.push_back(r);
    }
    // Ni II: a weak line beside an Fe peak, its strong ones far from any.
    for (const auto& [wave, intensity] : {std::pair{3100.26, 10.0}, {3150.0, 100.0}, {3250.0, 100.0}}) {
        // 3100.26 lies 0.01 from the peak at 3100.25, inside the tolerance of 0.02. The lines at
        // 3150 and 3250 are about 50 from the nearest peak, so Ni is a candidate for one peak and
        // matches neither of its strong lines.
        CLineStore::Row ni;
        ni.slot = kNi;
        ni.stage = 2;
        ni.wave = wave;
        ni.intensity = intensity;
        ni.decimals = 2;
        rows.push_back(ni);
    }
    auto store = std::make_shared<CLineStore>();
    store->Build(LineTable::WaveLengths, rows);
    CPeakList list;
    list.Parse(QStringLiteral("wave,I\n3000.25,5\n3100.25\n\"text, quoted\"\n3200.25,7\n3300.25,1\n"),
               PeakListFormat{});
    list.SetSourceName(QStringLiteral("peaks.csv"));
    IdentifyParams params;
    params.tolerance = 0.02;
    params.elementsName = QStringLiteral("Steels");
    return CIdentification(list, CPeakIdentifier(store).Identify(list.Angstroms(), params));
}

TEST(Identification, TheStoredFormReadsBackWhole)
{
    const CIdentification original = MakeIdentification();
    // Both elements must be found, or the comparisons below would run without a peak that has a
    // second candidate.
    ASSERT_EQ(original.m_result.elements.size(), 2u);
    CIdentification back;
    ASSERT_TRUE(back.FromJson(original.ToJson()));
    EXPECT_EQ(back.m_strSource, QStringLiteral("peaks.csv"));
    EXPECT_EQ(back.m_peaks.size(), 4u);
    EXPECT_EQ(back.m_peaks[1].intensity, std::nullopt);
    EXPECT_EQ(back.m_peaks[2].lineNo, 5);
    ASSERT_EQ(back.m_badRows.size(), 1u);
    EXPECT_EQ(back.m_badRows[0].lineNo, 4);
    EXPECT_EQ(back.m_result.params.tolerance, 0.02);
    EXPECT_EQ(back.m_result.params.elementsName, QStringLiteral("Steels"));
    // Its tables are those of the original, evidence and candidates alike.
    EXPECT_EQ(back.ElementsCsv(Elements()), original.ElementsCsv(Elements()));
    EXPECT_EQ(back.PeaksCsv(Elements()), original.PeaksCsv(Elements()));
    EXPECT_EQ(back.Summary(), original.Summary());
    // And once more: what was read writes the same form.
    EXPECT_EQ(back.ToJson(), original.ToJson());
}

TEST(Identification, TheTwoTablesAsCsv)
{
    const CIdentification id = MakeIdentification();
    // The lines end in CR LF. Splitting at LF leaves the CR on each line, which is why the
    // expected headers and the whole peak row end with it.
    const QList<QByteArray> elements = id.ElementsCsv(Elements()).split('\n');
    EXPECT_EQ(elements[0], QByteArray("Rank,Element,Score,Peaks matched,Peaks with a line,Strong lines,Strong lines "
                                      "matched,Chance (%),Evidence\r"));
    EXPECT_TRUE(elements[1].startsWith("1,Fe,")) << elements[1].toStdString();
    EXPECT_TRUE(elements[1].contains("\"Fe: 4 of 4 peaks matched, 4 of its 4 strongest lines in the range matched\""))
        << elements[1].toStdString();
    const QList<QByteArray> peaks = id.PeaksCsv(Elements()).split('\n');
    EXPECT_EQ(peaks[0], QByteArray("Row,\"Peak (\xc3\x85, air)\",Peak in the database's medium (\xc3\x85),Intensity,"
                                   "Element,Stage,Line (\xc3\x85),Distance (\xc3\x85),Strength (%),Candidates,"
                                   "Alternatives\r"));
    // Index 0 is the header, so this is the second peak, from row 3 of the list. Its missing
    // intensity stays an empty field. The Fe line is written with its 3 decimals and has strength
    // 900 / 1000 = 90.0 %. The Ni line keeps its own 2 decimals, and its distance is line minus
    // peak: 3100.26 - 3100.25 = +0.0100.
    EXPECT_EQ(peaks[2], QByteArray("3,3100.25,3100.25,,Fe,I,3100.250,+0.0000,90.0,2,Ni II 3100.26 (+0.0100)\r"))
        << peaks[2].toStdString();
}

TEST(Identification, DamagedFormsAreRefusedAndLeaveItAsItWas)
{
    const QJsonObject good = QJsonDocument::fromJson(MakeIdentification().ToJson()).object();
    // Copies the good form and replaces one key, so a refusal comes from that key alone.
    const auto with = [&](const QString& key, const QJsonValue& value) {
        QJsonObject o = good;
        o[key] = value;
        return QJsonDocument(o).toJson();
    };
    QJsonArray badCandidates = good.value(QStringLiteral("candidates")).toArray();
    QJsonArray candidate = badCandidates.at(0).toArray();
    candidate[4] = 200; // no such element slot
    badCandidates[0] = candidate;
    QJsonArray outOfOrder = good.value(QStringLiteral("candidates")).toArray();
    // The swap leaves each entry valid by itself. Only the order is broken, as the first and last
    // candidates belong to different peaks.
    const QJsonValue firstCandidate = outOfOrder.first();
    outOfOrder[0] = outOfOrder.last();
    outOfOrder[outOfOrder.size() - 1] = firstCandidate;
    QJsonArray badAssigned = good.value(QStringLiteral("assigned")).toArray();
    badAssigned[0] = 99;
    const std::pair<const char*, QByteArray> cases[] = {
        {"not json", QByteArray("{not json")},
        {"another format", with(QStringLiteral("format"), QStringLiteral("tarvolin-filter"))},
        {"a later version", with(QStringLiteral("version"), 2)},
        {"a peak without wavelength",
         with(QStringLiteral("peaks"), QJsonArray{QJsonArray{1, QStringLiteral("x"), 1, 2}})},
        {"an unknown element", with(QStringLiteral("candidates"), badCandidates)},
        {"candidates out of peak order", with(QStringLiteral("candidates"), outOfOrder)},
        {"an assignment elsewhere", with(QStringLiteral("assigned"), badAssigned)},
        {"fewer assignments than peaks", with(QStringLiteral("assigned"), QJsonArray{0})},
    };
    for (const auto& [name, json] : cases) {
        // Each case gets a new object with a name set beforehand. A refused form must change
        // neither the name nor the empty peak list, so nothing of these may be stored before the
        // whole form has been checked.
        CIdentification id;
        id.m_strName = QStringLiteral("kept");
        EXPECT_FALSE(id.FromJson(json)) << name;
        EXPECT_EQ(id.m_strName, QStringLiteral("kept")) << name;
        EXPECT_TRUE(id.m_peaks.empty()) << name;
    }
}

// Gives each test a filters database in a folder of its own and a context that points to it.
// Stores are built from this context, so a test chooses the user by setting m_strUser before it
// builds one.
class IdentifyStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_folder.MakeFiltersDb()->Close();
        m_filters = std::make_unique<CDaoDatabase>(nullptr);
        m_filters->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)), false, false, QString());
        m_context.m_pFiltersDB = m_filters.get();
        m_context.m_strUser = QStringLiteral("Admin");
    }
    bool HasTable() { return CIdentifyStore(m_context).HasTable(); }
    std::vector<QString> Names()
    {
        std::vector<CIdentifyStore::Entry> entries;
        EXPECT_TRUE(CIdentifyStore(m_context).List(entries));
        std::vector<QString> names;
        for (const auto& e : entries)
            names.push_back(e.name);
        return names;
    }

    // Members are destroyed in reverse order: first the context with its raw pointer, then the
    // database, last the folder that holds its file. Keep this order.
    fixture::TestFolder m_folder;
    std::unique_ptr<CDaoDatabase> m_filters;
    CBasicLinesContext m_context;
};

TEST_F(IdentifyStoreFixture, AnOldFiltersDatabaseHasNoneUntilTheFirstSave)
{
    EXPECT_FALSE(HasTable());
    EXPECT_TRUE(Names().empty());
    // Starts as true, so the check below proves that the call has written it.
    bool taken = true;
    EXPECT_TRUE(CIdentifyStore(m_context).IsNameTaken(QStringLiteral("x"), taken));
    EXPECT_FALSE(taken);
    // Listing and asking for a name must not make the table; the first Write does.
    EXPECT_FALSE(HasTable());
    CIdentifyStore store(m_context);
    EXPECT_EQ(store.Write(QStringLiteral("Steel 1"), "{}", false), CIdentifyStore::WriteResult::Written);
    EXPECT_TRUE(HasTable());
    EXPECT_EQ(Names(), std::vector<QString>{QStringLiteral("Steel 1")});
}

TEST_F(IdentifyStoreFixture, NamesAreUniquePerUserAndRewrittenOnlyWhenAsked)
{
    CIdentifyStore store(m_context);
    // The quote marks and the semicolon would break a statement built by joining texts, so the
    // name has to reach the database as a value. The Filters table is looked up at the end to show
    // that it survived.
    const QString name = QStringLiteral("O'Brien's \"steel\"; DROP TABLE Filters");
    ASSERT_EQ(store.Write(name, "first", false), CIdentifyStore::WriteResult::Written);
    // With false a taken name is reported and the contents stay as they are. With true they are
    // replaced in the same entry, so there is still one name.
    EXPECT_EQ(store.Write(name, "second", false), CIdentifyStore::WriteResult::NameTaken);
    QByteArray contents;
    ASSERT_TRUE(store.Read(name, contents));
    EXPECT_EQ(contents, QByteArray("first"));
    EXPECT_EQ(store.Write(name, "second", true), CIdentifyStore::WriteResult::Written);
    ASSERT_TRUE(store.Read(name, contents));
    EXPECT_EQ(contents, QByteArray("second"));
    EXPECT_EQ(Names().size(), 1u);
    // Another user has none of them, and may take the name.
    m_context.m_strUser = QStringLiteral("Marie");
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(CIdentifyStore(m_context).Read(name, contents));
    EXPECT_EQ(CIdentifyStore(m_context).Write(name, "hers", false), CIdentifyStore::WriteResult::Written);
    // Deleting for one user must not touch the entry of the same name kept by another: Admin's is
    // still there after the switch back.
    ASSERT_TRUE(CIdentifyStore(m_context).Delete(name));
    EXPECT_TRUE(Names().empty());
    m_context.m_strUser = QStringLiteral("Admin");
    EXPECT_EQ(Names().size(), 1u);
    EXPECT_TRUE(fixture::SqliteDb(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)),
                                  fixture::SqliteDb::Mode::ReadOnly)
                    .HasTable(QStringLiteral("Filters")));
}

TEST_F(IdentifyStoreFixture, AUserOtherThanAdminIsGrantedTheRightToMakeTheTable)
{
    m_context.m_strUser = QStringLiteral("Marie");
    ASSERT_EQ(CIdentifyStore(m_context).Write(QStringLiteral("a"), "x", false), CIdentifyStore::WriteResult::Written);
    // The right is granted as part of the first Write, when the table has to be made.
    EXPECT_EQ(m_context.m_nGrants, 1);
    // The table is there now: no second grant.
    ASSERT_EQ(CIdentifyStore(m_context).Write(QStringLiteral("b"), "x", false), CIdentifyStore::WriteResult::Written);
    EXPECT_EQ(m_context.m_nGrants, 1);
}

TEST_F(IdentifyStoreFixture, AClosedDatabaseFailsWithTheReason)
{
    m_filters->Close();
    // The reason is kept by the store that failed, so this one is a named object that can be asked
    // afterwards, not a temporary.
    CIdentifyStore store(m_context);
    EXPECT_EQ(store.Write(QStringLiteral("a"), "x", false), CIdentifyStore::WriteResult::Failed);
    EXPECT_FALSE(store.LastError().isEmpty());
}

TEST_F(IdentifyStoreFixture, TheGroupsAsChoicesInTreeOrder)
{
    // The groups are written through a separate fixture object, so the connection is closed first,
    // and the inner scope ends that object before the file is opened again. The context's pointer
    // stays valid because the same CDaoDatabase is reopened.
    m_filters->Close();
    {
        fixture::FiltersDb db(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)));
        const int steels =
            db.AddGroup(QStringLiteral("Steels"), 0, QStringLiteral("Admin"), fixture::StateText({kFe, kNi, 23}));
        db.AddGroup(QStringLiteral("Stainless"), steels, QStringLiteral("Admin"), fixture::StateText({kNi}));
        db.AddGroup(QStringLiteral("Empty"), steels, QStringLiteral("Admin"), fixture::StateText({}));
        db.AddGroup(QStringLiteral("Lamps"), 0, QStringLiteral("Admin"), fixture::StateText({17}));
        db.AddGroup(QStringLiteral("Hers"), 0, QStringLiteral("Marie"), fixture::StateText({1}));
    }
    m_filters->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)), false, false, QString());
    std::vector<GroupChoice> groups;
    ASSERT_TRUE(CGroupChoices::Load(m_context, groups, nullptr));
    // Three of five groups remain: Empty has no members and Hers belongs to another user.
    // Stainless follows its parent at depth 1, ahead of Lamps, so the order is that of the tree
    // and not of the names. Members come back sorted by slot: 25, 27, 23 become 23, 25, 27.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].name, QStringLiteral("Steels"));
    EXPECT_EQ(groups[0].members, (std::vector<int>{23, kFe, kNi}));
    EXPECT_EQ(groups[1].name, QStringLiteral("Stainless"));
    EXPECT_EQ(groups[1].depth, 1);
    EXPECT_EQ(groups[2].name, QStringLiteral("Lamps"));
    EXPECT_EQ(groups[2].depth, 0);
}
} // namespace
