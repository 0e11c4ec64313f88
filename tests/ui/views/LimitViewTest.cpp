// The criteria form offscreen in a filter window of its own, over a lines
// database with both tables: initial values, the checks and their messages,
// the enabling, switching the table and the unit, the document's round trip
// and the change messages.
#include "FilterPanesFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <functional>

namespace {
using LimitViewTest = FilterPanesFixture;

// A stage's place in the list is its number, so index 3 is "III". The criteria hold that index:
// taking over the untouched form gives m_nIonisationMax 3.
const QStringList kStagesWaves = {QStringLiteral("0"), QStringLiteral("I"), QStringLiteral("II"),
                                  QStringLiteral("III")};
// The table of lines by elements has one stage more, so its highest index is 4, not 3. Tests that
// switch the table have to compare with the list that belongs to it.
const QStringList kStagesLines = {QStringLiteral("0"), QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                                  QStringLiteral("IV")};

// The cast is unchecked: w must be a check box or a radio button, which both derive from
// QAbstractButton. Any other control passed here is undefined behaviour, not a failed test.
bool Checked(QWidget* w)
{
    return static_cast<QAbstractButton*>(w)->isChecked();
}
} // namespace

// The expected numbers are the limits of the fixture's database, so a change of its lines changes
// them here and in the tests below that repeat 2500, 3415, 20 or 1000.
TEST_F(LimitViewTest, ANewFilterShowsTheRangesOfLinesByWavelength)
{
    OpenWindow();
    EXPECT_EQ(Text(IDC_WAVE_MIN), QStringLiteral("2500"));
    EXPECT_EQ(Text(IDC_WAVE_MAX), QStringLiteral("3415"));
    EXPECT_EQ(Text(IDC_EXCITATION_MIN), QStringLiteral("1"));
    EXPECT_EQ(Text(IDC_EXCITATION_MAX), QStringLiteral("7"));
    EXPECT_EQ(Text(IDC_ARC_MIN), QStringLiteral("20"));
    EXPECT_EQ(Text(IDC_ARC_MAX), QStringLiteral("1000"));
    EXPECT_EQ(Text(IDC_SPARK_MIN), QStringLiteral("10"));
    EXPECT_EQ(Text(IDC_SPARK_MAX), QStringLiteral("1000"));
    EXPECT_EQ(Text(IDC_DELTA), QStringLiteral("0.1"));
    EXPECT_EQ(Items(IDC_IONISATION_MIN), kStagesWaves);
    EXPECT_EQ(Items(IDC_IONISATION_MAX), kStagesWaves);
    EXPECT_EQ(Combo(IDC_IONISATION_MIN)->currentIndex(), 0);
    EXPECT_EQ(Combo(IDC_IONISATION_MAX)->currentIndex(), 3);
    EXPECT_EQ(Items(IDC_SOURCE), QStringList({QStringLiteral("<All sources>"), QStringLiteral("<Source was not set>"),
                                              QStringLiteral("Arc - Direct current arc"),
                                              QStringLiteral("Hollow Cathode - Hollow cathode lamp"),
                                              QStringLiteral("Spark - Condensed spark")}));
    EXPECT_EQ(Combo(IDC_SOURCE)->currentIndex(), 0);
    EXPECT_TRUE(Checked(Control(IDC_BY_WAVELENGTHS)));
    EXPECT_TRUE(Checked(Control(IDC_ANGSTROMS)));
    EXPECT_TRUE(Checked(Control(IDC_OVERLAPPING)));
    EXPECT_FALSE(Checked(Control(IDC_LINES_EXTENSION)));
    EXPECT_FALSE(Form().m_bNanometresShown);
    EXPECT_EQ(m_doc->UnitFactor(), 1.0f);
    // Changes() gives the number of reports since its last call and starts again from zero. That
    // is why later tests call it without using the result, just before the step they measure.
    EXPECT_EQ(Changes(), 0) << "filling the form is no change of the filter";
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// The whole struct is compared with InitialCriteria(), and two fields also with literal numbers:
// the limits feed both the form and the expected value, so a mistake common to both would pass the
// first comparison.
TEST_F(LimitViewTest, TheFirstApplyTakesTheInitialValuesIntoTheDocument)
{
    OpenWindow();
    ASSERT_TRUE(m_doc->UpdateFromViews());
    FilterCriteria expected = CTarvoDoc::InitialCriteria(m_app->m_limits);
    EXPECT_EQ(m_doc->Criteria(), expected);
    EXPECT_FLOAT_EQ(m_doc->Criteria().m_fDelta, 0.1f);
    EXPECT_EQ(m_doc->Criteria().m_nIonisationMax, 3);
}

// Two independent switches decide what is enabled. The table chooses between source and excitation
// on one side and arc and spark on the other; the lines extension enables Delta and the overlap
// radios. The clicks go through all four combinations and return to the first.
TEST_F(LimitViewTest, ControlsAreEnabledForTheTableAndTheLinesExtension)
{
    OpenWindow();
    const int byElements[] = {IDC_SOURCE, IDC_SOURCE_LABEL, IDC_EXCITATION_MIN, IDC_EXCITATION_MAX,
                              IDC_EXCITATION_LABEL};
    const int byWaves[] = {IDC_ARC_MIN, IDC_ARC_MAX, IDC_ARC_LABEL, IDC_SPARK_MIN, IDC_SPARK_MAX, IDC_SPARK_LABEL};
    const int extension[] = {IDC_DELTA, IDC_DELTA_LABEL, IDC_OVERLAPPING, IDC_NONOVERLAPPING};
    // The arc and spark fields are expected in the opposite state to the source and excitation
    // fields, so one flag covers both groups. The id streamed after each check tells which control
    // failed.
    auto expect = [&](bool elements, bool extended) {
        for (int id : byElements)
            EXPECT_EQ(Control(id)->isEnabled(), elements) << id;
        for (int id : byWaves)
            EXPECT_EQ(Control(id)->isEnabled(), !elements) << id;
        for (int id : extension)
            EXPECT_EQ(Control(id)->isEnabled(), extended) << id;
        for (int id : {IDC_WAVE_MIN, IDC_WAVE_MAX, IDC_IONISATION_MIN, IDC_IONISATION_MAX, IDC_LINES_EXTENSION,
                       IDC_BY_ELEMENTS, IDC_BY_WAVELENGTHS, IDC_ANGSTROMS, IDC_NANOMETRES})
            EXPECT_TRUE(Control(id)->isEnabled()) << id;
    };
    expect(false, false);
    // Each click toggles the check box, so the state expected next depends on all clicks before
    // it. Inserting a click in this sequence shifts every expectation after it.
    Click(IDC_LINES_EXTENSION);
    expect(false, true);
    Click(IDC_BY_ELEMENTS);
    expect(true, true);
    Click(IDC_LINES_EXTENSION);
    expect(true, false);
    Click(IDC_BY_WAVELENGTHS);
    expect(false, false);
}

// --- the checks ---

struct RejectCase {
    // Goes into the trace of the loop, the only hint to which row of the table failed.
    const char* name;
    // Runs on a freshly opened window, before the document's criteria are copied for the
    // comparison.
    std::function<void(LimitViewTest&)> setUp;
    // Compared whole with the text of the message box, so the bounds named in it are tested as
    // well.
    const char* message;
    // The complete type passed to the message box. Texts that are no number come with plain MB_OK,
    // values out of range with an exclamation or warning icon.
    unsigned icon;
    int focus; // the control with the focus afterwards
};

// Each row spoils a new form, applies it and expects one message, the focus on the field at fault
// and a document left as it was.
TEST_F(LimitViewTest, EachRejectedValueGetsItsMessageAndFocusAndChangesNothing)
{
    // The closure keeps the pointer, not a copy of the text, so the argument must outlive the loop
    // below. String literals do.
    auto type = [](int id, const char* text) { return [=](LimitViewTest& t) { t.Type(id, QLatin1String(text)); }; };
    // The lines extension has to be ticked first: without it the range of Delta is not checked and
    // 0.0009 would pass.
    auto extended = [](const char* delta) {
        return [=](LimitViewTest& t) {
            t.Click(IDC_LINES_EXTENSION);
            t.Type(IDC_DELTA, QLatin1String(delta));
        };
    };
    // For a pair of fields the bounds in the message mix the database's limits with what was
    // typed: the minimum may go from the lowest value of the table up to the typed maximum. Both
    // fields have to be set for such a row.
    const RejectCase cases[] = {
        {"float not a number", type(IDC_WAVE_MIN, "25x0"), "Please enter a number.", MB_OK, IDC_WAVE_MIN},
        {"empty float", type(IDC_WAVE_MAX, ""), "Please enter a number.", MB_OK, IDC_WAVE_MAX},
        {"zero without a leading 0", type(IDC_WAVE_MAX, ".0"), "Please enter a number.", MB_OK, IDC_WAVE_MAX},
        {"integer with letters", type(IDC_ARC_MIN, "12a"), "Please enter a whole number.", MB_OK, IDC_ARC_MIN},
        {"integer with a point", type(IDC_SPARK_MAX, "4.5"), "Please enter a whole number.", MB_OK, IDC_SPARK_MAX},
        {"Delta below a thousandth of an angstrom", extended("0.0009"), "Please enter a number between 0.001 and 5.1",
         MB_ICONEXCLAMATION, IDC_DELTA},
        {"Delta above 5.1 angstroms", extended("5.2"), "Please enter a number between 0.001 and 5.1",
         MB_ICONEXCLAMATION, IDC_DELTA},
        {"Delta in nanometres",
         [](LimitViewTest& t) {
             // Both bounds shrink by ten with the unit: 0.001 to 5.1 angstroms become 0.0001 to
             // 0.51 nanometres. 0.00009 lies just below the lower one.
             t.Click(IDC_NANOMETRES);
             t.Click(IDC_LINES_EXTENSION);
             t.Type(IDC_DELTA, QStringLiteral("0.00009"));
         },
         "Please enter a number between 0.0001 and 0.51", MB_ICONEXCLAMATION, IDC_DELTA},
        {"lowest stage above the highest",
         [](LimitViewTest& t) {
             // Index 2 is stage II and index 1 stage I. Both are valid alone; it is the pair that
             // is refused, and the focus goes to the highest stage.
             t.Choose(IDC_IONISATION_MIN, 2);
             t.Choose(IDC_IONISATION_MAX, 1);
         },
         "Invalid data on ionization limit value is set!", MB_ICONWARNING, IDC_IONISATION_MAX},
        {"wavelength minimum above the maximum",
         [](LimitViewTest& t) {
             // 3300 is inside the table's 2500 to 3415 but above the typed maximum, which
             // therefore appears as the upper bound: 2500 to 3000. The focus goes to the minimum,
             // not to the maximum.
             t.Type(IDC_WAVE_MIN, QStringLiteral("3300"));
             t.Type(IDC_WAVE_MAX, QStringLiteral("3000"));
         },
         "Please enter a number between 2500 and 3000", MB_ICONEXCLAMATION, IDC_WAVE_MIN},
        {"wavelength maximum beyond the table", type(IDC_WAVE_MAX, "5000"),
         "Please enter a number between 2500 and 3415", MB_ICONEXCLAMATION, IDC_WAVE_MAX},
        {"wavelength minimum checked before the maximum",
         [](LimitViewTest& t) {
             // The pair 2600 and 2550 could be blamed on either field. The bounds 2500 to 2550 and
             // the focus on the minimum show that the minimum is tested first, against the typed
             // maximum.
             t.Type(IDC_WAVE_MIN, QStringLiteral("2600"));
             t.Type(IDC_WAVE_MAX, QStringLiteral("2550"));
         },
         "Please enter a number between 2500 and 2550", MB_ICONEXCLAMATION, IDC_WAVE_MIN},
        {"wavelength below the nanometre range",
         [](LimitViewTest& t) {
             // The unit is switched before typing, because the switch converts the text already in
             // the field: 249 typed first would become 24.9. In nanometres the table's 2500 to
             // 3415 reads 250 to 341.5.
             t.Click(IDC_NANOMETRES);
             t.Type(IDC_WAVE_MIN, QStringLiteral("249"));
         },
         "Please enter a number between 250 and 341.5", MB_ICONEXCLAMATION, IDC_WAVE_MIN},
        {"arc below the database", type(IDC_ARC_MIN, "5"), "Please enter a whole number between 20 and 1000.",
         MB_ICONEXCLAMATION, IDC_ARC_MIN},
        {"arc maximum below its minimum",
         [](LimitViewTest& t) {
             // The same rule as for wavelengths, in whole numbers: 300 lies within 20 to 1000 but
             // above the typed 200, so the message gives 20 to 200.
             t.Type(IDC_ARC_MIN, QStringLiteral("300"));
             t.Type(IDC_ARC_MAX, QStringLiteral("200"));
         },
         "Please enter a whole number between 20 and 200.", MB_ICONEXCLAMATION, IDC_ARC_MIN},
        {"spark above the database", type(IDC_SPARK_MAX, "1001"), "Please enter a whole number between 10 and 1000.",
         MB_ICONEXCLAMATION, IDC_SPARK_MAX},
        {"excitation of lines of elements",
         [](LimitViewTest& t) {
             // Excitation is checked for the table of lines by elements only, so the table is
             // switched first. Without the click 0.5 would go through unnoticed.
             t.Click(IDC_BY_ELEMENTS);
             t.Type(IDC_EXCITATION_MIN, QStringLiteral("0.5"));
         },
         "Please enter a number between 1 and 7", MB_ICONEXCLAMATION, IDC_EXCITATION_MIN},
        {"excitation maximum above the database",
         [](LimitViewTest& t) {
             t.Click(IDC_BY_ELEMENTS);
             t.Type(IDC_EXCITATION_MAX, QStringLiteral("7.5"));
         },
         "Please enter a number between 1 and 7", MB_ICONEXCLAMATION, IDC_EXCITATION_MAX},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        c.setUp(*this);
        // Copied after setUp, not before: a click on the table or the unit writes its flag into
        // the document at once. From here on the refused apply must change nothing.
        const FilterCriteria before = m_doc->Criteria();
        const bool nanometres = m_doc->Criteria().m_bNanometres;
        // Drops messages from opening and setting up, so that the count of one and Calls()[0]
        // below belong to this apply.
        m_boxes.Clear();
        EXPECT_FALSE(m_doc->UpdateFromViews());
        // An ASSERT, since Calls()[0] below needs an entry. A failure here leaves the whole test,
        // so the remaining rows do not run.
        ASSERT_EQ(m_boxes.Count(), 1u);
        EXPECT_EQ(m_boxes.LastText(), QLatin1String(c.message));
        EXPECT_EQ(m_boxes.Calls()[0].type, c.icon);
        EXPECT_TRUE(Form().m_bInvalid);
        EXPECT_EQ(FocusId(), c.focus);
        EXPECT_EQ(m_doc->Criteria(), before);
        EXPECT_EQ(m_doc->Criteria().m_bNanometres, nanometres);
        EXPECT_EQ(m_doc->Criteria().m_nArcMin, 0) << "the document's values are not the form's";
    }
}

// The bounds belong to the range. 0.001 and 5.1 have no exact binary value, so comparing a float
// with a double bound can refuse the bound itself; these four cases guard against that.
TEST_F(LimitViewTest, DeltaPassesAtItsBoundsAsTyped)
{
    struct Case {
        bool nanometres;
        const char* delta;
    };
    for (const Case& c : {Case{false, "0.001"}, Case{false, "5.1"}, Case{true, "0.0001"}, Case{true, "0.51"}}) {
        SCOPED_TRACE(c.delta);
        OpenWindow();
        // The unit comes before the text, or the switch would convert the typed Delta and the
        // bound would no longer be tested.
        if (c.nanometres)
            Click(IDC_NANOMETRES);
        Click(IDC_LINES_EXTENSION);
        Type(IDC_DELTA, QLatin1String(c.delta));
        m_boxes.Clear();
        EXPECT_TRUE(m_doc->UpdateFromViews());
        EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
        // The document keeps Delta in the shown unit: 0.0001 typed in nanometres arrives as
        // 0.0001, not as 0.001 angstroms.
        EXPECT_FLOAT_EQ(m_doc->Criteria().m_fDelta, QByteArray(c.delta).toFloat());
    }
}

// The form is checked before the search begins: after the refusal there is no temporary table and
// no open result set.
TEST_F(LimitViewTest, ARejectedApplySearchesNothing)
{
    OpenWindow();
    Choose(IDC_IONISATION_MIN, 2);
    Choose(IDC_IONISATION_MAX, 1);
    m_doc->ApplyFilter();
    EXPECT_TRUE(m_doc->Search().TempTables().isEmpty());
    EXPECT_FALSE(m_doc->ResultSet().IsOpen());
    EXPECT_EQ(m_boxes.LastText(), QStringLiteral("Invalid data on ionization limit value is set!"));
}

TEST_F(LimitViewTest, TextsThatAreNumbersAndRangesThatAreGreyPass)
{
    // The order matters for the last row: the checks after the loop read the document as that row
    // left it. A new case belongs before it.
    const std::pair<const char*, std::function<void(LimitViewTest&)>> cases[] = {
        {"blanks around an integer", [](LimitViewTest& t) { t.Type(IDC_ARC_MAX, QStringLiteral(" 500 ")); }},
        {"a float without its 0",
         [](LimitViewTest& t) {
             t.Click(IDC_LINES_EXTENSION);
             t.Type(IDC_DELTA, QStringLiteral(".5"));
         }},
        {"Delta out of range without the lines extension",
         [](LimitViewTest& t) { t.Type(IDC_DELTA, QStringLiteral("0.0005")); }},
        // A spectrometer resolves 0.005 A; both ends pass as typed.
        {"Delta finer than the resolution of a spectrometer",
         [](LimitViewTest& t) {
             t.Click(IDC_LINES_EXTENSION);
             t.Type(IDC_DELTA, QStringLiteral("0.005"));
         }},
        {"excitation of the other table",
         [](LimitViewTest& t) { t.Edit(IDC_EXCITATION_MIN)->setText(QStringLiteral("99")); }},
        {"arc and spark of the other table",
         [](LimitViewTest& t) {
             // After this click arc and spark are grey, so the texts are set directly. 5 and 99999
             // lie outside 20 to 1000 and 10 to 1000, yet are accepted.
             t.Click(IDC_BY_ELEMENTS);
             t.Edit(IDC_ARC_MIN)->setText(QStringLiteral("5"));
             t.Edit(IDC_SPARK_MAX)->setText(QStringLiteral("99999"));
         }},
    };
    for (const auto& [name, setUp] : cases) {
        SCOPED_TRACE(name);
        // A new window for each case, so that no text or tick of the case before is left in the
        // form.
        OpenWindow();
        setUp(*this);
        EXPECT_TRUE(m_doc->UpdateFromViews());
        EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
        m_boxes.Clear();
    }
    // A grey field is still read: its value reaches the document without a range check.
    EXPECT_EQ(m_doc->Criteria().m_nSparkMax, 99999);
    EXPECT_EQ(m_doc->Criteria().m_nArcMin, 5);
    EXPECT_FALSE(m_doc->Criteria().m_bByWavelengths);
}

// Reading stops at the first text that is no number. 2600 stands in the minimum field, but
// m_fields still holds 2500, because Delta is read before it and ended the exchange.
TEST_F(LimitViewTest, AFieldThatIsNotANumberEndsTheExchangeThere)
{
    OpenWindow();
    Type(IDC_WAVE_MIN, QStringLiteral("2600"));
    Click(IDC_LINES_EXTENSION);
    Type(IDC_DELTA, QStringLiteral("abc"));
    FilterCriteria c;
    EXPECT_FALSE(Form().ReadCriteria(c));
    EXPECT_EQ(FocusId(), IDC_DELTA);
    EXPECT_EQ(Form().m_fields.m_fWaveMin, 2500.0f) << "Delta is read first; the fields after it keep their values";
}

// The second click makes Delta grey again with "abc" still in it. Unlike the enabled field of the
// test above, it raises no message and gets its last value back.
TEST_F(LimitViewTest, AGreyFieldThatIsNotANumberDoesNotBlockTheSearch)
{
    OpenWindow();
    Click(IDC_LINES_EXTENSION);
    Type(IDC_DELTA, QStringLiteral("abc"));
    Click(IDC_LINES_EXTENSION);
    EXPECT_TRUE(m_doc->UpdateFromViews());
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(Text(IDC_DELTA), QStringLiteral("0.1")) << "the last value comes back";
    EXPECT_FLOAT_EQ(m_doc->Criteria().m_fDelta, 0.1f);
}

// --- table and unit ---

TEST_F(LimitViewTest, SwitchingTheTableGivesTheWholeRangeOfTheOtherTable)
{
    OpenWindow();
    // These entries differ from the initial ones, so the test can tell a field that is reset by
    // the switch from one that is kept.
    Type(IDC_WAVE_MIN, QStringLiteral("2600"));
    Choose(IDC_IONISATION_MIN, 1);
    Type(IDC_ARC_MIN, QStringLiteral("50"));
    // Cleared here so that the flag found set below must come from the switch. The bare Changes()
    // after it drops the reports of the typing above.
    m_doc->SetRebuildColumns(false);
    Changes();

    Click(IDC_BY_ELEMENTS);
    // One report for the whole switch, although it refills both wavelength fields and both stage
    // lists.
    EXPECT_EQ(Changes(), 1);
    EXPECT_FALSE(m_doc->Criteria().m_bByWavelengths);
    EXPECT_TRUE(m_doc->RebuildsColumns());
    EXPECT_EQ(Text(IDC_WAVE_MIN), QStringLiteral("2000"));
    EXPECT_EQ(Text(IDC_WAVE_MAX), QStringLiteral("4001"));
    EXPECT_EQ(Items(IDC_IONISATION_MIN), kStagesLines);
    EXPECT_EQ(Items(IDC_IONISATION_MAX), kStagesLines);
    EXPECT_EQ(Combo(IDC_IONISATION_MIN)->currentIndex(), 0);
    EXPECT_EQ(Combo(IDC_IONISATION_MAX)->currentIndex(), 4);
    EXPECT_EQ(Text(IDC_ARC_MIN), QStringLiteral("50")) << "intensities are kept";

    Click(IDC_BY_ELEMENTS);
    EXPECT_EQ(Changes(), 0) << "the ticked table again is no change";

    // The table is switched while nanometres are shown, so its range has to appear converted: 2500
    // to 3415 as 250 to 341.5.
    Click(IDC_NANOMETRES);
    Click(IDC_BY_WAVELENGTHS);
    EXPECT_TRUE(m_doc->Criteria().m_bByWavelengths);
    EXPECT_EQ(Text(IDC_WAVE_MIN), QStringLiteral("250"));
    EXPECT_EQ(Text(IDC_WAVE_MAX), QStringLiteral("341.5"));
    EXPECT_EQ(Items(IDC_IONISATION_MAX), kStagesWaves);
    EXPECT_EQ(Combo(IDC_IONISATION_MAX)->currentIndex(), 3);
    ASSERT_TRUE(m_doc->UpdateFromViews());
    EXPECT_EQ(m_doc->Criteria().m_nIonisationMax, 3);
    EXPECT_FLOAT_EQ(m_doc->Criteria().m_fWaveMax, 341.5f);
}

// Wavelengths are converted wherever they occur: window, Delta and the local windows of the
// elements. Excitation and intensities are no wavelengths and must keep their numbers.
TEST_F(LimitViewTest, SwitchingTheUnitConvertsTheWindowDeltaAndLocalWindowsAndBack)
{
    OpenWindow();
    // Entered with one decimal on purpose: the cells are texts and the conversion writes them
    // anew, 2500.1 as 250.010 and later as 2500.10.
    m_doc->FilterElements().GetAt(0)->m_localLimits.AddRow({QStringLiteral("2500.1"), QStringLiteral("2600.00")});
    Type(IDC_WAVE_MIN, QStringLiteral("2600"));
    Type(IDC_WAVE_MAX, QStringLiteral("3000"));
    // Set directly, not typed, because excitation is grey while lines by wavelength are chosen.
    Edit(IDC_EXCITATION_MIN)->setText(QStringLiteral("2.5"));
    Type(IDC_ARC_MAX, QStringLiteral("700"));
    Changes();

    Click(IDC_NANOMETRES);
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Text(IDC_WAVE_MIN), QStringLiteral("260"));
    EXPECT_EQ(Text(IDC_WAVE_MAX), QStringLiteral("300"));
    EXPECT_EQ(Text(IDC_DELTA), QStringLiteral("0.01"));
    EXPECT_EQ(Text(IDC_EXCITATION_MIN), QStringLiteral("2.5"));
    EXPECT_EQ(Text(IDC_ARC_MAX), QStringLiteral("700"));
    EXPECT_TRUE(m_doc->Criteria().m_bNanometres);
    EXPECT_FLOAT_EQ(m_doc->UnitFactor(), 0.1f);
    EXPECT_TRUE(Form().m_bNanometresShown);
    QString cell;
    m_doc->FilterElements().GetAt(0)->m_localLimits.GetCell(0, 0, cell);
    EXPECT_EQ(cell, QStringLiteral("250.010"));
    EXPECT_EQ(Local().List()->model()->index(0, 0).data().toString(), QStringLiteral("250.010"))
        << "the local view is redrawn";
    // The criteria stay in the shown unit: the document receives 260 and not 2600. UnitFactor(),
    // 0.1 here, tells how the two are related.
    ASSERT_TRUE(m_doc->UpdateFromViews());
    EXPECT_FLOAT_EQ(m_doc->Criteria().m_fWaveMin, 260.0f);

    Click(IDC_NANOMETRES);
    EXPECT_EQ(Changes(), 0) << "the shown unit again is no change";

    Click(IDC_ANGSTROMS);
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Text(IDC_WAVE_MIN), QStringLiteral("2600"));
    EXPECT_EQ(Text(IDC_WAVE_MAX), QStringLiteral("3000"));
    EXPECT_EQ(Text(IDC_DELTA), QStringLiteral("0.1"));
    EXPECT_FALSE(m_doc->Criteria().m_bNanometres);
    EXPECT_EQ(m_doc->UnitFactor(), 1.0f);
    m_doc->FilterElements().GetAt(0)->m_localLimits.GetCell(0, 0, cell);
    // Two decimals for angstroms against three for nanometres, so the way there and back loses no
    // digit: 2500.10, 250.010, 2500.10.
    EXPECT_EQ(cell, QStringLiteral("2500.10"));
    m_doc->FilterElements().GetAt(0)->m_localLimits.GetCell(0, 1, cell);
    EXPECT_EQ(cell, QStringLiteral("2600.00"));
}

