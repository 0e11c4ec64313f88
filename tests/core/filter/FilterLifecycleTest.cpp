// A filter's life through its document: creation from a group, its title,
// saving, opening, the save question, closing, following its group, and the
// commands the document answers.
#include "FilterStoreFixture.h"
#include "filter/FilterStore.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace {
// Expected messages come from the same resources the program loads, so these checks do not depend
// on the wording.
QString Text(unsigned id)
{
    return LoadResString(id);
}
} // namespace

// --- creation ---

struct CreationCase {
    // Sets the type chosen in the creation dialog; the title must then show the same type in its
    // bracket.
    bool inclusive;
    const char* title;
};

class FilterCreation : public FilterStoreFixture, public ::testing::WithParamInterface<CreationCase> {};

// Checks the full starting state of a filter: its title, group, element, criteria and place in the
// count of open filters. The prepared creation answer replaces the dialog, so a message box here
// would be an error.
TEST_P(FilterCreation, AOneMemberGroupGivesOneTickedElementWithoutWindows)
{
    const int metals = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = NewFilter(Creation(metals, QStringLiteral("Metals"), {kCu}, GetParam().inclusive));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(doc->GetTitle(), QLatin1String(GetParam().title));
    EXPECT_EQ(doc->GroupName(), QStringLiteral("Metals"));
    EXPECT_EQ(doc->GroupID(), metals);
    EXPECT_TRUE(doc->IsNewFilter());
    // A new filter counts as modified before the user has touched it, so closing it brings up the
    // save question.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->IsInclusive(), GetParam().inclusive);
    ASSERT_EQ(doc->FilterElements().GetSize(), 1);
    const ElementEntry* cu = doc->FilterElements().GetAt(0);
    EXPECT_EQ(cu->m_strSymbol, QStringLiteral("Cu"));
    EXPECT_EQ(cu->m_strName, QStringLiteral("Copper"));
    EXPECT_EQ(cu->m_nZ, 29);
    EXPECT_TRUE(cu->m_bChecked);
    // The limits table has its two columns from the start, even with no rows, so a row of two
    // values can be added directly.
    ASSERT_EQ(cu->m_localLimits.GetColumnCount(), 2);
    EXPECT_EQ(cu->m_localLimits.GetColumnName(0), QStringLiteral("Min"));
    EXPECT_EQ(cu->m_localLimits.GetColumnName(1), QStringLiteral("Max"));
    EXPECT_EQ(cu->m_localLimits.GetRowCount(), 0);
    EXPECT_TRUE(doc->Criteria().m_bByWavelengths);
    EXPECT_FALSE(doc->Criteria().m_bLinesExtension);
    EXPECT_TRUE(doc->Criteria().m_bOverlapping);
    EXPECT_FALSE(doc->Criteria().m_bNanometres);
    EXPECT_TRUE(doc->ResultByWavelengths());
    // The document is counted under its group's ID from creation on. Later tests check that the
    // count goes down again when the document is destroyed.
    EXPECT_EQ(m_app->GetOpenFilterCount(metals), 1);
    // The local windows are for Inclusive filters only.
    EXPECT_EQ(ViewsOf(doc).local.m_bEnabled, GetParam().inclusive);
}

INSTANTIATE_TEST_SUITE_P(Types, FilterCreation,
                         ::testing::Values(CreationCase{true, "Filter1 [Metals - Inclusive]"},
                                           CreationCase{false, "Filter1 [Metals - Exclusive]"}));

// The group lists Zn, Ag, Fe and the filter holds Ag, Fe, Zn. Atomic numbers would give Fe (26),
// Zn (30), Ag (47), so neither the given order nor the number decides.
TEST_F(FilterStoreFixture, MembersAreTakenInSymbolOrder)
{
    const int g = AddGroup(QStringLiteral("Three"), {kZn, kAg, kFe});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Three"), {kZn, kAg, kFe}));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->FilterElements().GetSize(), 3);
    EXPECT_EQ(doc->GetElementSymbol(0), QStringLiteral("Ag"));
    EXPECT_EQ(doc->GetElementSymbol(1), QStringLiteral("Fe"));
    EXPECT_EQ(doc->GetElementSymbol(2), QStringLiteral("Zn"));
}

