#include "FakeViews.h"
#include "QStringPrinter.h"
#include "data/BasicLinesContext.h"
#include "filter/TarvoDoc.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A typical filter: Inclusive Cu, Fe, Ni, table WaveLengths in angstroms,
// 2000 to 3000, stages I to II of 3, arc 1 to 1000 (lowest 0), spark from
// the lowest 0 to 5000.
class QueryBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_app = std::make_unique<CBasicLinesContext>();
        // A lower bound equal to its database limit is dropped from the clause and lets NULL in.
        // With both limits at 0, the arc bound of 1 set below gives a two-sided clause and the
        // spark bound of 0 an open one.
        LineLimits& l = m_app->m_limits;
        l.arcMin = 0;
        l.sparkMin = 0;
        // Exactly the value m_fExcitationMin gets below, so the default excitation clause has no
        // lower test.
        l.excitationMin = 0.5f;
        l.ionisationMaxWaves = 3;
        l.ionisationMaxLines = 4;
        m_doc = std::make_unique<CTarvoDoc>(*m_app);
        CTarvoDoc& d = *m_doc;
        // Added in an order other than the one in the example; the tests find an element by its
        // symbol and do not depend on its position.
        d.AddElement(QStringLiteral("Fe"), QStringLiteral("Iron"), 26);
        d.AddElement(QStringLiteral("Ni"), QStringLiteral("Nickel"), 28);
        d.AddElement(QStringLiteral("Cu"), QStringLiteral("Copper"), 29);
        d.SetInclusive(true);
        d.Criteria().m_bByWavelengths = true;
        d.SetResultByWavelengths(true);
        d.Criteria().m_bNanometres = false;
        d.Criteria().m_fWaveMin = 2000;
        d.Criteria().m_fWaveMax = 3000;
        d.Criteria().m_nIonisationMin = 1;
        d.Criteria().m_nIonisationMax = 2;
        d.Criteria().m_nArcMin = 1;
        d.Criteria().m_nArcMax = 1000;
        d.Criteria().m_nSparkMin = 0;
        d.Criteria().m_nSparkMax = 5000;
        d.Criteria().m_fExcitationMin = 0.5f;
        d.Criteria().m_fExcitationMax = 10.25f;
    }
    void UseElementLines()
    {
        // Both flags have to change together: the first is the form's choice, the second the table
        // of the result. With just one switched, a clause such as the ionisation one would still
        // be built for WaveLengths.
        m_doc->Criteria().m_bByWavelengths = false;
        m_doc->SetResultByWavelengths(false);
    }
    CStringTable& Windows(const char* symbol)
    {
        // The symbol must be in the filter, since the position found goes straight to GetAt.
        return m_doc->FilterElements().GetAt(m_doc->FindElement(QLatin1String(symbol)))->m_localLimits;
    }
    QString Query(const char* symbol)
    {
        QString s;
        // An EXPECT, so a failed build is reported and the string, whatever it holds, still goes
        // to the caller's comparison.
        EXPECT_TRUE(m_doc->Query().BuildElementQuery(s, QLatin1String(symbol)));
        return s;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CBasicLinesContext> m_app;
    std::unique_ptr<CTarvoDoc> m_doc;
};

// The factor after Wave is the unit factor with three decimals: 1.000 for angstroms, 0.100 for
// nanometres. The uneven blanks belong to the expected text.
const char* const kWavesList =
    "SELECT Element, (t1.Wave*1.000) as Wave, Ionisation, Ion_Rely1,Harrison, Arc, Spark, Kant, "
    "Ionisation2,Ion_Rely2,Self_Reversal_A,Self_Reversal_S, Gas,Snoska FROM WaveLengths as t1";
const char* const kLinesList =
    "SELECT Element, (t1.Wave*1.000) as Wave, Excitation, Ionisation, Harrison, Source, Bright, "
    "Self_Reversal_Bright, Ionisation2,Ionisation3, Excitation2,Excitation3,E1,Snoska FROM ElementLines as t1";
} // namespace

