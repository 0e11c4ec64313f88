/*
 * Opens the property sheet of an element against a small test database and checks its pages,
 * fields, messages and help. Most tests create a SheetProbe, which puts a script in place of the
 * modal loop, and then call ShowElementProperties; the script runs the test's checks on the live
 * sheet and accepts it. The number of runs then tells whether a sheet came up at all, and
 * MessageBoxRecorder catches the messages shown instead. The probe must exist before the sheet is
 * asked for, or no script would answer the dialog.
 */
#include "MessageBoxRecorder.h"
#include "PropertyFixture.h"

#include "platform/Help.h"
#include "platform/ModalRun.h"
#include "properties/ElementProperties.h"
#include "properties/ElementPropertyRecord.h"
#include "properties/PropertiesAtomic.h"
#include "properties/PropertiesGeneral.h"
#include "properties/PropertiesHistory.h"
#include "properties/PropertiesLiteratura.h"
#include "properties/PropertiesPhisical.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

namespace {

// Runs the sheet through the modal script and lets the test look at it.
class SheetProbe {
public:
    // The script keeps a pointer to this probe, so the probe must stay where it is while the
    // script is set. An empty check is allowed and only counts runs.
    explicit SheetProbe(std::function<void(CElementProperties&)> check)
    {
        SetModalScript([this, check](QDialog& dialog) {
            ++m_nRuns;
            auto* sheet = qobject_cast<CElementProperties*>(&dialog);
            EXPECT_NE(sheet, nullptr);
            if (sheet && check)
                check(*sheet);
            // Ends the dialog as if OK had been pressed, so the call that opened it returns to the
            // test.
            return int(QDialog::Accepted);
        });
    }
    // Takes the script away before the counter it writes to is gone.
    ~SheetProbe() { SetModalScript(nullptr); }
    int Runs() const { return m_nRuns; }

private:
    int m_nRuns = 0;
};

using ElementPropertiesTest = PropertyFixture;

TEST_F(ElementPropertiesTest, MissingElementShowsMessageAndNoSheet)
{
    // The fixture has rows for 1, 2 and 26 only, so 27 finds nothing. The name in the message is
    // the one passed in, as there is no row to read it from.
    MessageBoxRecorder boxes;
    SheetProbe probe(nullptr);
    ShowElementProperties(nullptr, 0, 27, QStringLiteral("Cobalt"), m_db.get());
    EXPECT_EQ(probe.Runs(), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(),
              QStringLiteral("There is no information in Tarvolin database on the element \"Cobalt\"."));
    // The mask keeps just the icon bits, so the buttons of the box play no part in the comparison.
    EXPECT_EQ(boxes.Calls()[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
}

TEST_F(ElementPropertiesTest, NegativeNumberShowsMessage)
{
    MessageBoxRecorder boxes;
    SheetProbe probe(nullptr);
    // A negative number is answered like a missing row: one message and no sheet.
    ShowElementProperties(nullptr, 0, -1, QStringLiteral("Nothing"), m_db.get());
    EXPECT_EQ(probe.Runs(), 0);
    EXPECT_EQ(boxes.Count(), 1u);
}

TEST_F(ElementPropertiesTest, IronSheetHasTitlePagesAndOnlyOk)
{
    MessageBoxRecorder boxes;
    SheetProbe probe([](CElementProperties& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Properties of the Element Fe (Iron)"));
        QTabWidget* tabs = sheet.Tabs();
        ASSERT_EQ(tabs->count(), CElementProperties::kPageCount);
        const char* const captions[] = {"General", "Physical Properties", "Atomic", "History", "Literature"};
        // Each page's object name is its dialog number. The tabs do not follow the numbers, so
        // this list and the captions above must be kept in the same order.
        const char* const dialogs[] = {"195", "196", "193", "194", "197"};
        for (int i = 0; i < tabs->count(); ++i) {
            EXPECT_EQ(tabs->tabText(i), QLatin1String(captions[i]));
            EXPECT_EQ(tabs->widget(i)->objectName(), QLatin1String(dialogs[i]));
        }
        // The search takes in all nested buttons, and the cast then drops those of other kinds.
        // isVisibleTo asks whether a button would show along with the sheet, so the count does not
        // depend on the sheet being on screen.
        const auto buttons = sheet.findChildren<QAbstractButton*>();
        int pushButtons = 0;
        for (QAbstractButton* b : buttons)
            if (qobject_cast<QPushButton*>(b) && b->isVisibleTo(&sheet))
                ++pushButtons;
        EXPECT_EQ(pushButtons, 1);
        EXPECT_EQ(sheet.OkButton()->text(), QStringLiteral("OK"));
        EXPECT_EQ(sheet.History()->Text(), QStringLiteral("Known since ancient times."));
        EXPECT_EQ(sheet.Literature()->Text(), QStringLiteral("Ref. 1"));
    });
    ShowElementProperties(nullptr, 0, 26, QStringLiteral("Iron"), m_db.get());
    EXPECT_EQ(probe.Runs(), 1);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(ElementPropertiesTest, EmptyFieldsAreGreyedAndFilledOnesEnabled)
{
    SheetProbe probe([](CElementProperties& sheet) {
        struct Expect {
            CPropertiesFieldPage* page;
            int control;
            const char* text;
        };
        // Values as the user reads them: the stored true becomes "Yes" and 7874.0 becomes "7874".
        // The empty texts belong to columns that the iron row leaves unset.
        const Expect cases[] = {
            {sheet.General(), 1081, "26"},     {sheet.General(), 1084, "Iron"},     {sheet.General(), 1091, "Yes"},
            {sheet.General(), 1098, "55.845"}, {sheet.General(), 1093, "7874"},     {sheet.General(), 1090, ""},
            {sheet.General(), 1094, ""},       {sheet.Physical(), 1138, "1811"},    {sheet.Physical(), 1139, "3134"},
            {sheet.Physical(), 1102, "65"},    {sheet.Physical(), 1132, "0.29"},    {sheet.Physical(), 1121, ""},
            {sheet.Atomic(), 1082, "14"},      {sheet.Atomic(), 1074, "7.9024678"}, {sheet.Atomic(), 1101, ""},
            {sheet.Atomic(), 1068, ""},
        };
        for (const Expect& c : cases) {
            QLineEdit* field = c.page->Field(c.control);
            ASSERT_NE(field, nullptr) << c.control;
            EXPECT_EQ(field->text(), QString::fromUtf8(c.text)) << c.control;
            // A field is enabled exactly when it has text: "26" in 1081 is enabled, the empty 1090
            // is greyed.
            EXPECT_EQ(field->isEnabled(), *c.text != '\0') << c.control;
        }
    });
    ShowElementProperties(nullptr, 0, 26, QStringLiteral("Iron"), m_db.get());
    EXPECT_EQ(probe.Runs(), 1);
}

TEST_F(ElementPropertiesTest, EveryListedFieldHasItsControl)
{
    SheetProbe probe([](CElementProperties& sheet) {
        CPropertiesFieldPage* pages[] = {sheet.General(), sheet.Physical(), sheet.Atomic()};
        int fields = 0;
        // Pages 0 to 2 are made of single-line fields. History and literature have one large edit
        // each and are checked by name below.
        for (const PropertyFieldDef& f : PropertyFields()) {
            if (f.page < 0 || f.page > 2)
                continue;
            ++fields;
            EXPECT_NE(pages[f.page]->Field(f.controlId), nullptr) << f.column;
        }
        int controls = 0;
        for (CPropertiesFieldPage* page : pages)
            controls += page->findChildren<QLineEdit*>().size();
        // The loop above finds a control for each listed field. Equal totals add the other
        // direction, so an edit that no field fills would show up here.
        EXPECT_EQ(controls, fields);
        EXPECT_EQ(sheet.History()->Edit()->objectName(), QStringLiteral("1118"));
        EXPECT_EQ(sheet.Literature()->Edit()->objectName(), QStringLiteral("1120"));
    });
    ShowElementProperties(nullptr, 0, 26, QStringLiteral("Iron"), m_db.get());
    EXPECT_EQ(probe.Runs(), 1);
}

TEST_F(ElementPropertiesTest, AllEmptyElementGreysEveryField)
{
    SheetProbe probe([](CElementProperties& sheet) {
        // Helium has neither symbol nor title, which leaves two spaces in a row and empty
        // parentheses. On its pages just 1081, the element number, has something to show and stays
        // enabled.
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Properties of the Element  ()"));
        for (CPropertiesFieldPage* page :
             {static_cast<CPropertiesFieldPage*>(sheet.General()), static_cast<CPropertiesFieldPage*>(sheet.Physical()),
              static_cast<CPropertiesFieldPage*>(sheet.Atomic())})
            for (QLineEdit* field : page->findChildren<QLineEdit*>())
                EXPECT_EQ(field->isEnabled(), field->objectName() == QLatin1String("1081"))
                    << field->objectName().toStdString();
    });
    ShowElementProperties(nullptr, 0, 2, QStringLiteral("Helium"), m_db.get());
    EXPECT_EQ(probe.Runs(), 1);
}

// Commands 32847..32851 of the element menu open pages 0..4.
class StartPage : public PropertyFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StartPage, CommandPageIsInFront)
{
    const int page = GetParam();
    // The page is captured by value and compared inside the script, while the sheet still exists.
    SheetProbe probe([page](CElementProperties& sheet) { EXPECT_EQ(sheet.Tabs()->currentIndex(), page); });
    ShowElementProperties(nullptr, page, 26, QStringLiteral("Iron"), m_db.get());
    EXPECT_EQ(probe.Runs(), 1);
}

// The end of Range is left out, so this gives pages 0, 1, 2, 3 and 4.
INSTANTIATE_TEST_SUITE_P(Commands32847To32851, StartPage, ::testing::Range(0, 5));

TEST_F(ElementPropertiesTest, HistoryCommandShowsHistoryPage)
{
    SheetProbe probe([](CElementProperties& sheet) {
        // Compares the page widget itself as well as the caption, so the constant, the tab order
        // and the page object must all agree.
        EXPECT_EQ(sheet.Tabs()->currentWidget(), sheet.History());
        EXPECT_EQ(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), QStringLiteral("History"));
    });
    ShowElementProperties(nullptr, CElementProperties::PageHistory, 26, QStringLiteral("Iron"), m_db.get());
    EXPECT_EQ(probe.Runs(), 1);
}

class ElementPropertiesNoTable : public PropertyFixture {
protected:
    void SetUp() override
    {
        // Has to be set before the base SetUp, which reads it while it builds the database.
        m_withTable = false;
        PropertyFixture::SetUp();
    }
};

TEST_F(ElementPropertiesNoTable, DatabaseErrorIsShownAndNoSheet)
{
    MessageBoxRecorder boxes;
    SheetProbe probe(nullptr);
    ShowElementProperties(nullptr, 0, 26, QStringLiteral("Iron"), m_db.get());
    EXPECT_EQ(probe.Runs(), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    // The database's own error text must appear. It must differ from the message for an unknown
    // element, so that a broken database is not taken for a missing row.
    EXPECT_FALSE(boxes.LastText().isEmpty());
    EXPECT_FALSE(boxes.LastText().contains(QLatin1String("There is no information")));
    EXPECT_EQ(boxes.Calls()[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
}

} // namespace

namespace {

TEST_F(ElementPropertiesTest, F1OpensTheTopicOfThePageInFront)
{
    std::vector<std::pair<unsigned, unsigned>> requests;
    SetHelpResponder([&](unsigned context, unsigned command) { requests.push_back({context, command}); });
    // The sheet is made directly and never run as a dialog, so no probe is needed. It has no
    // element, as the help topic depends on the page alone.
    CElementProperties sheet(QString(), nullptr, CElementProperties::PageAtomic);
    QAction* f1 = nullptr;
    for (QAction* a : sheet.actions())
        if (a->shortcut() == QKeySequence(QKeySequence::HelpContents))
            f1 = a;
    ASSERT_NE(f1, nullptr);
    f1->trigger();
    // Changing the page between two presses of the same action shows that the topic is looked up
    // at each press: 193 for Atomic, then 194 for History.
    sheet.Tabs()->setCurrentIndex(CElementProperties::PageHistory);
    f1->trigger();
    SetHelpResponder(nullptr);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], std::make_pair(HID_BASE_RESOURCE + 193, HELP_CONTEXT));
    EXPECT_EQ(requests[1], std::make_pair(HID_BASE_RESOURCE + 194, HELP_CONTEXT));
}

} // namespace