TEST_F(FilterStoreFixture, AnEmptyGroupIsRefusedAndLeavesNoCount)
{
    const int g = AddGroup(QStringLiteral("Empty"), {});
    CTarvoDoc* doc = MakeDocument();
    // The fake dialogs hand out answers prepared in advance, so the answer must be queued before
    // OnNewDocument asks for it. An empty optional stands for Cancel.
    m_dialogs.m_creations.push_back(Creation(g, QStringLiteral("Empty"), {}));
    EXPECT_FALSE(doc->OnNewDocument());
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.LastText(), QStringLiteral("Group of elements is empty. Cannot create a filter!"));
    // The type word carries the buttons and the icon in separate bit fields; the mask leaves just
    // the icon for comparison.
    EXPECT_EQ(m_boxes.Calls()[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(doc->FilterElements().GetSize(), 0);
    // The framework discards the document: its count goes with it.
    m_docs.clear();
    EXPECT_EQ(m_app->GetOpenFilterCount(g), 0);
}

TEST_F(FilterStoreFixture, ACancelledCreationFailsSilently)
{
    CTarvoDoc* doc = MakeDocument();
    m_dialogs.m_creations.push_back(std::nullopt);
    EXPECT_FALSE(doc->OnNewDocument());
    EXPECT_EQ(m_boxes.Count(), 0u);
    // A cancelled dialog names no group, so the map must not even hold an entry with a zero count.
    EXPECT_EQ(m_app->m_mapOpenFilters.size(), 0);
}

TEST_F(FilterStoreFixture, AnElementsErrorIsShownAndFailsTheCreation)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = MakeDocument();
    // The lines database is closed after the document exists and before the creation runs, so that
    // reading the elements is the step that fails.
    m_lines->Close();
    m_dialogs.m_creations.push_back(Creation(g, QStringLiteral("Metals"), {kCu}));
    EXPECT_FALSE(doc->OnNewDocument());
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_FALSE(m_boxes.LastText().isEmpty());
    // A failed read also yields no elements. It must not be reported as an empty group, which
    // would hide the real error from the user.
    EXPECT_NE(m_boxes.LastText(), Text(IDS_GROUP_EMPTY_NO_FILTER));
}

// --- the title ---

TEST_F(FilterStoreFixture, TitleRules)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    // The second argument is the number in the default name, so this filter starts as Filter2.
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}), 2);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Filter2 [Metals - Inclusive]"));

    // A name with an empty group name keeps the group and the bracket.
    QString name = QStringLiteral("Copper lines");
    doc->SetInclusive(false); // the bracket is kept as it stands
    doc->SetFilterTitle(name, QString());
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Copper lines [Metals - Inclusive]"));
    EXPECT_EQ(doc->GroupName(), QStringLiteral("Metals"));
    EXPECT_EQ(doc->FilterNameFromTitle(), QStringLiteral("Copper lines"));

    // An empty name is made from the present title and handed back; the
    // product name is replaced wherever it stands.
    doc->SetTitle(QStringLiteral("Tarvolin7 Tarvolin"));
    QString made;
    doc->SetFilterTitle(made, QStringLiteral("Ores"));
    EXPECT_EQ(made, QStringLiteral("Filter7 Filter"));
    // The bracket is built anew because a group name was given. It now says Exclusive, the type
    // set earlier, which the call with an empty group name had left out of the title.
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Filter7 Filter [Ores - Exclusive]"));
    EXPECT_EQ(doc->GroupName(), QStringLiteral("Ores"));
}

// --- saving ---

TEST_F(FilterStoreFixture, SavingANewFilterAsksForItsNameAndStoresItsRow)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu, kFe});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu, kFe}));
    ASSERT_NE(doc, nullptr);
    m_dialogs.m_names.push_back(QStringLiteral("Copper lines"));
    EXPECT_TRUE(doc->OnCmdMsg(ID_FILE_SAVE, CmdCode::Command, nullptr));
    EXPECT_EQ(m_dialogs.m_proposed, QStringList{QStringLiteral("Filter1")});
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Copper lines [Metals - Inclusive]"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->IsNewFilter());

    const auto rows = m_db->Rows(QStringLiteral("SELECT FilterName, GroupElemID, User, DocSize FROM Filters"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Copper lines"));
    EXPECT_EQ(rows[0][1].toInt(), g);
    EXPECT_EQ(rows[0][2].toString(), m_app->m_strUser);
    QByteArray expected;
    doc->SerializeToBytes(expected, true);
    EXPECT_EQ(StoredContents(QStringLiteral("Copper lines")), expected);
    EXPECT_EQ(rows[0][3].toInt(), expected.size());
    // The criteria came from the form.
    EXPECT_FLOAT_EQ(doc->Criteria().m_fDelta, 0.1f);
}

TEST_F(FilterStoreFixture, ACancelledNameStoresNothingAndKeepsTheFilterNew)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}));
    ASSERT_NE(doc, nullptr);
    // Cancel in the name dialog has to stop the save before the database is touched and before the
    // title takes a new name.
    m_dialogs.m_names.push_back(std::nullopt);
    EXPECT_FALSE(doc->SaveFilter());
    EXPECT_EQ(FilterRows(), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->IsNewFilter());
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Filter1 [Metals - Inclusive]"));
}