// Unlike an apply, the switch goes on past a bad text: the minimum falls back to its last value,
// 2500, shown as 250, and the maximum after it is still converted from 3000 to 300.
TEST_F(LimitViewTest, ATextThatIsNotANumberIsNotConvertedNorReported)
{
    OpenWindow();
    Type(IDC_WAVE_MAX, QStringLiteral("3000"));
    Type(IDC_WAVE_MIN, QStringLiteral("abc"));
    Click(IDC_NANOMETRES);
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(Text(IDC_WAVE_MIN), QStringLiteral("250")) << "the last value, converted";
    EXPECT_EQ(Text(IDC_WAVE_MAX), QStringLiteral("300"));
}

// --- the document's values ---

TEST_F(LimitViewTest, TheDocumentsCriteriaGoIntoTheFormAndBackUnchanged)
{
    OpenWindow(false);
    FilterCriteria c;
    // The values differ from the initial ones, so a field that the form ignores would show up in
    // the comparison at the end.
    c.m_fWaveMin = 210.5f;
    c.m_fWaveMax = 390.25f;
    c.m_fExcitationMin = 1.5f;
    c.m_fExcitationMax = 6.5f;
    c.m_nArcMin = 30;
    c.m_nArcMax = 900;
    c.m_nSparkMin = 20;
    c.m_nSparkMax = 800;
    c.m_fDelta = 0.02f;
    // The source is a place in the list counted from 0, after the two entries for all sources and
    // for none set: 3 is the hollow cathode.
    c.m_nSource = 3;
    c.m_nIonisationMin = 1;
    c.m_nIonisationMax = 2;
    c.m_bByWavelengths = false;
    c.m_bLinesExtension = true;
    c.m_bOverlapping = false;
    c.m_bNanometres = true;
    // The document is filled first; the form follows with UpdateViewsFromDoc(), which passes on
    // the criteria and the ticks of the elements.
    m_doc->SetCriteria(c);
    m_doc->FilterElements().GetAt(1)->m_bChecked = false;
    m_doc->UpdateViewsFromDoc();
    EXPECT_EQ(Changes(), 0) << "the form shows what the document holds";

    EXPECT_EQ(Text(IDC_WAVE_MIN), QStringLiteral("210.5"));
    EXPECT_EQ(Text(IDC_DELTA), QStringLiteral("0.02"));
    EXPECT_EQ(Combo(IDC_SOURCE)->currentText(), QStringLiteral("Hollow Cathode - Hollow cathode lamp"));
    EXPECT_TRUE(Checked(Control(IDC_NANOMETRES)));
    EXPECT_TRUE(Checked(Control(IDC_BY_ELEMENTS)));
    EXPECT_TRUE(Checked(Control(IDC_NONOVERLAPPING)));
    EXPECT_TRUE(Control(IDC_SOURCE)->isEnabled());
    EXPECT_TRUE(Control(IDC_DELTA)->isEnabled());
    EXPECT_TRUE(Form().m_bNanometresShown);
    EXPECT_FALSE(Elements().GetCheck(1));

    // Some of the document's values are spoiled, so that the equality below can hold only if the
    // form writes them back.
    m_doc->Criteria().m_fWaveMin = 0;
    m_doc->Criteria().m_nSource = 0;
    m_doc->Criteria().m_nIonisationMax = 0;
    m_doc->Criteria().m_bOverlapping = true;
    m_doc->FilterElements().GetAt(1)->m_bChecked = true;
    ASSERT_TRUE(m_doc->UpdateFromViews());
    EXPECT_EQ(m_doc->Criteria(), c);
    EXPECT_FALSE(m_doc->FilterElements().GetAt(1)->m_bChecked);
}

