// What the document does for the criteria form, the element list and the
// local windows, against the recording views: switching the unit and the
// table, setting up initial values, the local windows as text and the
// element's properties command.
#include "SearchFixture.h"

#include "resources/ResourceIds.h"

namespace {
class FormDoc : public SearchFixture {
protected:
    // Hands out the element's own table by reference, so rows added through it are the ones the
    // document converts and prints. The index is the position in the filter list: 0 is Cu, 1 is
    // Fe, 2 is Ni.
    CStringTable& Windows(int element) { return m_doc->FilterElements().GetAt(element)->m_localLimits; }
    QString Cell(int element, int r, int c)
    {
        QString text;
        Windows(element).GetCell(r, c, text);
        return text;
    }
};
} // namespace

TEST_F(FormDoc, SwitchingTheUnitConvertsTheFormAndEveryLocalWindow)
{
    MakeDoc();
    m_views->form.m_criteria.m_fWaveMin = 2000;
    m_views->form.m_criteria.m_fWaveMax = 3000;
    m_views->form.m_criteria.m_fDelta = 0.1f;
    m_views->form.m_criteria.m_nArcMax = 700;
    Windows(0).AddRow({QStringLiteral("2500.1"), QStringLiteral("2600")});
    Windows(2).AddRow({QStringLiteral("3000.05"), QStringLiteral("3100.00")});
    // Emptied after the setup, so that calls.first() below is the first call of the switch itself.
    m_views->log.calls.clear();

    m_doc->Criteria().m_bNanometres = true;
    // The factor multiplies the values as they stand: 2000 angstroms times 0.1 gives 200 nm, and
    // the way back below needs 10. The arc bound is no wavelength and stays at 700.
    m_doc->OnUnitSwitched(0.1f, true);
    // The form is read before the conversion, so that it starts from what the form shows, and is
    // shown again last, once the converted values are in place.
    EXPECT_EQ(m_views->log.calls.first(), QStringLiteral("Form.ReadShownCriteria"));
    EXPECT_EQ(m_views->log.calls.last(), QStringLiteral("Form.ShowCriteria"));
    EXPECT_EQ(m_views->log.Count(QStringLiteral("Local.OnUpdate")), 1);
    // A reference into the form, so the checks after the second switch see the new values without
    // fetching them again.
    const FilterCriteria& c = m_views->form.m_criteria;
    EXPECT_FLOAT_EQ(c.m_fWaveMin, 200);
    EXPECT_FLOAT_EQ(c.m_fWaveMax, 300);
    EXPECT_FLOAT_EQ(c.m_fDelta, 0.01f);
    EXPECT_EQ(c.m_nArcMax, 700);
    EXPECT_TRUE(c.m_bNanometres);
    EXPECT_TRUE(m_doc->Criteria().m_bNanometres);
    // Cells are rewritten with three decimals in nanometres and two in angstroms. The third
    // decimal is what lets 3000.05 survive as 300.005 and come back; the typed 2500.1 returns as
    // 2500.10, the same number in the fixed format.
    EXPECT_EQ(Cell(0, 0, 0), QStringLiteral("250.010"));
    EXPECT_EQ(Cell(0, 0, 1), QStringLiteral("260.000"));
    EXPECT_EQ(Cell(2, 0, 0), QStringLiteral("300.005"));

    m_doc->Criteria().m_bNanometres = false;
    m_doc->OnUnitSwitched(10.0f, false);
    EXPECT_FLOAT_EQ(c.m_fWaveMin, 2000);
    EXPECT_FLOAT_EQ(c.m_fWaveMax, 3000);
    EXPECT_EQ(Cell(0, 0, 0), QStringLiteral("2500.10"));
    EXPECT_EQ(Cell(0, 0, 1), QStringLiteral("2600.00"));
    EXPECT_EQ(Cell(2, 0, 0), QStringLiteral("3000.05"));
    EXPECT_FALSE(m_doc->Criteria().m_bNanometres);
}

TEST_F(FormDoc, WithoutAFormTheDocumentsOwnWindowIsConverted)
{
    MakeDoc();
    // With the views gone there is no form to read, so the conversion has to work on the
    // document's own criteria: 2500 becomes 250.
    m_views.reset();
    m_doc->Criteria().m_fWaveMin = 2500;
    m_doc->OnUnitSwitched(0.1f, true);
    EXPECT_FLOAT_EQ(m_doc->Criteria().m_fWaveMin, 250);
    EXPECT_FLOAT_EQ(m_doc->UnitFactor(), 0.1f);
}