TEST_F(FilterStoreFixture, ARejectedFormStoresNothing)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}));
    ASSERT_NE(doc, nullptr);
    // Makes the fake form refuse its values. The save must fail as a whole: a usable name is
    // queued, yet neither a row nor a new title may result.
    ViewsOf(doc).form.m_bReject = true;
    m_dialogs.m_names.push_back(QStringLiteral("Copper"));
    EXPECT_FALSE(doc->SaveFilter());
    EXPECT_EQ(FilterRows(), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Filter1 [Metals - Inclusive]"));
}

TEST_F(FilterStoreFixture, ANameTheUserHasInAnyGroupIsRefusedAnotherUsersIsNot)
{
    const int metals = AddGroup(QStringLiteral("Metals"), {kCu});
    const int ores = AddGroup(QStringLiteral("Ores"), {kFe});
    const int others = AddGroup(QStringLiteral("Metals"), {kCu}, QStringLiteral("Bob"));
    m_db->AddFilter(QStringLiteral("Copper"), ores, m_app->m_strUser, QByteArray("old"));
    m_db->AddFilter(QStringLiteral("Iron"), others, QStringLiteral("Bob"), QByteArray("bob's"));

    CTarvoDoc* doc = NewFilter(Creation(metals, QStringLiteral("Metals"), {kCu}));
    ASSERT_NE(doc, nullptr);
    m_dialogs.m_names.push_back(QStringLiteral("Copper"));
    EXPECT_FALSE(doc->SaveFilter());
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.LastText(),
              QStringLiteral("The filter with such a name already exists. Please, choose another name."));
    EXPECT_EQ(m_boxes.Calls()[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(doc->IsNewFilter());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Filter1 [Metals - Inclusive]"));
    EXPECT_EQ(StoredContents(QStringLiteral("Copper")), QByteArray("old"));

    // Another name the same user could take; Bob's filter names do not count.
    m_dialogs.m_names.push_back(QStringLiteral("Iron"));
    EXPECT_TRUE(doc->SaveFilter());
    EXPECT_EQ(FilterRows(QStringLiteral("FilterName='Iron'")), 2);
    EXPECT_EQ(FilterRows(), 3);
}

TEST_F(FilterStoreFixture, SavingAgainRewritesTheRowSaveAsAddsOne)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu, kFe});
    CTarvoDoc* doc = SavedFilter(Creation(g, QStringLiteral("Metals"), {kCu, kFe}), QStringLiteral("Copper"));
    ASSERT_NE(doc, nullptr);
    const QByteArray first = StoredContents(QStringLiteral("Copper"));

    // Changes the value in the view, not in the document, so it can reach the stored contents
    // through the save alone. The document does not notice the change, hence the flag set by hand.
    ViewsOf(doc).form.m_criteria.m_fDelta = 0.5f;
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(doc->OnCmdMsg(ID_FILE_SAVE, CmdCode::Command, nullptr));
    // The single entry dates from the first save, which SavedFilter made; the second save adds
    // none.
    EXPECT_EQ(m_dialogs.m_proposed.size(), 1); // no name asked for a stored filter
    EXPECT_EQ(FilterRows(), 1);
    EXPECT_NE(StoredContents(QStringLiteral("Copper")), first);
    EXPECT_FALSE(doc->IsModified());

    const QByteArray second = StoredContents(QStringLiteral("Copper"));
    m_dialogs.m_names.push_back(QStringLiteral("Copper wide"));
    // A third value, so that it shows which row is written: the new row may take 0.9, while the
    // old one must keep the bytes saved with 0.5.
    ViewsOf(doc).form.m_criteria.m_fDelta = 0.9f;
    EXPECT_TRUE(doc->OnCmdMsg(ID_FILE_SAVE_AS, CmdCode::Command, nullptr));
    EXPECT_EQ(m_dialogs.m_proposed.last(), QStringLiteral("Copper"));
    EXPECT_EQ(FilterRows(), 2);
    EXPECT_EQ(StoredContents(QStringLiteral("Copper")), second);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Copper wide [Metals - Inclusive]"));
    EXPECT_FALSE(doc->IsNewFilter());

    // Save As under a taken name, or cancelled, leaves it a stored filter.
    m_dialogs.m_names.push_back(QStringLiteral("Copper"));
    EXPECT_FALSE(doc->SaveFilterAs());
    m_dialogs.m_names.push_back(std::nullopt);
    EXPECT_FALSE(doc->SaveFilterAs());
    EXPECT_FALSE(doc->IsNewFilter());
    // After a failed Save As the filter counts as modified, so closing it would bring up the save
    // question, but it is still tied to its stored row.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(FilterRows(), 2);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Copper wide [Metals - Inclusive]"));
}