TEST_F(LimitViewTest, WavelengthBoundsShowEveryDigit)
{
    // The far infrared lines of the NIST lists reach 1052440 A: six
    // significant digits would show 1.05244e+06 and lose the last lines.
    OpenWindow(true);
    // Both numbers are exact in a float: 123456.5 needs 18 bits and 1052441 lies below 2 to the
    // power of 24. Every digit typed here must therefore come back in the text.
    FilterCriteria c = m_doc->Criteria();
    c.m_fWaveMin = 123456.5f;
    c.m_fWaveMax = 1052441.0f;
    m_doc->SetCriteria(c);
    m_doc->UpdateViewsFromDoc();
    EXPECT_EQ(Text(IDC_WAVE_MIN), QStringLiteral("123456.5"));
    EXPECT_EQ(Text(IDC_WAVE_MAX), QStringLiteral("1052441"));
}

// Neither an update nor an apply is called here: opening the window alone has to fill the form,
// and without reporting a change.
TEST_F(LimitViewTest, AnOpenedFilterIsShownAtInitialUpdate)
{
    OpenWindow(false);
    EXPECT_EQ(Text(IDC_WAVE_MIN), QStringLiteral("2500"));
    EXPECT_EQ(Text(IDC_DELTA), QStringLiteral("0.1"));
    EXPECT_EQ(Changes(), 0);
}