TEST_F(FormDoc, SwitchingTheTableGivesTheFormTheTablesWholeRange)
{
    MakeDoc();
    m_app->m_limits.waveMinLines = 2000;
    m_app->m_limits.waveMaxLines = 4001;
    m_app->m_limits.ionisationMaxLines = 4;
    // The wavelength and stage set here must give way to the limits of the new table. The spark
    // bound of 77 must survive, as the switch resets no intensity.
    m_views->form.m_criteria.m_fWaveMin = 2600;
    m_views->form.m_criteria.m_nIonisationMin = 1;
    m_views->form.m_criteria.m_nSparkMin = 77;
    // Cleared first, so that the true value found afterwards can only come from the switch.
    m_doc->SetRebuildColumns(false);
    m_doc->Criteria().m_bNanometres = true;
    m_views->log.calls.clear();

    m_doc->OnTableSwitched(false);
    // The stage lists are filled up to the new table's highest stage before the criteria are
    // shown, so that they already hold stage 4 when it has to be selected.
    EXPECT_EQ(m_views->log.calls,
              QStringList({QStringLiteral("Form.ReadShownCriteria"), QStringLiteral("Form.FillIonisationLists(4)"),
                           QStringLiteral("Form.ShowCriteria")}));
    const FilterCriteria& c = m_views->form.m_criteria;
    // The limits are held in angstroms and scaled to the unit in force: 2000 and 4001 times 0.1
    // give 200 and 400.1.
    EXPECT_FLOAT_EQ(c.m_fWaveMin, 200);
    EXPECT_FLOAT_EQ(c.m_fWaveMax, 400.1f);
    EXPECT_EQ(c.m_nIonisationMin, 0);
    EXPECT_EQ(c.m_nIonisationMax, 4);
    EXPECT_EQ(c.m_nSparkMin, 77);
    EXPECT_FALSE(c.m_bByWavelengths);
    EXPECT_TRUE(m_doc->RebuildsColumns());

    m_doc->OnTableSwitched(true);
    EXPECT_FLOAT_EQ(c.m_fWaveMin, m_app->m_limits.waveMinWaves * 0.1f);
    EXPECT_EQ(c.m_nIonisationMax, m_app->m_limits.ionisationMaxWaves);
}