TEST_F(FilterStoreFixture, AStoredFilterWhoseRowWasDeletedIsWrittenAnew)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = SavedFilter(Creation(g, QStringLiteral("Metals"), {kCu}), QStringLiteral("Copper"));
    ASSERT_NE(doc, nullptr);
    CFilterStore store(*m_app);
    ASSERT_TRUE(store.DeleteFilter(QStringLiteral("Copper"), g));
    EXPECT_EQ(FilterRows(), 0);
    EXPECT_TRUE(doc->SaveFilter());
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(FilterRows(QStringLiteral("FilterName='Copper'")), 1);

    // Meanwhile the name went to another filter of the user: refused.
    ASSERT_TRUE(store.DeleteFilter(QStringLiteral("Copper"), g));
    const int ores = AddGroup(QStringLiteral("Ores"), {kFe});
    m_db->AddFilter(QStringLiteral("Copper"), ores, m_app->m_strUser, QByteArray("other"));
    EXPECT_FALSE(doc->SaveFilter());
    EXPECT_EQ(m_boxes.LastText(), Text(IDS_FILTER_NAME_EXISTS));
    EXPECT_EQ(StoredContents(QStringLiteral("Copper")), QByteArray("other"));
}

// --- opening ---

TEST_F(FilterStoreFixture, OpeningReadsTheStoredFilterBack)
{
    // The saved filter is made to differ from the starting state in type, ticks, unit, lowest
    // wavelength and local limits, so a value that is lost on the way shows up as a default.
    const int g = AddGroup(QStringLiteral("Metals"), {kCu, kFe, kNi});
    CTarvoDoc* saved = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu, kFe, kNi}, false));
    ASSERT_NE(saved, nullptr);
    FakeViews& sv = ViewsOf(saved);
    // The ticks follow symbol order, so Cu and Ni stay ticked and Fe is not. They are set in the
    // list view, and the save carries them into the elements.
    sv.list.m_checks = {true, false, true};
    sv.form.m_criteria.m_bNanometres = true;
    sv.form.m_criteria.m_fWaveMin = 250.5f;
    QStringList row{QStringLiteral("300.1"), QStringLiteral("300.9")};
    saved->FilterElements().GetAt(0)->m_localLimits.AddRow(row);
    m_dialogs.m_names.push_back(QStringLiteral("Wide"));
    ASSERT_TRUE(saved->SaveFilter());
    // Taken after the save, when the criteria and ticks from the views are in the document; before
    // it the bytes would still hold the old values.
    QByteArray expected;
    saved->SerializeToBytes(expected, true);
    // The first document is still alive and counted. Without this reset the count after opening
    // would be 2 and could not show that opening adds exactly one.
    m_app->m_mapOpenFilters.clear();

    CTarvoDoc* doc = OpenFilter(QStringLiteral("Wide"), g, QStringLiteral("Metals"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Wide [Metals - Exclusive]"));
    EXPECT_EQ(m_dialogs.m_log.last(), QStringLiteral("Activate(Wide [Metals - Exclusive])"));
    EXPECT_FALSE(doc->IsNewFilter());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->IsInclusive());
    EXPECT_FALSE(ViewsOf(doc).local.m_bEnabled);
    EXPECT_TRUE(doc->Criteria().m_bNanometres);
    EXPECT_FLOAT_EQ(doc->UnitFactor(), 0.1f);
    EXPECT_FLOAT_EQ(doc->Criteria().m_fWaveMin, 250.5f);
    EXPECT_EQ(doc->GroupID(), g);
    EXPECT_EQ(doc->CurrentElementIndex(), 0);
    EXPECT_EQ(m_app->GetOpenFilterCount(g), 1);
    ASSERT_EQ(doc->FilterElements().GetSize(), 3);
    EXPECT_FALSE(doc->FilterElements().GetAt(1)->m_bChecked);
    EXPECT_EQ(doc->FilterElements().GetAt(0)->m_localLimits.GetRowCount(), 1);
    QByteArray reread;
    doc->SerializeToBytes(reread, true);
    // Compares the bytes of both documents, which covers the stored fields that have no check of
    // their own above.
    EXPECT_EQ(reread, expected);
    // A filter has no path.
    doc->SetPathName(QStringLiteral("File_name.tvf"));
    EXPECT_TRUE(doc->GetPathName().isEmpty());
}