TEST_F(QueryBuilder, InclusiveStatementOfOneElementCharacterForCharacter)
{
    // The widening is half the spacing of floats at the bound, rounded up in the eighth decimal.
    // Around 2000 floats lie 0.00012207 apart, which gives 0.00006104; above 2048 the spacing
    // doubles, so 3000 gets 0.00012208. The spark bound of 0 is the database minimum and therefore
    // shows as IS NULL.
    EXPECT_EQ(Query("Cu"),
              QStringLiteral(
                  "SELECT Element, (t1.Wave*1.000) as Wave, Ionisation, Ion_Rely1,Harrison, Arc, Spark, "
                  "Kant, Ionisation2,Ion_Rely2,Self_Reversal_A,Self_Reversal_S, Gas,Snoska FROM "
                  "WaveLengths as t1 WHERE ((Ionisation >= 1 AND Ionisation <= 2) OR (Ionisation2 >= 1 "
                  "AND Ionisation2 <= 2)) AND (((Wave >= 2000.000-0.00006104 AND Wave <= 3000.000+0.00012208)) AND "
                  "Element='Cu') AND (Arc >=1 AND Arc <=1000) AND (Spark <=5000 OR Spark IS NULL)"));
    EXPECT_TRUE(Query("Fe").contains(QLatin1String("AND Element='Fe') AND")));
}

TEST_F(QueryBuilder, TwoLocalWindowsOfOneElementAreJoinedByOr)
{
    Windows("Cu").AddRow({QStringLiteral("3240"), QStringLiteral("3250")});
    Windows("Cu").AddRow({QStringLiteral("3270"), QStringLiteral("3275")});
    // In SQL AND binds tighter than OR, so the two bounds of a window stay together without
    // brackets of their own. The brackets round the whole list are needed, or the element test
    // would apply to the last window alone. No widening appears here, because the cells are text
    // and not floats.
    EXPECT_EQ(m_doc->Query().LocalWaveClause(QStringLiteral("Cu")),
              QStringLiteral("(((Wave>=3240.000 AND Wave<=3250.000 OR Wave>=3270.000 AND Wave<=3275.000)) AND "
                             "Element='Cu')"));
    EXPECT_TRUE(Query("Cu").contains(
        QLatin1String(" AND (((Wave>=3240.000 AND Wave<=3250.000 OR Wave>=3270.000 AND Wave<=3275.000)) AND "
                      "Element='Cu') AND ")));
    // The other elements keep the global window.
    EXPECT_TRUE(Query("Fe").contains(
        QLatin1String("(((Wave >= 2000.000-0.00006104 AND Wave <= 3000.000+0.00012208)) AND Element='Fe')")));
}

TEST_F(QueryBuilder, ExclusiveStatementTakesTheGlobalWindowAndTheElement)
{
    m_doc->SetInclusive(false);
    // Ag is not in the filter; in this mode the statement is built all the same, with the window
    // and the element as separate conditions instead of one joint clause.
    EXPECT_EQ(Query("Ag"),
              QLatin1String(kWavesList) +
                  QStringLiteral(" WHERE ((Ionisation >= 1 AND Ionisation <= 2) OR (Ionisation2 >= 1 AND Ionisation2 "
                                 "<= 2)) AND (Wave >= 2000.000-0.00006104 AND Wave <= 3000.000+0.00012208) AND "
                                 "(Element='Ag') AND (Arc >=1 "
                                 "AND Arc <=1000) AND (Spark <=5000 OR Spark IS NULL)"));
}

TEST_F(QueryBuilder, TheSymbolAsAParameterLeavesTheRestOfTheStatementAsItIs)
{
    const auto bound = [&](const char* symbol) {
        QString statement;
        m_doc->Query().BuildElementQueryWithSymbolParameter(statement, QLatin1String(symbol));
        return statement;
    };
    for (bool inclusive : {true, false}) {
        m_doc->SetInclusive(inclusive);
        const QString literal = inclusive ? QStringLiteral("Element='Cu')") : QStringLiteral("(Element='Cu')");
        const QString parameter = inclusive ? QStringLiteral("Element=?1)") : QStringLiteral("(Element=?1)");
        EXPECT_EQ(bound("Cu"), Query("Cu").replace(literal, parameter)) << inclusive;
        EXPECT_EQ(bound("Fe"), bound("Cu")) << "one statement for the elements of the global window";
    }
    // An element with windows of its own has a statement of its own.
    m_doc->SetInclusive(true);
    Windows("Cu").AddRow({QStringLiteral("3240"), QStringLiteral("3250")});
    EXPECT_NE(bound("Cu"), bound("Fe"));
    EXPECT_TRUE(bound("Cu").contains(QLatin1String("Wave<=3250.000)) AND Element=?1)")));
}