// --- reports of a change ---

TEST_F(LimitViewTest, EveryChangeOfACriterionTellsTheFrame)
{
    OpenWindow();
    for (int id : {IDC_WAVE_MIN, IDC_WAVE_MAX, IDC_EXCITATION_MIN, IDC_EXCITATION_MAX, IDC_ARC_MIN, IDC_ARC_MAX,
                   IDC_SPARK_MIN, IDC_SPARK_MAX, IDC_DELTA}) {
        // The text has to differ from the one shown, since a QLineEdit sends no change signal for
        // the same text. Setting it works on grey fields too and gives exactly one report.
        Edit(id)->setText(QStringLiteral("6"));
        EXPECT_EQ(Changes(), 1) << id;
        if (Edit(id)->isEnabled()) {
            Type(id, QStringLiteral("8"));
            // Typing may change the text in several steps, so at least one report is asked for,
            // not exactly one.
            EXPECT_GE(Changes(), 1) << id;
        }
    }
    for (int id : {IDC_IONISATION_MIN, IDC_IONISATION_MAX}) {
        Choose(id, 2);
        EXPECT_GE(Changes(), 1) << id;
    }
    // The source list is enabled for this table only. The reports of the switch are dropped before
    // the next choice is counted.
    Click(IDC_BY_ELEMENTS);
    Changes();
    Choose(IDC_SOURCE, 1);
    EXPECT_EQ(Changes(), 1);
    Click(IDC_LINES_EXTENSION);
    EXPECT_EQ(Changes(), 1);
    Click(IDC_OVERLAPPING);
    EXPECT_EQ(Changes(), 1) << "the ticked overlap radio again is a change";
    Click(IDC_NONOVERLAPPING);
    EXPECT_EQ(Changes(), 1);
    // The table and unit radios compare with the state already shown and stay silent when clicked
    // again, unlike the overlap radio above.
    Click(IDC_BY_ELEMENTS);
    Click(IDC_ANGSTROMS);
    EXPECT_EQ(Changes(), 0);
    Form().UpdateData(false);
    EXPECT_EQ(Changes(), 0) << "an exchange that changes nothing reports nothing";
}