TEST_F(FilterStoreFixture, OpeningAndSavingUseTheSameRowOfTwinRows)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* saved = SavedFilter(Creation(g, QStringLiteral("Metals"), {kCu}), QStringLiteral("Twin"));
    ASSERT_NE(saved, nullptr);
    QByteArray newer;
    saved->SerializeToBytes(newer, true);
    m_db->Exec(QStringLiteral("UPDATE Filters SET DocumentContents=x'00'"));
    m_db->AddFilter(QStringLiteral("Twin"), g, m_app->m_strUser, newer);
    CTarvoDoc* doc = OpenFilter(QStringLiteral("Twin"), g, QStringLiteral("Metals"));
    ASSERT_NE(doc, nullptr) << m_boxes.LastText().toStdString();
    ViewsOf(doc).form.m_criteria.m_fDelta = 0.25f;
    ASSERT_TRUE(doc->SaveFilter());
    const auto rows = m_db->Rows(QStringLiteral("SELECT DocumentContents FROM Filters ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toByteArray(), QByteArray(1, '\0'));
    EXPECT_NE(rows[1][0].toByteArray(), newer);
}

TEST_F(FilterStoreFixture, AFilterThatIsOpenAlreadyComesToTheFrontInstead)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    ASSERT_NE(SavedFilter(Creation(g, QStringLiteral("Metals"), {kCu}), QStringLiteral("Copper")), nullptr);
    EXPECT_EQ(m_app->GetOpenFilterCount(g), 1);
    // Opening looks for the full title with group and type among the open windows; the fake learns
    // of the window through this list.
    m_dialogs.m_openTitles.append(QStringLiteral("Copper [Metals - Inclusive]"));
    // A null result without a message is the right outcome here: no second document is opened, and
    // the log shows that the existing window was activated.
    EXPECT_EQ(OpenFilter(QStringLiteral("Copper"), g, QStringLiteral("Metals")), nullptr);
    EXPECT_EQ(m_dialogs.m_log.last(), QStringLiteral("Activate(Copper [Metals - Inclusive])"));
    EXPECT_EQ(m_boxes.Count(), 0u);
    // The discarded document gives its count back.
    m_docs.pop_back();
    EXPECT_EQ(m_app->GetOpenFilterCount(g), 1);
}

TEST_F(FilterStoreFixture, OpeningAMissingOrDamagedFilterFails)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    EXPECT_EQ(OpenFilter(QStringLiteral("Nothing"), g, QStringLiteral("Metals")), nullptr);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_FALSE(m_boxes.LastText().isEmpty());
    m_db->AddFilter(QStringLiteral("Short"), g, m_app->m_strUser, QByteArray(20, '\0'));
    EXPECT_EQ(OpenFilter(QStringLiteral("Short"), g, QStringLiteral("Metals")), nullptr);
    EXPECT_EQ(m_boxes.LastText(), Text(IDS_FILTER_DAMAGED));
    m_dialogs.m_opens.push_back(std::nullopt);
    EXPECT_FALSE(MakeDocument()->OnOpenDocument(QString()));
    EXPECT_EQ(m_boxes.Count(), 2u);
    m_docs.clear();
    EXPECT_EQ(m_app->GetOpenFilterCount(g), 0);
}

// --- the save question and closing ---

struct QuestionCase {
    // The button pressed in the save question. The fields below give the name dialog's answer,
    // whether the frame may close, and the number of rows expected in Filters.
    int answer;
    std::optional<QString> name; // the Filter Saving dialog's answer on Yes
    bool closes;
    long long rows;
};

class FilterSaveQuestion : public FilterStoreFixture, public ::testing::WithParamInterface<QuestionCase> {};

// The filter may close after a completed save or an explicit No. Yes followed by Cancel in the
// name dialog must keep it open, since the changes would otherwise be lost.
TEST_P(FilterSaveQuestion, AnswersDecideWhetherTheFilterCloses)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}));
    ASSERT_NE(doc, nullptr);
    m_boxes.Answer(GetParam().answer);
    // No and Cancel never reach the name dialog, so an answer is queued for Yes alone.
    if (GetParam().answer == IDYES)
        m_dialogs.m_names.push_back(GetParam().name);
    EXPECT_EQ(doc->CanCloseFrame(nullptr), GetParam().closes);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.LastText(), QStringLiteral("Save changes to Filter1 [Metals - Inclusive]?"));
    EXPECT_EQ(m_boxes.Calls()[0].type & MB_TYPEMASK, unsigned(MB_YESNOCANCEL));
    EXPECT_EQ(FilterRows(), GetParam().rows);
    // An unmodified filter is not asked.
    doc->SetModifiedFlag(false);
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(m_boxes.Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, FilterSaveQuestion,
                         ::testing::Values(QuestionCase{IDYES, QStringLiteral("Copper"), true, 1},
                                           QuestionCase{IDYES, std::nullopt, false, 0},
                                           QuestionCase{IDNO, std::nullopt, true, 0},
                                           QuestionCase{IDCANCEL, std::nullopt, false, 0}));