// The flag picks the table, and with it the highest stage and the number of stage columns: two in
// WaveLengths, three in ElementLines.
struct IonisationCase {
    int min, max;
    bool waves;
    const char* clause;
};

class IonisationClauseCases : public QueryBuilder, public ::testing::WithParamInterface<IonisationCase> {};

// A minimum of 0 drops the lower test and admits NULL in the first stage column. The further
// columns then demand a value above 0, or a line with no second stage would match through the
// empty column. A maximum equal to the table's highest stage drops the upper test, so 2 to 3 in
// WaveLengths leaves just >= 2, and 0 to 3 leaves no clause.
TEST_P(IonisationClauseCases, Clause)
{
    const IonisationCase& c = GetParam();
    // The fixture starts on WaveLengths, so just the ElementLines cases need the switch.
    if (!c.waves)
        UseElementLines();
    m_doc->Criteria().m_nIonisationMin = c.min;
    m_doc->Criteria().m_nIonisationMax = c.max;
    EXPECT_EQ(m_doc->Query().IonisationClause(), QLatin1String(c.clause));
}

// Highest stage 3 in WaveLengths, 4 in ElementLines.
INSTANTIATE_TEST_SUITE_P(
    Stages, IonisationClauseCases,
    ::testing::Values(
        IonisationCase{1, 2, true,
                       "((Ionisation >= 1 AND Ionisation <= 2) OR (Ionisation2 >= 1 AND Ionisation2 <= 2))"},
        IonisationCase{0, 3, true, ""},
        IonisationCase{0, 2, true,
                       "((Ionisation <= 2 OR Ionisation IS NULL) OR (Ionisation2 <= 2 AND Ionisation2>0 AND "
                       "NOT(Ionisation2 IS NULL)))"},
        IonisationCase{2, 3, true, "((Ionisation >= 2) OR (Ionisation2 >= 2))"}, IonisationCase{3, 5, true, ""},
        IonisationCase{2, 2, false,
                       "((Ionisation >= 2 AND Ionisation <= 2) OR (Ionisation2 >= 2 AND Ionisation2 <= 2) OR "
                       "(Ionisation3 >= 2 AND Ionisation3 <= 2))"},
        IonisationCase{0, 4, false, ""},
        IonisationCase{0, 1, false,
                       "((Ionisation <= 1 OR Ionisation IS NULL) OR (Ionisation2 <= 1 AND Ionisation2>0 AND "
                       "NOT(Ionisation2 IS NULL)) OR (Ionisation3 <= 1 AND Ionisation3>0 AND NOT(Ionisation3 IS "
                       "NULL)))"},
        IonisationCase{1, 4, false, "((Ionisation >= 1) OR (Ionisation2 >= 1) OR (Ionisation3 >= 1))"}));

TEST_F(QueryBuilder, IonisationFollowsTheTableOfTheResultNotTheFormChoice)
{
    m_doc->Criteria().m_nIonisationMin = 0;
    // Stage 3 is the highest in WaveLengths, so the range is open and the clause empty. Measured
    // against the 4 of ElementLines it would need an upper test.
    m_doc->Criteria().m_nIonisationMax = 3;
    m_doc->Criteria().m_bByWavelengths = false;
    m_doc->SetResultByWavelengths(true);
    EXPECT_EQ(m_doc->Query().IonisationClause(), QString());
}