// --- set up initial values ---

TEST_F(LimitViewTest, SettingUpInitialValuesAsksThenResetsFormTicksAndWindows)
{
    OpenWindow(false);
    // Windows go to two elements, one of them selected below and one not, so the reset is tested
    // in the visible list as well as behind it.
    m_doc->FilterElements().GetAt(0)->m_localLimits.AddRow({QStringLiteral("2500.10"), QStringLiteral("2600.00")});
    m_doc->FilterElements().GetAt(2)->m_localLimits.AddRow({QStringLiteral("3000.00"), QStringLiteral("3100.00")});
    Elements().List()->setCurrentRow(2);
    Elements().SetCheck(1, false);
    // This switch comes before the source is chosen, which needs the table by elements, and the
    // unit before Delta is typed, which would otherwise be converted.
    Click(IDC_BY_ELEMENTS);
    Click(IDC_NANOMETRES);
    Click(IDC_LINES_EXTENSION);
    Click(IDC_NONOVERLAPPING);
    Type(IDC_DELTA, QStringLiteral("0.3"));
    Choose(IDC_SOURCE, 3);
    // Cleared so that the check near the end can tell whether the reset itself sets the flag.
    m_doc->SetModifiedFlag(false);
    Changes();

    // The answer must be waiting before the command is sent, since the question is asked within
    // the call.
    m_boxes.Answer(IDNO);
    ASSERT_TRUE(m_doc->OnCmdMsg(ID_FILTER_INITIAL_VALUES, CmdCode::Command, nullptr));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.LastText(), QStringLiteral("To set the initial settings for the filter fields?"));
    EXPECT_EQ(m_boxes.Calls()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(Checked(Control(IDC_NANOMETRES))) << "No leaves everything";
    EXPECT_EQ(Changes(), 0);

    m_boxes.Answer(IDYES);
    m_doc->OnCmdMsg(ID_FILTER_INITIAL_VALUES, CmdCode::Command, nullptr);
    EXPECT_EQ(Text(IDC_WAVE_MIN), QStringLiteral("2500"));
    EXPECT_EQ(Text(IDC_WAVE_MAX), QStringLiteral("3415"));
    EXPECT_EQ(Text(IDC_DELTA), QStringLiteral("0.1"));
    EXPECT_EQ(Combo(IDC_SOURCE)->currentIndex(), 0);
    EXPECT_EQ(Items(IDC_IONISATION_MAX), kStagesWaves);
    EXPECT_EQ(Combo(IDC_IONISATION_MAX)->currentIndex(), 3);
    EXPECT_TRUE(Checked(Control(IDC_BY_WAVELENGTHS)));
    EXPECT_TRUE(Checked(Control(IDC_ANGSTROMS)));
    EXPECT_TRUE(Checked(Control(IDC_OVERLAPPING)));
    EXPECT_FALSE(Checked(Control(IDC_LINES_EXTENSION)));
    EXPECT_FALSE(Control(IDC_DELTA)->isEnabled());
    EXPECT_TRUE(Control(IDC_ARC_MIN)->isEnabled());
    EXPECT_FALSE(Form().m_bNanometresShown);
    EXPECT_EQ(m_doc->UnitFactor(), 1.0f);
    EXPECT_FALSE(m_doc->Criteria().m_bNanometres);
    EXPECT_TRUE(m_doc->Criteria().m_bByWavelengths);
    EXPECT_FALSE(m_doc->Criteria().m_bLinesExtension);
    EXPECT_TRUE(m_doc->Criteria().m_bOverlapping);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Elements().GetCheck(i)) << i;
        EXPECT_TRUE(m_doc->FilterElements().GetAt(i)->m_bChecked) << i;
        EXPECT_EQ(m_doc->FilterElements().GetAt(i)->m_localLimits.GetRowCount(), 0) << i;
        // The rows are gone but the two columns remain, so a window's start and end can be entered
        // again.
        EXPECT_EQ(m_doc->FilterElements().GetAt(i)->m_localLimits.GetColumnCount(), 2) << i;
    }
    EXPECT_EQ(Elements().List()->currentRow(), 2) << "the selection stays";
    EXPECT_EQ(Local().List()->model()->rowCount(), 0);
    EXPECT_FALSE(m_doc->IsModified()) << "the document leaves its flag to the frame";
    EXPECT_GE(Changes(), 1);
    // An apply right after the reset must give the same criteria as that of a new filter.
    ASSERT_TRUE(m_doc->UpdateFromViews());
    EXPECT_EQ(m_doc->Criteria(), CTarvoDoc::InitialCriteria(m_app->m_limits));
}