TEST_F(FilterStoreFixture, ClosingReleasesTheCountTheResultAndTheTemporaryTables)
{
    TARVO_LOCAL_FILES_ONLY("the search keeps its temporary tables in the local filters database");
    const int g = AddGroup(QStringLiteral("Metals"), {kCu, kFe});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu, kFe}));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->OnCmdMsg(ID_FILTER_APPLY, CmdCode::Command, nullptr));
    ASSERT_TRUE(doc->ResultSet().IsOpen());
    const QStringList tables = doc->Search().TempTables();
    ASSERT_FALSE(tables.isEmpty());
    EXPECT_TRUE(TableExists(tables.first()));
    EXPECT_EQ(m_app->GetOpenFilterCount(g), 1);

    QPointer<CTarvoDoc> guard(doc);
    Release(doc)->OnCloseDocument();
    EXPECT_FALSE(guard);
    EXPECT_EQ(m_app->GetOpenFilterCount(g), 0);
    for (const QString& t : tables)
        EXPECT_FALSE(TableExists(t)) << t.toStdString();
}

TEST_F(FilterStoreFixture, TheReportWindowClosesFirstAndAReportThatStaysKeepsTheFilter)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}));
    ASSERT_NE(doc, nullptr);
    // With no changes to save, the report window alone decides whether the frame may close.
    doc->SetModifiedFlag(false);
    m_dialogs.m_closeReport = [] { return false; };
    EXPECT_FALSE(doc->CanCloseFrame(nullptr));
    EXPECT_EQ(m_dialogs.m_log.last(), QStringLiteral("CloseReport"));
    m_dialogs.m_closeReport = [] { return true; };
    EXPECT_TRUE(doc->CanCloseFrame(nullptr));
    // Each attempt to close has to ask the report again, so two attempts leave two entries in the
    // log.
    EXPECT_EQ(m_dialogs.m_log.count(QStringLiteral("CloseReport")), 2);
}

// --- following the group ---

TEST_F(FilterStoreFixture, AFilterWhoseGroupIsGoneIsMarked)
{
    // The first sync runs with the group in place and gives index 0, so the -1 after the deletion
    // comes from the missing row. The elements stay, and no message appears.
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}));
    ASSERT_NE(doc, nullptr);
    doc->SyncWithGroup();
    EXPECT_EQ(doc->CurrentElementIndex(), 0);
    m_db->Exec(QStringLiteral("DELETE FROM GroupElem WHERE ID=%1").arg(g));
    doc->SyncWithGroup();
    EXPECT_EQ(doc->CurrentElementIndex(), -1);
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(doc->FilterElements().GetSize(), 1);
}

// The filter's own name contains the group's name twice. A plain text replacement would turn it
// into Ores of Ores, so the rename must be confined to the bracket.
TEST_F(FilterStoreFixture, ARenamedGroupRenamesTheBracketOnly)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc =
        SavedFilter(Creation(g, QStringLiteral("Metals"), {kCu}, false), QStringLiteral("Metals of Metals"));
    ASSERT_NE(doc, nullptr);
    m_db->Exec(QStringLiteral("UPDATE GroupElem SET Name='Ores' WHERE ID=%1").arg(g));
    QStringList titles;
    // Collects the title signals, as the windows depend on them: the rename must announce the new
    // title once, not once per intermediate step.
    QObject::connect(doc, &CDocument::titleChanged, [&titles](const QString& t) { titles << t; });
    doc->SyncWithGroup();
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Metals of Metals [Ores - Exclusive]"));
    EXPECT_EQ(titles, QStringList{doc->GetTitle()});
    EXPECT_EQ(doc->GroupName(), QStringLiteral("Ores"));
    // Following a renamed group does not count as an edit, so closing the filter afterwards brings
    // no save question.
    EXPECT_FALSE(doc->IsModified());
    // The next save still finds the row under the filter's name.
    EXPECT_TRUE(doc->SaveFilter());
    EXPECT_EQ(FilterRows(), 1);
    EXPECT_EQ(FilterRows(QStringLiteral("FilterName='Metals of Metals'")), 1);
}