TEST_F(QueryBuilder, NanometresAreConvertedToAngstroms)
{
    m_doc->Criteria().m_bNanometres = true;
    m_doc->Criteria().m_bNanometres = true;
    // Setting the flag converts nothing, so the bounds are entered again in nanometres.
    m_doc->Criteria().m_fWaveMin = 200;
    // The widening is taken in nanometres and then scaled: half the float spacing at 200 is
    // 0.0000076294, times ten 0.000076294, rounded up to 0.00007630.
    m_doc->Criteria().m_fWaveMax = 300;
    // Each bound widened by half the float's last unit: 200 nm is held to 7.6e-6 nm.
    EXPECT_EQ(m_doc->Query().WaveClause(),
              QStringLiteral("(Wave >= 2000.000-0.00007630 AND Wave <= 3000.000+0.00015259)"));
    // The column holds angstroms: the select list scales it down for display, while the conditions
    // compare the stored value and so need their bounds scaled up.
    EXPECT_TRUE(m_doc->Query().SelectList().startsWith(QLatin1String("SELECT Element, (t1.Wave*0.100) as Wave,")));
    // At least three decimals are written, so 324.0 becomes 3240.000, and further digits are kept,
    // as in 2040.5497 from the next row.
    Windows("Fe").AddRow({QStringLiteral("324.0"), QStringLiteral("325.05")});
    Windows("Fe").AddRow({QStringLiteral("204.05497"), QStringLiteral("204.05497")});
    // A window's digits move to angstroms as they are: 204.05497 / 0.1 would be 2040.5497000000003.
    EXPECT_EQ(m_doc->Query().LocalWaveClause(QStringLiteral("Fe")),
              QStringLiteral("(((Wave>=3240.000 AND Wave<=3250.500 OR Wave>=2040.5497 AND Wave<=2040.5497)) AND "
                             "Element='Fe')"));
    UseElementLines();
    EXPECT_EQ(m_doc->Query().SelectList(),
              QString::fromLatin1(kLinesList).replace(QLatin1String("1.000"), QLatin1String("0.100")));
}

TEST_F(QueryBuilder, EqualBoundsSelectOneWavelength)
{
    // The two margins differ because they are measured from the typed 2288.018 and not from the
    // float, which lies 0.0000664 above it. Together they span 0.00024415, one float spacing at
    // this size.
    m_doc->Criteria().m_fWaveMin = m_doc->Criteria().m_fWaveMax = 2288.018f;
    // The float 2288.0180664... stands for every text from 2288.0179443 to
    // 2288.0181885; the typed value is written and widened to both ends.
    EXPECT_EQ(m_doc->Query().WaveClause(),
              QStringLiteral("(Wave >= 2288.018-0.00005567 AND Wave <= 2288.018+0.00018848)"));
}

TEST_F(QueryBuilder, LocalWindows)
{
    // What a ticked element without windows of its own gets: the global window in the same
    // brackets as a local one.
    const QString global =
        QStringLiteral("(((Wave >= 2000.000-0.00006104 AND Wave <= 3000.000+0.00012208)) AND Element='Ni')");
    EXPECT_EQ(m_doc->Query().LocalWaveClause(QStringLiteral("Ni")), global);
    EXPECT_EQ(m_doc->Query().LocalWaveClause(QStringLiteral("Zn")), QString()) << "not in the filter";
    // Cells are read as their leading number; text without one counts as 0.
    Windows("Ni").AddRow({QStringLiteral("  2500.5xyz"), QStringLiteral("abc")});
    // Sign, exponent and a missing leading digit are all understood: -1e3 gives -1000.000 and +.5
    // gives 0.500. The row above turns into a window from 2500.5 down to 0, which is written as it
    // stands although no wavelength can lie in it.
    Windows("Ni").AddRow({QStringLiteral("-1e3"), QStringLiteral("+.5")});
    EXPECT_EQ(
        m_doc->Query().LocalWaveClause(QStringLiteral("Ni")),
        QStringLiteral("(((Wave>=2500.500 AND Wave<=0.000 OR Wave>=-1000.000 AND Wave<=0.500)) AND Element='Ni')"));
    // With its last row gone the element falls back to the global window, just as if it had never
    // had one.
    Windows("Ni").ClearRows();
    EXPECT_EQ(m_doc->Query().LocalWaveClause(QStringLiteral("Ni")), global);
    // An unticked element gives the same empty clause as one that is not in the filter.
    m_doc->FilterElements().GetAt(m_doc->FindElement(QStringLiteral("Ni")))->m_bChecked = false;
    EXPECT_EQ(m_doc->Query().LocalWaveClause(QStringLiteral("Ni")), QString());
}