TEST_F(FormDoc, SettingUpInitialValuesAsksFirstAndLeavesTheModifiedFlag)
{
    MakeDoc();
    m_doc->Criteria().m_bNanometres = true;
    m_doc->Criteria().m_bNanometres = true;
    // These flags are set to the opposite of their initial values, so that each check after the
    // reset shows a real change.
    m_doc->Criteria().m_bByWavelengths = false;
    m_doc->Criteria().m_bLinesExtension = true;
    m_doc->Criteria().m_bOverlapping = false;
    m_doc->SetModifiedFlag(true);
    m_views->log.calls.clear();

    // Refusing must leave both views and criteria alone, hence the empty log and the nanometres
    // still set.
    m_boxes.Answer(IDNO);
    m_doc->OnCmdMsg(ID_FILTER_INITIAL_VALUES, CmdCode::Command, nullptr);
    EXPECT_TRUE(m_views->log.calls.isEmpty());
    EXPECT_TRUE(m_doc->Criteria().m_bNanometres);

    m_boxes.Answer(IDYES);
    m_doc->OnCmdMsg(ID_FILTER_INITIAL_VALUES, CmdCode::Command, nullptr);
    EXPECT_EQ(m_views->log.calls,
              QStringList({QStringLiteral("Form.ResetToInitialValues"), QStringLiteral("List.ResetElements"),
                           QStringLiteral("Local.RefreshLimits")}));
    EXPECT_FALSE(m_doc->Criteria().m_bNanometres);
    EXPECT_EQ(m_doc->UnitFactor(), 1.0f);
    EXPECT_TRUE(m_doc->Criteria().m_bByWavelengths);
    EXPECT_FALSE(m_doc->Criteria().m_bLinesExtension);
    EXPECT_TRUE(m_doc->Criteria().m_bOverlapping);
    // The flag was set before the command; the reset must not clear it.
    EXPECT_TRUE(m_doc->IsModified());
    // An ASSERT, because the next line reads the second entry. Both questions count, the refused
    // one and the accepted one.
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_EQ(m_boxes.Calls()[1].type, unsigned(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(FormDoc, SettingUpInitialValuesWithoutViewsResetsTheDocument)
{
    MakeDoc();
    m_views.reset();
    Windows(1).AddRow({QStringLiteral("2599.00"), QStringLiteral("2600.00")});
    m_doc->FilterElements().GetAt(1)->m_bChecked = false;
    m_doc->Criteria().m_fDelta = 2;
    m_boxes.Answer(IDYES);
    m_doc->SetUpInitialValues();
    // Compares the criteria as a whole with those derived from the limits, so a field the reset
    // forgets shows up here.
    EXPECT_EQ(m_doc->Criteria(), CTarvoDoc::InitialCriteria(m_app->m_limits));
    EXPECT_FLOAT_EQ(m_doc->Criteria().m_fDelta, 0.1f);
    EXPECT_TRUE(m_doc->FilterElements().GetAt(1)->m_bChecked);
    EXPECT_EQ(Windows(1).GetRowCount(), 0);
    // The rows go but the two columns stay, so a new pair of bounds still fits the table.
    EXPECT_EQ(Windows(1).GetColumnCount(), 2);
}

TEST_F(FormDoc, LocalWindowsTextOfTickedElementsWithWindows)
{
    struct Case {
        const char* name;
        // One entry is one window; an element with two windows appears twice, as Fe does below.
        std::vector<std::pair<int, QStringList>> rows; // element, row
        std::vector<int> unticked;
        const char* text;
    };
    // Windows of one element are joined by a comma and elements by a semicolon and a blank. An
    // unticked element is left out with its separator, and the cells are printed as stored,
    // without conversion.
    const Case cases[] = {
        {"no windows", {}, {}, ""},
        {"one window", {{0, {QStringLiteral("3247.50"), QStringLiteral("3247.60")}}}, {}, "Cu=([3247.50;3247.60])"},
        {"two elements",
         {{0, {QStringLiteral("3247.50"), QStringLiteral("3247.60")}},
          {1, {QStringLiteral("3719.90"), QStringLiteral("3720.00")}},
          {1, {QStringLiteral("3734.80"), QStringLiteral("3735.00")}}},
         {},
         "Cu=([3247.50;3247.60]); Fe=([3719.90;3720.00],[3734.80;3735.00])"},
        {"unticked element",
         {{0, {QStringLiteral("3247.50"), QStringLiteral("3247.60")}},
          {2, {QStringLiteral("3000.00"), QStringLiteral("3001.00")}}},
         {2},
         "Cu=([3247.50;3247.60])"},
        {"all with windows unticked", {{1, {QStringLiteral("3719.90"), QStringLiteral("3720.00")}}}, {1}, ""},
        {"nanometres as stored",
         {{2, {QStringLiteral("300.005"), QStringLiteral("300.100")}}},
         {},
         "Ni=([300.005;300.100])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so that windows and ticks do not carry over into the next.
        MakeDoc();
        for (const auto& [element, row] : c.rows)
            Windows(element).AddRow(row);
        for (int element : c.unticked)
            m_doc->FilterElements().GetAt(element)->m_bChecked = false;
        EXPECT_EQ(m_doc->LocalWindowsText(), QLatin1String(c.text));
    }
}

TEST_F(FormDoc, ThePropertiesCommandIsTheElementLists)
{
    MakeDoc();
    CCmdUI none(ID_ELEMENT_PROPERTIES);
    m_doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::UpdateUI, &none);
    // Without a current element the command's state is not touched at all. A second CCmdUI is used
    // below because the object keeps what a handler set in it.
    EXPECT_FALSE(none.m_bEnableChanged);
    m_views->list.m_nCurrent = 1;
    CCmdUI current(ID_ELEMENT_PROPERTIES);
    m_doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::UpdateUI, &current);
    EXPECT_TRUE(current.m_bEnableChanged && current.m_bEnabled);
    m_doc->OnCmdMsg(ID_ELEMENT_PROPERTIES, CmdCode::Command, nullptr);
    EXPECT_EQ(m_views->log.Count(QStringLiteral("List.ShowCurrentElementProperties(0)")), 1);
}