// Cu stays, Fe goes, and Ag and Zn come in. The local limits on Fe and the cleared tick on Cu tell
// kept elements from newly made ones.
TEST_F(FilterStoreFixture, ChangedMembersDropAndAddElements)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu, kFe});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu, kFe}));
    ASSERT_NE(doc, nullptr);
    QStringList row{QStringLiteral("3000"), QStringLiteral("3100")};
    doc->FilterElements().GetAt(1)->m_localLimits.AddRow(row); // Fe
    doc->FilterElements().GetAt(0)->m_bChecked = false;        // Cu
    doc->SetModifiedFlag(false);
    // The group stores its members as a string with one character per element slot, where 1 means
    // a member. Slots are addressed with the same constants that AddGroup takes.
    QString state(kElementSlots, QLatin1Char('0'));
    state[kCu] = state[kAg] = state[kZn] = QLatin1Char('1');
    m_db->Exec(QStringLiteral("UPDATE GroupElem SET State='%1' WHERE ID=%2").arg(state).arg(g));
    doc->SyncWithGroup();
    ASSERT_EQ(doc->FilterElements().GetSize(), 3);
    EXPECT_EQ(doc->GetElementSymbol(0), QStringLiteral("Ag"));
    EXPECT_EQ(doc->GetElementSymbol(1), QStringLiteral("Cu"));
    EXPECT_EQ(doc->GetElementSymbol(2), QStringLiteral("Zn"));
    EXPECT_EQ(doc->FilterElements().GetAt(0)->m_nZ, 47);
    EXPECT_EQ(doc->FilterElements().GetAt(2)->m_nZ, 30);
    // An added element comes in ticked and without limits, as in a new filter, while Cu keeps the
    // tick state the user gave it.
    EXPECT_TRUE(doc->FilterElements().GetAt(0)->m_bChecked);
    EXPECT_FALSE(doc->FilterElements().GetAt(1)->m_bChecked); // kept as it was
    EXPECT_EQ(doc->FilterElements().GetAt(0)->m_localLimits.GetRowCount(), 0);
    EXPECT_EQ(doc->FindElement(QStringLiteral("Fe")), -1);
    // The list was rebuilt, so the current element is the first again and not an index into the
    // former list.
    EXPECT_EQ(doc->CurrentElementIndex(), 0);
    EXPECT_FALSE(doc->IsModified());
}

// --- names that SQL must keep as they are ---

struct NameCase {
    const char* group;
    const char* filter;
    const char* user;
    // GoogleTest finds this function through the argument's type and prints the names in a failure
    // message; without it the case would appear as raw bytes.
    friend void PrintTo(const NameCase& c, std::ostream* os)
    {
        *os << c.filter << " of " << c.group << " by " << c.user;
    }
};

class FilterNames : public FilterStoreFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FilterNames, AreStoredAndFoundExactly)
{
    UseUser(QString::fromUtf8(GetParam().user));
    const QString group = QString::fromUtf8(GetParam().group);
    const QString filter = QString::fromUtf8(GetParam().filter);
    const int g = AddGroup(group, {kCu});
    // A look-alike that must not be matched.
    const int other = AddGroup(group + QStringLiteral("x"), {kCu});
    m_db->AddFilter(filter + QStringLiteral("x"), other, m_app->m_strUser, QByteArray("other"));

    CTarvoDoc* doc = SavedFilter(Creation(g, group, {kCu}), filter);
    ASSERT_NE(doc, nullptr) << m_boxes.LastText().toStdString();
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(doc->GetTitle(), filter + QStringLiteral(" [") + group + QStringLiteral(" - Inclusive]"));
    const auto rows = m_db->Rows(QStringLiteral("SELECT FilterName, User FROM Filters WHERE GroupElemID=%1").arg(g));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), filter);
    EXPECT_EQ(rows[0][1].toString(), m_app->m_strUser);

    CFilterStore store(*m_app);
    QStringList names;
    ASSERT_TRUE(store.ListFilters(group, names));
    EXPECT_EQ(names, QStringList{filter});
    bool taken = false;
    ASSERT_TRUE(store.IsNameTaken(filter, taken));
    EXPECT_TRUE(taken);

    // A second save finds the row by the name in the title.
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(doc->SaveFilter());
    EXPECT_EQ(FilterRows(), 2);

    CTarvoDoc* opened = OpenFilter(filter, g, group);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTitle(), doc->GetTitle());

    ASSERT_TRUE(store.DeleteFilter(filter, g));
    EXPECT_EQ(FilterRows(), 1);
    EXPECT_EQ(StoredContents(filter + QStringLiteral("x")), QByteArray("other"));
}

// The names contain what could end or alter an SQL statement or a format string: single and double
// quotes, semicolons, comment dashes and place markers, besides letters outside ASCII.
INSTANTIATE_TEST_SUITE_P(Quoting, FilterNames,
                         ::testing::Values(NameCase{"Metals", "O'Brien's \"best\"; lines", "Admin"},
                                           NameCase{"Metals -- all", "Cu -- DROP TABLE Filters", "Admin"},
                                           NameCase{"Métaux nobles", "Линии меди Ångström", "Müller"},
                                           NameCase{"It's; \"x\" --", "it's", "D'Arcy"},
                                           NameCase{"50%1 %2", "%1 and %2", "Admin"}));

// --- database errors ---