TEST_F(QueryBuilder, ArcAndSparkAdmitEmptyValuesOnlyAtTheDatabaseMinimum)
{
    // Equal to arcMin, so the lower test goes and lines without an arc value come in; at 1 both
    // bounds are tested, which a NULL cannot pass.
    m_doc->Criteria().m_nArcMin = 0;
    EXPECT_EQ(m_doc->Query().ArcClause(), QStringLiteral("(Arc <=1000 OR Arc IS NULL)"));
    m_doc->Criteria().m_nArcMin = 1;
    EXPECT_EQ(m_doc->Query().ArcClause(), QStringLiteral("(Arc >=1 AND Arc <=1000)"));
    // The limit is changed after the document was built, and the next clause already follows it: 3
    // is now the open minimum and 4 a real bound.
    m_app->m_limits.sparkMin = 3;
    m_doc->Criteria().m_nSparkMin = 3;
    EXPECT_EQ(m_doc->Query().SparkClause(), QStringLiteral("(Spark <=5000 OR Spark IS NULL)"));
    m_doc->Criteria().m_nSparkMin = 4;
    EXPECT_EQ(m_doc->Query().SparkClause(), QStringLiteral("(Spark >=4 AND Spark <=5000)"));
}

TEST_F(QueryBuilder, ExcitationClause)
{
    // The minimum of 0.5 is the database's lowest, so NULL is admitted, but in the first column
    // alone; the other two must hold a value above 0. Half the float spacing at 10.25 is
    // 0.000000477, written 0.00000048.
    EXPECT_EQ(m_doc->Query().ExcitationClause(),
              QStringLiteral(
                  "((Excitation <= 10.25+0.00000048 OR Excitation IS NULL) OR (Excitation2 <= 10.25+0.00000048 AND "
                  "Excitation2>0 AND NOT(Excitation2 IS NULL)) OR (Excitation3 <= 10.25+0.00000048 AND "
                  "Excitation3>0 AND NOT(Excitation3 IS NULL)))"));
    // Above the database minimum, so all three columns get both bounds and none admits NULL.
    m_doc->Criteria().m_fExcitationMin = 1.5f;
    EXPECT_EQ(m_doc->Query().ExcitationClause(),
              QStringLiteral("((Excitation >= 1.50-0.00000006 AND Excitation <= 10.25+0.00000048) OR (Excitation2 >= "
                             "1.50-0.00000006 AND "
                             "Excitation2 <= 10.25+0.00000048) OR (Excitation3 >= 1.50-0.00000006 AND Excitation3 <= "
                             "10.25+0.00000048))"));
}

TEST_F(QueryBuilder, SourceClauseFromTheFormsList)
{
    FakeViews views;
    views.Attach(*m_doc);
    // The criterion is a position in this list. The first entry means no condition and the second
    // a missing source; from any later one the text before the dash is the key, with a quote in it
    // doubled.
    views.form.m_sourceItems = {QStringLiteral("<All sources>"), QStringLiteral("<Source was not set>"),
                                QStringLiteral("Arc - Arc discharge"), QStringLiteral("O'Hara - lamp")};
    struct Case {
        int source;
        const char* clause;
    };
    for (const Case& c : {Case{0, ""}, Case{1, "(Source IS NULL)"}, Case{2, "(Source LIKE 'Arc')"},
                          Case{3, "(Source LIKE 'O''Hara')"}}) {
        m_doc->Criteria().m_nSource = c.source;
        EXPECT_EQ(m_doc->Query().SourceClause(), QLatin1String(c.clause)) << c.source;
    }
}