// --- report texts, commands, help ---

TEST_F(LimitViewTest, ControlsGiveTheirShownTextsToReports)
{
    OpenWindow();
    ICriteriaView& form = Form();
    EXPECT_EQ(form.GetControlText(IDC_WAVE_MIN), QStringLiteral("2500"));
    EXPECT_EQ(form.GetControlText(IDC_IONISATION_MAX), QStringLiteral("III"));
    EXPECT_EQ(form.GetControlText(IDC_SOURCE), QStringLiteral("<All sources>"));
    // The texts come with their ampersands, the marks of the access letters, so whoever prints
    // them has to deal with these.
    EXPECT_EQ(form.GetControlText(IDC_NANOMETRES), QStringLiteral("&Nanometers"));
    EXPECT_EQ(form.GetControlText(IDC_ANGSTROMS), QStringLiteral("An&gstroms"));
    EXPECT_EQ(form.GetControlText(IDC_OVERLAPPING), QStringLiteral("Overla&pping Lines Search"));
    EXPECT_EQ(form.GetControlText(IDC_NONOVERLAPPING), QStringLiteral("Nonove&rlapping Lines Search"));
    EXPECT_EQ(form.GetSourceItemText(4), QStringLiteral("Spark - Condensed spark"));
    // The list has five entries, 0 to 4. An index past the end gives an empty text.
    EXPECT_EQ(form.GetSourceItemText(5), QString());
}