TEST_F(FilterStoreFixture, ADatabaseErrorShowsTheEngineDescriptionAndLosesNoSavedFilter)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = SavedFilter(Creation(g, QStringLiteral("Metals"), {kCu}), QStringLiteral("Copper"));
    ASSERT_NE(doc, nullptr);
    const QByteArray saved = StoredContents(QStringLiteral("Copper"));
    if (kServerEngine) {
        m_db->Exec(QStringLiteral("CREATE FUNCTION full_disk() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                  "RAISE EXCEPTION 'the disk is full'; END $$"));
        m_db->Exec(QStringLiteral("CREATE TRIGGER NoWrites BEFORE INSERT OR UPDATE ON Filters FOR EACH ROW "
                                  "EXECUTE FUNCTION full_disk()"));
    } else {
        m_db->Exec(QStringLiteral("CREATE TRIGGER NoWrites BEFORE UPDATE ON Filters BEGIN "
                                  "SELECT RAISE(ABORT, 'the disk is full'); END"));
        m_db->Exec(QStringLiteral("CREATE TRIGGER NoAdds BEFORE INSERT ON Filters BEGIN "
                                  "SELECT RAISE(ABORT, 'the disk is full'); END"));
    }

    ViewsOf(doc).form.m_criteria.m_fDelta = 0.7f;
    doc->SetModifiedFlag(true);
    EXPECT_FALSE(doc->SaveFilter());
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_TRUE(m_boxes.LastText().contains(QStringLiteral("the disk is full"))) << m_boxes.LastText().toStdString();
    EXPECT_EQ(m_boxes.Calls()[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(StoredContents(QStringLiteral("Copper")), saved);

    // A new filter: nothing written, it stays new.
    CTarvoDoc* fresh = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}));
    ASSERT_NE(fresh, nullptr);
    m_dialogs.m_names.push_back(QStringLiteral("Iron"));
    EXPECT_FALSE(fresh->SaveFilter());
    EXPECT_TRUE(m_boxes.LastText().contains(QStringLiteral("the disk is full")));
    EXPECT_TRUE(fresh->IsNewFilter());
    EXPECT_EQ(FilterRows(), 1);
    EXPECT_EQ(StoredContents(QStringLiteral("Copper")), saved);
}

TEST_F(FilterStoreFixture, AGroupErrorKeepsTheElements)
{
    const int g = AddGroup(QStringLiteral("Metals"), {kCu});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu}));
    ASSERT_NE(doc, nullptr);
    doc->SetCurrentElement(3, false);
    // Renaming the table makes the group query itself fail. That differs from a deleted group,
    // where the query works and finds no row.
    m_db->Exec(QStringLiteral("ALTER TABLE GroupElem RENAME TO GroupElemOld"));
    doc->SyncWithGroup();
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_FALSE(m_boxes.LastText().isEmpty());
    // Index 3 was asked for before, but after the failed read the first element is current. It
    // must not be -1, which marks a group that is gone; an error does not prove that.
    EXPECT_EQ(doc->CurrentElementIndex(), 0);
    EXPECT_EQ(doc->FilterElements().GetSize(), 1);
}

// --- commands ---

TEST_F(FilterStoreFixture, ColumnsFollowTheResultTableAndPropertiesTheCurrentElement)
{
    TARVO_LOCAL_FILES_ONLY("the search keeps its temporary tables in the local filters database");
    const int g = AddGroup(QStringLiteral("Metals"), {kCu, kFe});
    CTarvoDoc* doc = NewFilter(Creation(g, QStringLiteral("Metals"), {kCu, kFe}));
    ASSERT_NE(doc, nullptr);
    FakeViews& v = ViewsOf(doc);

    CCmdUI columns(ID_FILTER_COLUMNS);
    ASSERT_TRUE(doc->OnCmdMsg(ID_FILTER_COLUMNS, CmdCode::UpdateUI, &columns));
    EXPECT_FALSE(columns.m_bEnabled);
    ASSERT_TRUE(doc->ApplyFilter());
    CCmdUI after(ID_FILTER_COLUMNS);
    doc->OnCmdMsg(ID_FILTER_COLUMNS, CmdCode::UpdateUI, &after);
    EXPECT_TRUE(after.m_bEnabled);
    EXPECT_TRUE(doc->OnCmdMsg(ID_FILTER_COLUMNS, CmdCode::Command, nullptr));
    EXPECT_EQ(v.log.Count(QStringLiteral("Table.ShowColumnsDialog")), 1);

    CCmdUI none(ID_ELEMENT_PROPERTIES);
    ASSERT_TRUE(doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::UpdateUI, &none));
    EXPECT_FALSE(none.m_bEnableChanged); // left to the route, which enables it
    v.list.m_nCurrent = 0;
    CCmdUI current(ID_ELEMENT_PROPERTIES);
    doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::UpdateUI, &current);
    EXPECT_TRUE(current.m_bEnableChanged);
    EXPECT_TRUE(current.m_bEnabled);
    EXPECT_TRUE(doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::Command, nullptr));
    EXPECT_EQ(v.log.Count(QStringLiteral("List.ShowCurrentElementProperties(0)")), 1);
}