TEST_F(QueryBuilder, ElementLinesStatementJoinsItsConditionsInOrder)
{
    UseElementLines();
    // Stages 0 to 4 cover all of ElementLines, so the ionisation clause is empty and must
    // disappear together with its AND.
    m_doc->Criteria().m_nIonisationMin = 0;
    m_doc->Criteria().m_nIonisationMax = 4;
    m_doc->Criteria().m_nSource = 0;
    EXPECT_EQ(Query("Fe"),
              QLatin1String(kLinesList) +
                  QStringLiteral(
                      " WHERE (((Wave >= 2000.000-0.00006104 AND Wave <= 3000.000+0.00012208)) AND Element='Fe') AND "
                      "((Excitation <= 10.25+0.00000048 OR Excitation IS NULL) OR (Excitation2 <= 10.25+0.00000048 AND "
                      "Excitation2>0 AND NOT(Excitation2 IS NULL)) OR (Excitation3 <= 10.25+0.00000048 AND "
                      "Excitation3>0 AND NOT(Excitation3 IS NULL)))"));
    // The source condition goes between the element and the excitation. No form is attached here:
    // this entry needs no text from the list.
    m_doc->Criteria().m_nSource = 1;
    EXPECT_TRUE(Query("Fe").contains(QLatin1String("Element='Fe') AND (Source IS NULL) AND ((Excitation")));
}

TEST_F(QueryBuilder, TextValuesStayOneLiteral)
{
    // Quotes inside the value are doubled, so the OR stays part of the element's name and does not
    // become a condition.
    EXPECT_EQ(m_doc->Query().ElementClause(QStringLiteral("X' OR '1'='1")),
              QStringLiteral("(Element='X'' OR ''1''=''1')"));
    m_doc->AddElement(QStringLiteral("Q'"), QStringLiteral("Quote"), 111);
    // The three quotes at the end are the doubled one of the name and the one closing the literal.
    EXPECT_TRUE(m_doc->Query().LocalWaveClause(QStringLiteral("Q'")).endsWith(QLatin1String("AND Element='Q''')")));
}

TEST_F(QueryBuilder, OverlapStatements)
{
    m_doc->Criteria().m_fDelta = 0.1f;
    // A sweep over the distinct wavelengths; the bounds are widened by 1e-6
    // angstrom, in the display unit.
    const auto sweep = [](const char* low, const char* high) {
        // Grouping leaves one row for each wavelength, so LAG and LEAD give the nearest different
        // ones; if those are out of reach, no farther one is within it. With 3000.00, 3000.05 and
        // 3000.20 and a delta of 0.1, the first two find each other, while 3000.20 looks down to
        // 3000.10 and finds nothing. Each placeholder stands twice and is filled in both places.
        return QStringLiteral("SELECT DISTINCT t1.* FROM [Tmp_aaaaa] as t1 WHERE t1.Wave IN (SELECT Wave FROM "
                              "(SELECT Wave, LAG(Wave) OVER w AS Below, LEAD(Wave) OVER w AS Above FROM "
                              "(SELECT Wave FROM [Tmp_aaaaa] WHERE Wave IS NOT NULL GROUP BY Wave) WINDOW w AS "
                              "(ORDER BY Wave)) WHERE (Below>=%1 AND Below<=%2) OR (Above>=%1 AND Above<=%2))")
            .arg(QLatin1String(low), QLatin1String(high));
    };
    EXPECT_EQ(m_doc->Query().OverlapQuery(QStringLiteral("Tmp_aaaaa")),
              sweep("Wave-0.1000-0.00000100", "Wave+0.1000+0.00000100"));
    m_doc->Criteria().m_bNanometres = true;
    // The delta is given in the display unit too. The margin of 1e-6 angstrom becomes 1e-7 nm,
    // hence 0.00000010.
    m_doc->Criteria().m_fDelta = 0.01f;
    EXPECT_EQ(m_doc->Query().OverlapQuery(QStringLiteral("Tmp_aaaaa")),
              sweep("Wave-0.0100-0.00000010", "Wave+0.0100+0.00000010"));
    // The second table must hold no NULL wavelength, because NOT IN over a list with a NULL is
    // never true. A table filled by the overlap statement keeps to this, as its IN test lets no
    // NULL through.
    EXPECT_EQ(m_doc->Query().NonOverlapQuery(QStringLiteral("Tmp_aaaaa"), QStringLiteral("Tmp_bbbbb")),
              QStringLiteral("SELECT t1.* FROM [Tmp_aaaaa] as t1 WHERE t1.Wave NOT IN (SELECT Wave FROM [Tmp_bbbbb])"));
}