TEST_F(LimitViewTest, ASourceOfTheListSearchesLinesOfThatSource)
{
    OpenWindow();
    // The table has to be switched first, because the source is grey and not applicable for lines
    // by wavelength. Index 2 is then the arc, the first real source of the list.
    Click(IDC_BY_ELEMENTS);
    Choose(IDC_SOURCE, 2);
    ASSERT_TRUE(m_doc->ApplyFilter()) << m_boxes.LastText().toStdString();
    EXPECT_EQ(ResultRows(), QStringList({QStringLiteral("Cu 3247.54")}));
}

TEST_F(LimitViewTest, EditCommandsWorkOnTheFocusedEdit)
{
    OpenWindow();
    // Asks as a menu or toolbar would: the form receives an update request and sets the enabled
    // state in ui.
    auto enabled = [this](unsigned id) {
        CCmdUI ui(id);
        Form().OnCmdMsg(id, CmdCode::UpdateUI, &ui);
        return ui.m_bEnabled;
    };
    Combo(IDC_SOURCE)->setFocus();
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    EXPECT_FALSE(enabled(ID_EDIT_PASTE));
    Edit(IDC_WAVE_MAX)->setFocus();
    // Selects "34" of "3415"; the copy below puts just these two characters on the clipboard.
    Edit(IDC_WAVE_MAX)->setSelection(0, 2);
    EXPECT_TRUE(enabled(ID_EDIT_COPY));
    EXPECT_TRUE(enabled(ID_EDIT_CUT));
    Form().OnCmdMsg(ID_EDIT_COPY, CmdCode::Command, nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("34"));
    // Without a selection there is nothing to cut, but paste stays available, because it depends
    // on the clipboard filled above.
    Edit(IDC_WAVE_MAX)->deselect();
    EXPECT_FALSE(enabled(ID_EDIT_CUT));
    EXPECT_TRUE(enabled(ID_EDIT_PASTE));
    // The cursor goes behind the fourth character, so the paste appends: "3415" and "34" give
    // "341534".
    Edit(IDC_WAVE_MAX)->setCursorPosition(4);
    Form().OnCmdMsg(ID_EDIT_PASTE, CmdCode::Command, nullptr);
    EXPECT_EQ(Text(IDC_WAVE_MAX), QStringLiteral("341534"));
}

TEST_F(LimitViewTest, HelpShowsTheFormsTopic)
{
    OpenWindow();
    std::vector<unsigned> contexts;
    // The responder receives the help call in place of a viewer. Comparing the whole vector also
    // tests that it is called exactly once.
    SetHelpResponder([&](unsigned context, unsigned) { contexts.push_back(context); });
    Form().OnCmdMsg(ID_HELP, CmdCode::Command, nullptr);
    EXPECT_EQ(contexts, std::vector<unsigned>{0x20067u});
}

// An access letter in a QLabel moves the focus to its buddy. Where a label serves a pair of
// fields, the buddy is the minimum.
TEST_F(LimitViewTest, AccessLettersReachTheirFields)
{
    OpenWindow();
    const std::pair<const char*, int> labels[] = {{"&Delta", IDC_DELTA},   {"Exc&itation Energy", IDC_EXCITATION_MIN},
                                                  {"So&urce", IDC_SOURCE}, {"Spar&k", IDC_SPARK_MIN},
                                                  {"Ar&c", IDC_ARC_MIN},   {"I&onization", IDC_IONISATION_MIN}};
    for (const auto& [text, buddy] : labels) {
        QLabel* found = nullptr;
        for (QLabel* l : Form().findChildren<QLabel*>())
            if (l->text() == QLatin1String(text))
                found = l;
        // An ASSERT, because the next line dereferences the label. The ampersand is part of the
        // compared text, so moving an access letter fails here.
        ASSERT_NE(found, nullptr) << text;
        EXPECT_EQ(found->buddy(), Control(buddy)) << text;
    }
}

TEST_F(LimitViewTest, TabGoesThroughTheEnabledFieldsInReadingOrder)
{
    OpenWindow();
    // Starts at the ticked table radio, then notes the focused control before each Tab, so the
    // starting control is the first of the n ids.
    auto tabs = [this](int n) {
        Control(IDC_BY_WAVELENGTHS)->setFocus();
        if (!Checked(Control(IDC_BY_WAVELENGTHS)))
            Control(IDC_BY_ELEMENTS)->setFocus();
        QList<int> ids;
        for (int i = 0; i < n; ++i) {
            ids << FocusId();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return ids;
    };
    Click(IDC_LINES_EXTENSION);
    // Of each radio group only the ticked button is a stop: angstroms without nanometres,
    // overlapping without nonoverlapping. Excitation and source are grey and left out.
    EXPECT_EQ(tabs(13), QList<int>({IDC_BY_WAVELENGTHS, IDC_WAVE_MIN, IDC_WAVE_MAX, IDC_ANGSTROMS, IDC_LINES_EXTENSION,
                                    IDC_DELTA, IDC_OVERLAPPING, IDC_IONISATION_MIN, IDC_IONISATION_MAX, IDC_ARC_MIN,
                                    IDC_ARC_MAX, IDC_SPARK_MIN, IDC_SPARK_MAX}));
    Click(IDC_LINES_EXTENSION);
    Click(IDC_BY_ELEMENTS);
    // From the 13 stops above, Delta and the overlap radio drop out, as do the four intensity
    // fields; two excitation fields and the source come in: 13 - 2 - 4 + 3 = 10.
    EXPECT_EQ(tabs(10),
              QList<int>({IDC_BY_ELEMENTS, IDC_WAVE_MIN, IDC_WAVE_MAX, IDC_ANGSTROMS, IDC_LINES_EXTENSION,
                          IDC_IONISATION_MIN, IDC_IONISATION_MAX, IDC_EXCITATION_MIN, IDC_EXCITATION_MAX, IDC_SOURCE}));
}
