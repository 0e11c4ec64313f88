// The report window beside a filter window, over a real search: the list of
// templates and its commands, the switch both ways, rebuilding, the
// read-only view, saving, the close question, printing and the PDF.
#include "ScopedSettings.h"
#include "SearchFixture.h"
#include "StandInFilterWindow.h"
#include "app/DocTemplates.h"
#include "app/MainFrame.h"
#include "app/TarvoApp.h"
#include "platform/CommandRouter.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/Help.h"
#include "platform/ModalRun.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramMessage.h"
#include "reports/ReportDoc.h"
#include "reports/ReportFrame.h"
#include "reports/ReportSwitch.h"
#include "reports/ReportView.h"
#include "resources/ResourceIds.h"
#include "views/ColumnCheckListBox.h"
#include "views/ColumnsDlg.h"
#include "views/HeaderColumnList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {
// A filter document made without the creation dialog: the window's test
// gives it its elements and criteria itself.
class StandInFilterDoc : public CTarvoDoc {
public:
    using CTarvoDoc::CTarvoDoc;
    // Goes straight to CDocument and passes over CTarvoDoc's own version, so no dialog waits for
    // an answer.
    bool OnNewDocument() override { return CDocument::OnNewDocument(); }
};
} // namespace

namespace {

// The title is the file name without its extension, which is also the caption that the report menu
// shows.
QString ShippedTemplate(const QString& title)
{
    return QStringLiteral(TARVO_SHIPPED_REPORTS_DIR "/") + title + QStringLiteral(".wri");
}

// An unreadable file and an empty one both give an empty array, so a check on the first bytes
// fails for either.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Puts a main window, a filter template and the report template on top of the search fixture.
// Tests open a filter with OpenFilter and its report with OpenReport, then send commands as the
// menus would. Popups and dialogs are answered by scripts that store what they saw in the members
// at the end of the class.
class ReportWindowTest : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it must be asked about
        // here before its members are used.
        if (HasFatalFailure())
            return;
        // Takes over the databases, elements, limits and user of the base fixture's context. All
        // copying must be done before the assignment at the end, which gives up the old context.
        auto context = std::make_unique<CBasicLinesContext>();
        context->m_pLinesDB = m_app->m_pLinesDB;
        context->m_pFiltersDB = m_app->m_pFiltersDB;
        context->m_aElements = m_app->m_aElements;
        context->m_limits = m_app->m_limits;
        context->m_strUser = m_app->m_strUser;
        m_app = std::move(context);

        ASSERT_TRUE(startDir.isValid());
        ASSERT_TRUE(QDir(startDir.path()).mkdir(QStringLiteral("Reports")));
        AddTemplate(QStringLiteral("Full report"));
        AddTemplate(QStringLiteral("Line list"));
        // File names are added straight after the start folder, hence the closing slash.
        app.m_strStartDir = startDir.path() + QLatin1Char('/');

        // The frame is loaded and made the main window before any template is registered, because
        // the windows of both templates open inside it.
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME));
        app.m_pMainWnd = &frame;
        frame.resize(1200, 900);
        frame.show();
        filterTemplate = CDocManager::Instance().AddDocTemplate(std::make_unique<CDocTemplate>(
            129,
            [this]() -> std::unique_ptr<CDocument> {
                auto doc = std::make_unique<StandInFilterDoc>(*m_app);
                // The outer loop runs over the symbols, so the document gets Cu, Fe, Ni in that
                // order whatever the order of the element table. Tests rely on it for the text
                // "Cu, Fe, Ni" and for the positions of the check marks.
                for (const char* symbol : {"Cu", "Fe", "Ni"})
                    for (const ElementInfo& e : m_app->m_aElements)
                        if (e.symbol == QLatin1String(symbol))
                            doc->AddElement(e.symbol, e.name, e.z);
                FilterCriteria c = FilterCriteria::WholeWaveLengths(m_app->m_limits);
                c.m_fDelta = 0.1f;
                doc->SetCriteria(c);
                // The views are owned by the fixture and not by the document. A test reaches those
                // of the filter opened last through filterViews.back().
                auto views = std::make_unique<FakeViews>();
                views->Attach(*doc);
                filterViews.push_back(std::move(views));
                return doc;
            },
            [this](CDocument* doc) -> CMDIChildWnd* {
                return new StandInFilterWindow(static_cast<CTarvoDoc*>(doc), app);
            }));
        app.m_pReportTemplate = CDocManager::Instance().AddDocTemplate(MakeReportTemplate(app));
    }

    void TearDown() override
    {
        // The scripts go first, since they hold pointers to this fixture and its locals. Documents
        // are closed before their templates are removed, and the posted deletions are then carried
        // out so that no window outlives the test. The views go after the documents they were
        // attached to.
        SetPopupMenuScript(nullptr);
        SetModalScript(nullptr);
        CDocManager::Instance().CloseAllDocuments();
        CDocManager::Instance().RemoveAllTemplates();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.m_pMainWnd = nullptr;
        app.m_pReportTemplate = nullptr;
        filterViews.clear();
        SearchFixture::TearDown();
    }

    // Copies a shipped template into the test's Reports folder. An empty second name keeps the
    // title as the file name.
    void AddTemplate(const QString& title, const QString& as = QString())
    {
        const QString target =
            startDir.filePath(QStringLiteral("Reports/") + (as.isEmpty() ? title : as) + QStringLiteral(".wri"));
        ASSERT_TRUE(QFile::copy(ShippedTemplate(title), target)) << target.toStdString();
    }

    // A filter window of Cu, Fe and Ni after an Apply over the whole range.
    StandInFilterWindow* OpenFilter(const QString& title = QStringLiteral("Filter1"))
    {
        CDocument* doc = filterTemplate->OpenDocumentFile(QString());
        EXPECT_NE(doc, nullptr);
        if (!doc)
            return nullptr;
        // Tests with several filters give each its own title, because the report's title and the
        // close question are made from it.
        doc->SetTitle(title);
        auto* filter = static_cast<CTarvoDoc*>(doc);
        EXPECT_TRUE(filter->ApplyFilter());
        // A search that succeeds shows no message. If one did appear, its text is printed here,
        // close to the cause.
        EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
        // The newly opened window is expected to be the current one. The result is null if it is
        // not a filter window.
        return dynamic_cast<StandInFilterWindow*>(frame.MdiArea()->currentSubWindow());
    }

    static CTarvoDoc* FilterDoc(StandInFilterWindow* window)
    {
        return static_cast<CTarvoDoc*>(window->GetActiveDocument());
    }

    CReportDoc* ReportOf(CTarvoDoc* filter) const { return ReportSwitch::ReportOf(app, *filter); }
    QWidget* ReportFrameOf(CTarvoDoc* filter) const { return ReportSwitch::ReportFrameOf(app, *filter); }

    // The next popup menu chooses the entry with this caption.
    void ChooseInPopup(const QString& caption)
    {
        // Notes the menu and its position, then picks the entry. Hidden entries are passed over
        // because the menu holds ten report commands and hides those without a template. Returning
        // null closes the popup with no choice, as when the caption is not there.
        SetPopupMenuScript([this, caption](QMenu& menu, const QPoint& pos) -> QAction* {
            popupMenu = &menu;
            popupPos = pos;
            for (QAction* a : menu.actions())
                if (a->isVisible() && a->text() == caption)
                    return a;
            return nullptr;
        });
    }

    // The filter window's report through the switch button's popup.
    CReportDoc* OpenReport(StandInFilterWindow* window, const QString& caption = QStringLiteral("Full report"))
    {
        // The command goes to the active window, so the filter must be in front; from the report
        // the same command would lead back to the filter.
        frame.MdiArea()->setActiveSubWindow(window);
        ChooseInPopup(caption);
        EXPECT_TRUE(ExecuteCommand(ID_SWITCH_FILTER_REPORT));
        // Taken out at once, so that a popup opened later in the test is not answered by this
        // choice.
        SetPopupMenuScript(nullptr);
        return ReportOf(FilterDoc(window));
    }

    static QString Text(CReportDoc* report) { return report->GetReportView()->toPlainText(); }

    QMdiSubWindow* ActiveWindow() const { return frame.MdiArea()->currentSubWindow(); }

    // Counts the builds of the report from now on.
    void CountBuilds(CReportDoc* report)
    {
        builds = 0;
        // A build asks the clock for the time, so each call is counted. Tests only ask whether the
        // count is zero or above, not how many times a build reads the clock. The fixed time keeps
        // the text the same from one build to the next.
        report->SetClock([this] {
            ++builds;
            return QDateTime(QDate(2024, 6, 13), QTime(14, 3, 27));
        });
    }

    // Answers the next file dialog with path (Rejected for an empty path).
    void ScriptFileDialog(const QString& path)
    {
        // Any dialog that is not a file dialog is rejected. The title, filters and proposed name
        // are stored before the answer is chosen, so dialogSelection holds the program's proposal
        // and not the test's path. They are stored for a cancelled dialog too.
        SetModalScript([this, path](QDialog& d) {
            auto* files = qobject_cast<QFileDialog*>(&d);
            if (!files)
                return static_cast<int>(QDialog::Rejected);
            dialogTitle = files->windowTitle();
            dialogFilters = files->nameFilters();
            dialogSuffix = files->defaultSuffix();
            dialogSelection = files->selectedFiles().value(0);
            dialogConfirmsOverwrite = !files->testOption(QFileDialog::DontConfirmOverwrite);
            if (path.isEmpty())
                return static_cast<int>(QDialog::Rejected);
            files->selectFile(path);
            return static_cast<int>(QDialog::Accepted);
        });
    }

    // Members are destroyed from the bottom up: the frame goes before the application object, and
    // that before the start folder and the settings.
    ScopedSettings settings;
    QTemporaryDir startDir;
    CTarvoApp app{QStringLiteral("/nonexistent")};
    CMainFrame frame;
    std::vector<std::unique_ptr<FakeViews>> filterViews;
    CDocTemplate* filterTemplate = nullptr;
    QMenu* popupMenu = nullptr;
    QPoint popupPos;
    int builds = 0;
    QString dialogTitle;
    QStringList dialogFilters;
    QString dialogSuffix;
    QString dialogSelection;
    bool dialogConfirmsOverwrite = false;
};

} // namespace

TEST_F(ReportWindowTest, SwitchButtonOffersTheTemplatesAndMakesTheReport)
{
    StandInFilterWindow* window = OpenFilter();
    ASSERT_NE(window, nullptr);
    CTarvoDoc* doc = FilterDoc(window);
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);

    // The popup was the Report submenu, at the middle of the switch button.
    EXPECT_EQ(popupMenu, frame.ReportMenu());
    QWidget* button = frame.ToolBar()->widgetForAction(frame.CommandAction(ID_SWITCH_FILTER_REPORT));
    ASSERT_NE(button, nullptr);
    // The position is compared in screen coordinates, since that is what the popup is given.
    EXPECT_EQ(popupPos, button->mapToGlobal(button->rect().center()));

    QWidget* reportFrame = report->GetReportFrame();
    EXPECT_EQ(ReportFrameOf(doc), reportFrame);
    EXPECT_EQ(ActiveWindow(), reportFrame);
    EXPECT_NE(qobject_cast<CReportFrame*>(reportFrame), nullptr);
    EXPECT_EQ(report->m_pFilterDoc, doc);
    // The report refers to its filter's document and window, which it needs for the criteria and
    // for switching back.
    EXPECT_EQ(report->m_pFilterFrame, window);
    // The report's title is the filter's title, two spaces and REPORT.
    EXPECT_EQ(report->GetTitle(), QStringLiteral("Filter1  REPORT"));
    EXPECT_EQ(reportFrame->windowTitle(), QStringLiteral("Filter1  REPORT"));
    EXPECT_EQ(report->m_nReports, 2);
    EXPECT_EQ(report->m_astrReports[0], QStringLiteral("Full report"));
    EXPECT_EQ(report->m_astrReports[1], QStringLiteral("Line list"));
    // The filter remembers the template as a full path, so a later report of the same filter can
    // use it without asking.
    EXPECT_EQ(doc->Report().m_strReportTemplate, startDir.filePath(QStringLiteral("Reports/Full report.wri")));
    EXPECT_EQ(report->m_strTemplatePath, doc->Report().m_strReportTemplate);
    EXPECT_FALSE(doc->Report().m_bReportOutdated);

    // The criteria as the form shows them and the lines of the search.
    const QString text = Text(report);
    EXPECT_TRUE(text.contains(QStringLiteral("Type:\tInclusive"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ticked elements:\tCu, Fe, Ni")));
    EXPECT_TRUE(text.contains(QStringLiteral("Wavelengths:\t%1 \u2013 %2 angstroms")
                                  .arg(window->Edit(1010)->text(), window->Edit(1011)->text())));
    EXPECT_TRUE(text.contains(QStringLiteral("Element\tWavelength\tIonisation\tArc\tSpark\tGas\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cu\t3247.54\tI\t500\t200\t-\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ni\t3414.76\tI\t1000\t300\t-\t")));
    // Zinc was never added to this filter, so none of its lines may reach the table.
    EXPECT_FALSE(text.contains(QStringLiteral("Zn")));
    // The document keeps the filled report as raw RTF beside the view's text. It is what gets
    // written when the report is saved.
    EXPECT_TRUE(report->m_strReportText.startsWith("{\\rtf1"));
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
}

TEST_F(ReportWindowTest, ElevenTemplatesGiveTenCommands)
{
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir(QStringLiteral("Reports")));
    // The numbers are padded to two digits, T01 to T11, so that order by name is also order by
    // number. There are ten commands, so T11 is the one left over.
    for (int i = 1; i <= 11; ++i)
        ASSERT_TRUE(QFile::copy(ShippedTemplate(QStringLiteral("Line list")),
                                other.filePath(QStringLiteral("Reports/T%1.wri").arg(i, 2, 10, QLatin1Char('0')))));
    app.m_strStartDir = other.path() + QStringLiteral("/");
    StandInFilterWindow* window = OpenFilter();
    CTarvoDoc* doc = FilterDoc(window);
    // Asking for the state of the switch comes first; by then the filter is expected to have built
    // its list of templates.
    EXPECT_TRUE(IsCommandEnabled(ID_SWITCH_FILTER_REPORT));
    EXPECT_TRUE(doc->Report().m_bReportMenuBuilt);
    ASSERT_EQ(doc->Report().m_nReports, 10);
    EXPECT_EQ(doc->Report().m_astrReports[9], QStringLiteral("T10"));

    QStringList shown;
    for (QAction* a : frame.ReportMenu()->actions())
        if (a->isVisible())
            shown << a->text();
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("T01"), QStringLiteral("T02"), QStringLiteral("T03"), QStringLiteral("T04"),
                           QStringLiteral("T05"), QStringLiteral("T06"), QStringLiteral("T07"), QStringLiteral("T08"),
                           QStringLiteral("T09"), QStringLiteral("T10")}));
    EXPECT_TRUE(frame.ReportMenu()->menuAction()->isEnabled());

    // The tenth command makes the report of the tenth template.
    ASSERT_TRUE(ExecuteCommand(ID_REPORT_10));
    CReportDoc* report = ReportOf(doc);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->m_strTemplatePath, other.filePath(QStringLiteral("Reports/T10.wri")));
}

TEST_F(ReportWindowTest, NoTemplateGreysTheSubmenuAndTheSwitch)
{
    QTemporaryDir empty;
    // This folder has no Reports folder in it at all, which must count as no templates and not as
    // an error.
    app.m_strStartDir = empty.path() + QStringLiteral("/");
    StandInFilterWindow* window = OpenFilter();
    CTarvoDoc* doc = FilterDoc(window);
    EXPECT_FALSE(IsCommandEnabled(ID_SWITCH_FILTER_REPORT));
    EXPECT_TRUE(doc->Report().m_bReportMenuBuilt);
    EXPECT_EQ(doc->Report().m_nReports, 0);
    EXPECT_FALSE(frame.ReportMenu()->menuAction()->isEnabled());
    for (QAction* a : frame.ReportMenu()->actions())
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    // A greyed command is refused and reports false, and no report window may come of the attempt.
    EXPECT_FALSE(ExecuteCommand(ID_SWITCH_FILTER_REPORT));
    EXPECT_EQ(ReportFrameOf(doc), nullptr);
}

TEST_F(ReportWindowTest, SwitchWithoutTheToolbarButtonDoesNothing)
{
    StandInFilterWindow* window = OpenFilter();
    // The popup is placed at this button. Without it the command has no place to show one.
    frame.ToolBar()->removeAction(frame.CommandAction(ID_SWITCH_FILTER_REPORT));
    bool popped = false;
    SetPopupMenuScript([&popped](QMenu&, const QPoint&) -> QAction* {
        popped = true;
        return nullptr;
    });
    // The command still counts as handled, unlike a greyed one. Nothing pops up and the filter
    // stays in front.
    EXPECT_TRUE(ExecuteCommand(ID_SWITCH_FILTER_REPORT));
    EXPECT_FALSE(popped);
    EXPECT_EQ(ReportFrameOf(FilterDoc(window)), nullptr);
    EXPECT_EQ(ActiveWindow(), window);
}

TEST_F(ReportWindowTest, SwitchingBothWays)
{
    StandInFilterWindow* window = OpenFilter();
    CTarvoDoc* doc = FilterDoc(window);
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    // Remembered so that the second switch can be shown to return to this same window.
    QWidget* reportFrame = report->GetReportFrame();
    // Counting starts after the first build, so zero below means that nothing was rebuilt since
    // the report opened.
    CountBuilds(report);

    // Back to the filter window: nothing is rebuilt.
    ASSERT_TRUE(ExecuteCommand(ID_SWITCH_FILTER_REPORT));
    EXPECT_EQ(ActiveWindow(), window);
    EXPECT_EQ(builds, 0);
    // Going back to the filter marks the report as out of date, because its criteria may now be
    // edited. The rebuild waits for the next switch.
    EXPECT_TRUE(doc->Report().m_bReportOutdated);

    // To the report again: rebuilt with what the form shows now, activated.
    window->Edit(1010)->setText(QStringLiteral("2500.00"));
    ASSERT_TRUE(ExecuteCommand(ID_SWITCH_FILTER_REPORT));
    EXPECT_EQ(ActiveWindow(), reportFrame);
    EXPECT_GT(builds, 0);
    EXPECT_TRUE(Text(report).contains(QStringLiteral("Wavelengths:\t2500.00 \u2013")));
    EXPECT_FALSE(doc->Report().m_bReportOutdated);
    // The second switch uses the existing report document again and adds no other.
    EXPECT_EQ(app.m_pReportTemplate->GetDocuments().size(), 1u);
    EXPECT_EQ(ReportOf(doc), report);
}

TEST_F(ReportWindowTest, ActivatedAfterItsFilterWindowItIsRebuilt)
{
    StandInFilterWindow* window = OpenFilter();
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    QWidget* reportFrame = report->GetReportFrame();
    CountBuilds(report);

    // The windows are activated directly here, without the switch command, as when the user clicks
    // on them.
    frame.MdiArea()->setActiveSubWindow(window);
    window->Edit(1011)->setText(QStringLiteral("3300.00"));
    frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(reportFrame));
    EXPECT_GT(builds, 0);
    EXPECT_TRUE(Text(report).contains(QStringLiteral("\u2013 3300.00 angstroms")));
    EXPECT_FALSE(FilterDoc(window)->Report().m_bReportOutdated);

    // Another window in between is no visit to the filter window.
    builds = 0;
    // Opening the second filter brings it to the front. The report is thus left and entered again
    // without a visit to its own filter, and must not be rebuilt.
    StandInFilterWindow* other = OpenFilter(QStringLiteral("Filter2"));
    frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(reportFrame));
    EXPECT_NE(other, window);
    EXPECT_EQ(builds, 0);
}

TEST_F(ReportWindowTest, ContextMenuChoosesAnotherTemplateAndTheFilterKeepsIt)
{
    StandInFilterWindow* window = OpenFilter();
    CTarvoDoc* doc = FilterDoc(window);
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    CReportView* view = report->GetReportView();

    ChooseInPopup(QStringLiteral("Line list"));
    const QPoint at(40, 40);
    // The event goes to the viewport, where mouse input of a text view arrives, and carries the
    // matching screen position. The popup must open at that point and not at the toolbar button.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &click);
    EXPECT_EQ(popupMenu, frame.ReportMenu());
    EXPECT_EQ(popupPos, view->viewport()->mapToGlobal(at));
    EXPECT_TRUE(view->m_bMenuBuilt);

    const QString lineList = startDir.filePath(QStringLiteral("Reports/Line list.wri"));
    EXPECT_EQ(report->m_strTemplatePath, lineList);
    EXPECT_EQ(doc->Report().m_strReportTemplate, lineList);
    // The Line list template begins with the elements and the type, so the start of the text tells
    // which template was used.
    EXPECT_TRUE(Text(report).startsWith(QStringLiteral("Cu, Fe, Ni (Inclusive), "))) << Text(report).toStdString();

    // The filter's next report uses it.
    frame.MdiArea()->setActiveSubWindow(window);
    // No popup script is needed: the report exists already, and the filter now holds the new
    // template's path.
    ASSERT_TRUE(ExecuteCommand(ID_SWITCH_FILTER_REPORT));
    EXPECT_TRUE(Text(report).startsWith(QStringLiteral("Cu, Fe, Ni (Inclusive), ")));
}

TEST_F(ReportWindowTest, ReportCannotBeTypedIntoButCanBeCopied)
{
    StandInFilterWindow* window = OpenFilter();
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    CReportView* view = report->GetReportView();
    const QString before = view->toPlainText();
    EXPECT_TRUE(view->isReadOnly());
    // A caret of no width keeps the read-only text from looking as if it could be edited.
    EXPECT_EQ(view->cursorWidth(), 0);

    // Gives the clipboard some text, so that a paste getting through would change the report and
    // be noticed.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("typed"));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    // Cutting needs a selection, so everything is selected first; a cut that worked would empty
    // the view.
    view->selectAll();
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(view->toPlainText(), before);

    // Cut and paste are greyed, and so are the filters' file commands.
    for (unsigned id : {ID_EDIT_CUT, ID_EDIT_PASTE, ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_RESULT_COPY_LINES})
        EXPECT_FALSE(IsCommandEnabled(id)) << id;

    view->moveCursor(QTextCursor::Start);
    EXPECT_FALSE(IsCommandEnabled(ID_EDIT_COPY));
    view->selectAll();
    ASSERT_TRUE(IsCommandEnabled(ID_EDIT_COPY));
    // Emptied first, so the text found afterwards can only come from the copy command.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(ExecuteCommand(ID_EDIT_COPY));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Cu\t3247.54\tI\t500\t200")))
        << QApplication::clipboard()->text().toStdString();
    // Emptied again to test the keyboard shortcut separately from the menu command.
    QApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Ticked elements:\tCu, Fe, Ni")));

    // A double click selects no word.
    QTextCursor inWord = view->document()->find(QStringLiteral("Inclusive"));
    ASSERT_FALSE(inWord.isNull());
    // Moves three characters into the word, so that the click lands inside it and not at its edge,
    // where a double click might select something else.
    inWord.setPosition(inWord.selectionStart() + 3);
    // Drops the selection left by the copy checks, which would otherwise be there when the last
    // line looks for one.
    view->moveCursor(QTextCursor::Start);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(inWord).center());
    EXPECT_FALSE(view->textCursor().hasSelection());
}

TEST_F(ReportWindowTest, HelpOfTheReportView)
{
    StandInFilterWindow* window = OpenFilter();
    ASSERT_NE(OpenReport(window), nullptr);
    std::vector<std::pair<unsigned, unsigned>> requests;
    // Records the requests in place of a help window. It refers to a local vector and is taken out
    // right after the command.
    SetHelpResponder([&requests](unsigned context, unsigned command) { requests.emplace_back(context, command); });
    EXPECT_TRUE(ExecuteCommand(ID_HELP));
    SetHelpResponder(nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, 0x20076u);
    EXPECT_EQ(requests[0].second, HELP_CONTEXT);
    EXPECT_TRUE(HelpTopicHtml(0x20076).contains(QStringLiteral("The report window")));
}

TEST_F(ReportWindowTest, ReportWindowsMenuTexts)
{
    StandInFilterWindow* window = OpenFilter();
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    // The main window has one action per command, and its texts change with the active window. The
    // same two pointers therefore serve for both halves of the test.
    QAction* saveAs = frame.CommandAction(ID_FILE_SAVE_AS);
    QAction* close = frame.CommandAction(ID_FILE_CLOSE);
    EXPECT_EQ(saveAs->text(), QStringLiteral("Save the Report &As..."));
    // Ctrl+A is Select All, as everywhere else.
    EXPECT_EQ(saveAs->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(saveAs->statusTip(), QStringLiteral("Save the report as a rich-text file under a new name"));
    EXPECT_EQ(saveAs->toolTip(), QStringLiteral("Save the Report As"));
    EXPECT_EQ(close->text(), QStringLiteral("&Close the Report"));
    auto* view = dynamic_cast<QTextEdit*>(ActiveWindow()->widget());
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    // Sizes are compared and not texts, because QTextCursor gives paragraph ends as U+2029 where
    // toPlainText gives line feeds. Each is one character, so a full selection has the same
    // length.
    EXPECT_EQ(view->textCursor().selectedText().size(), view->document()->toPlainText().size());
    // Without this, an empty report would pass the comparison of sizes.
    EXPECT_FALSE(view->textCursor().selectedText().isEmpty());

    frame.MdiArea()->setActiveSubWindow(window);
    EXPECT_EQ(saveAs->text(), QStringLiteral("Save &As..."));
    // Save As has a shortcut only while a report is in front.
    EXPECT_TRUE(saveAs->shortcut().isEmpty());
    EXPECT_EQ(saveAs->statusTip(), QStringLiteral("Save the active filter under a new name"));
    EXPECT_EQ(close->text(), QStringLiteral("&Close the Filter"));
}

TEST_F(ReportWindowTest, ClosingTheReportAndSwitchingAgainMakesANewWindow)
{
    StandInFilterWindow* window = OpenFilter();
    CTarvoDoc* doc = FilterDoc(window);
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    // A new report counts as unsaved, so closing it asks a question. No lets it close without a
    // file.
    m_boxes.Answer(IDNO);
    ASSERT_TRUE(ExecuteCommand(ID_FILE_CLOSE));
    // Closed windows are deleted later, from the event loop. Handling these events now lets the
    // next lines see the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ReportFrameOf(doc), nullptr);
    EXPECT_TRUE(app.m_pReportTemplate->GetDocuments().empty());
    EXPECT_EQ(ActiveWindow(), window);

    // With its report gone the filter offers the popup again, so another template can be chosen.
    report = OpenReport(window, QStringLiteral("Line list"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(app.m_pReportTemplate->GetDocuments().size(), 1u);
    EXPECT_EQ(ActiveWindow(), report->GetReportFrame());
    EXPECT_TRUE(Text(report).startsWith(QStringLiteral("Cu, Fe, Ni (Inclusive), ")));
}

TEST_F(ReportWindowTest, SaveWritesTheFilledRichText)
{
    StandInFilterWindow* window = OpenFilter();
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    // A report is modified from the moment it is built, since it exists nowhere as a file.
    EXPECT_TRUE(report->IsModified());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Filter1 report.wri"));
    ScriptFileDialog(path);
    ASSERT_TRUE(ExecuteCommand(ID_FILE_SAVE_AS));

    EXPECT_EQ(dialogTitle, QStringLiteral("Save report as"));
    EXPECT_EQ(dialogFilters, QStringList{QStringLiteral("Reports files (*.wri)")});
    EXPECT_EQ(dialogSuffix, QStringLiteral("wri"));
    // Only the end of the proposal is checked, as its folder depends on the machine.
    EXPECT_TRUE(dialogSelection.endsWith(QStringLiteral("/Report.wri"))) << dialogSelection.toStdString();
    EXPECT_TRUE(dialogConfirmsOverwrite);
    // The file holds the RTF text byte for byte, with no conversion on the way.
    EXPECT_EQ(FileBytes(path), report->m_strReportText);
    // A successful save clears the mark, so closing would no longer ask.
    EXPECT_FALSE(report->IsModified());
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
}

TEST_F(ReportWindowTest, CancellingTheSaveWritesNoFile)
{
    StandInFilterWindow* window = OpenFilter();
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    QTemporaryDir dir;
    // The empty path makes the script cancel the dialog after it has noted the title.
    ScriptFileDialog(QString());
    ExecuteCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(dialogTitle, QStringLiteral("Save report as"));
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
    // The report must still count as unsaved, or closing it later would lose it without a
    // question.
    EXPECT_TRUE(report->IsModified());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ReportWindowTest, FolderThatCannotBeWrittenIsReportedAndGetsNothing)
{
    StandInFilterWindow* window = OpenFilter();
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    QTemporaryDir dir;
    // A plain file where a folder is needed makes the save fail whatever rights the user has,
    // while a write-protected folder would not stop an administrator.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString targets[] = {dir.filePath(QStringLiteral("missing/Report.wri")),
                               dir.filePath(QStringLiteral("plain/Report.wri"))};
    for (const QString& path : targets) {
        // Each target is judged alone: one message for each failed save.
        m_boxes.Clear();
        ScriptFileDialog(path);
        ExecuteCommand(ID_FILE_SAVE_AS);
        ASSERT_EQ(m_boxes.Count(), 1u) << path.toStdString();
        // The dialog gives the path with links resolved.
        const QString name = QFileInfo(path).dir().dirName() + QStringLiteral("/Report.wri: ");
        EXPECT_TRUE(m_boxes.LastText().startsWith(QStringLiteral("The report could not be saved to ")))
            << m_boxes.LastText().toStdString();
        EXPECT_TRUE(m_boxes.LastText().contains(name)) << m_boxes.LastText().toStdString();
        EXPECT_EQ(m_boxes.Calls().back().type, unsigned(MB_ICONEXCLAMATION));
        EXPECT_FALSE(QFileInfo::exists(path));
        // A failed save must not mark the report as saved.
        EXPECT_TRUE(report->IsModified());
    }
    // The folder still holds just the file made above, so neither attempt left a partial file or
    // created the missing folder.
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("plain")});
}

// Debian's unrtf, an RTF reader of its own, reads the saved report: the
// criteria and the table's lines are there.
TEST_F(ReportWindowTest, SavedReportOpensInAnIndependentReader)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    StandInFilterWindow* window = OpenFilter();
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report.wri"));
    // Writes directly, without the save dialog, since only the content of the file matters here.
    ASSERT_TRUE(report->WriteReport(path));

    QProcess p;
    p.start(unrtf, {QStringLiteral("--text"), path});
    // Waits at most 30 seconds, so a reader that hangs fails the test and does not block the run.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The wavelength limits are taken from the form's edits, so the report is compared with what
    // the user sees and not with fixed numbers.
    for (const QString& s : {QStringLiteral("Inclusive"), QStringLiteral("Cu, Fe, Ni"), window->Edit(1010)->text(),
                             window->Edit(1011)->text(), QStringLiteral("angstroms"), QStringLiteral("Wavelength"),
                             QStringLiteral("3247.54"), QStringLiteral("3000.05"), QStringLiteral("3414.76")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

TEST_F(ReportWindowTest, CloseQuestionOfAnUnsavedReport)
{
    // An answer to the close question and its outcome: whether the window goes and whether a file
    // is written.
    struct Case {
        const char* name;
        int answer;
        bool saveInDialog; // Yes: the save dialog is answered (else cancelled)
        bool closes;
        bool written;
    };
    // Yes followed by a cancelled save dialog must behave like Cancel: the window stays and no
    // file appears.
    const Case cases[] = {
        {"Cancel", IDCANCEL, false, false, false},
        {"No", IDNO, false, true, false},
        {"YesThenCancelTheDialog", IDYES, false, false, false},
        {"YesAndSave", IDYES, true, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each round opens a filter of its own, Filter1 to Filter4, because the reports of the
        // first and third rounds stay open.
        const QString title = QStringLiteral("Filter%1").arg(++n);
        StandInFilterWindow* window = OpenFilter(title);
        CTarvoDoc* doc = FilterDoc(window);
        CReportDoc* report = OpenReport(window);
        ASSERT_NE(report, nullptr) << c.name;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Saved.wri"));
        // Set in every round, even where no save dialog is expected, so a script from the round
        // before cannot answer with an old path.
        ScriptFileDialog(c.saveInDialog ? path : QString());
        m_boxes.Clear();
        m_boxes.Answer(c.answer);
        report->GetReportFrame()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_EQ(m_boxes.Count(), 1u) << c.name;
        // For the first round this reads "Do you want to save the report [Filter1  REPORT]?", with
        // the two spaces of the report's title.
        EXPECT_EQ(m_boxes.LastText(),
                  QStringLiteral("Do you want to save the report [") + title + QStringLiteral("  REPORT]?"))
            << c.name;
        EXPECT_EQ(m_boxes.Calls().back().type, unsigned(MB_YESNOCANCEL | MB_ICONEXCLAMATION)) << c.name;
        EXPECT_EQ(ReportFrameOf(doc) == nullptr, c.closes) << c.name;
        EXPECT_EQ(QFileInfo::exists(path), c.written) << c.name;
        m_boxes.Clear();
    }
    // A saved report closes without a question.
    StandInFilterWindow* window = OpenFilter(QStringLiteral("Saved"));
    CReportDoc* report = OpenReport(window);
    QTemporaryDir dir;
    // Writing the file clears the modified mark, which is what keeps the question away.
    ASSERT_TRUE(report->WriteReport(dir.filePath(QStringLiteral("Saved.wri"))));
    m_boxes.Clear();
    report->GetReportFrame()->close();
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(ReportFrameOf(FilterDoc(window)), nullptr);
}

TEST_F(ReportWindowTest, ClosingTheFilterWindowClosesItsReportFirst)
{
    StandInFilterWindow* window = OpenFilter();
    // Becomes null when the window is deleted, so the last check can show that it is really gone
    // and not just hidden.
    QPointer<StandInFilterWindow> filter(window);
    CTarvoDoc* doc = FilterDoc(window);
    // The filter itself must have nothing to ask, so that any question below comes from the
    // report.
    doc->SetModifiedFlag(false);
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    frame.MdiArea()->setActiveSubWindow(window);

    // The report stays open: so does the filter window.
    m_boxes.Answer(IDCANCEL);
    // Cancelling the report's question refuses the close of the filter as well, since a report
    // cannot stay open without its filter.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_TRUE(m_boxes.LastText().startsWith(QStringLiteral("Do you want to save the report")));
    EXPECT_NE(ReportFrameOf(doc), nullptr);
    // The report is brought to the front, so the user sees what the question was about.
    EXPECT_EQ(ActiveWindow(), ReportFrameOf(doc));
    EXPECT_EQ(filterTemplate->GetDocuments().size(), 1u);

    m_boxes.Answer(IDNO);
    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Two in all: the cancelled question from before and the one just answered with No.
    EXPECT_EQ(m_boxes.Count(), 2u);
    EXPECT_TRUE(filterTemplate->GetDocuments().empty());
    EXPECT_TRUE(app.m_pReportTemplate->GetDocuments().empty());
    EXPECT_TRUE(filter.isNull());
}

TEST_F(ReportWindowTest, ClosingEverythingAsksNothingMore)
{
    StandInFilterWindow* window = OpenFilter();
    ASSERT_NE(OpenReport(window), nullptr);
    // The report is unsaved, yet no question may appear: closing all documents at once goes ahead
    // without asking.
    CDocManager::Instance().CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_TRUE(filterTemplate->GetDocuments().empty());
    EXPECT_TRUE(app.m_pReportTemplate->GetDocuments().empty());
    EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
}

TEST_F(ReportWindowTest, AChangedOrReorderedResultMarksOnlyItsOwnFiltersReportOutOfDate)
{
    // Two filters are open and only the first gets a report, so a mark that reached the wrong
    // filter would be seen.
    StandInFilterWindow* withWindow = OpenFilter(QStringLiteral("Iron"));
    StandInFilterWindow* withoutWindow = OpenFilter(QStringLiteral("Copper"));
    CTarvoDoc* withReport = FilterDoc(withWindow);
    CTarvoDoc* without = FilterDoc(withoutWindow);
    ASSERT_NE(OpenReport(withWindow), nullptr);
    // Activation marks the report too; the result changes are looked at alone.
    withReport->Report().m_bReportOutdated = false;
    without->Report().m_bReportOutdated = false;
    // Both kinds of change, false here and true below, must mark the report. The flag is cleared
    // in between so that each is tested by itself.
    withReport->NotifyResultChanged(false);
    EXPECT_TRUE(withReport->Report().m_bReportOutdated);
    withReport->Report().m_bReportOutdated = false;
    withReport->NotifyResultChanged(true);
    EXPECT_TRUE(withReport->Report().m_bReportOutdated);
    without->NotifyResultChanged(true);
    EXPECT_FALSE(without->Report().m_bReportOutdated) << "a filter without a report has nothing to rebuild";
}

TEST_F(ReportWindowTest, NewSearchRebuildsTheReportAtOnceAReorderOnlyMarksIt)
{
    StandInFilterWindow* window = OpenFilter();
    CTarvoDoc* doc = FilterDoc(window);
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(Text(report).contains(QStringLiteral("Fe\t2599.40")));
    // The filter is in front during the search, so the rebuild below cannot come from switching to
    // the report.
    frame.MdiArea()->setActiveSubWindow(window);
    CountBuilds(report);

    // Fe unticked in the element list, then Apply.
    filterViews.back()->list.m_checks = {true, false, true};
    // The signal's argument is true when the result comes from a new search, as checked below.
    QSignalSpy changes(doc, &CTarvoDoc::resultChanged);
    ASSERT_TRUE(doc->ApplyFilter());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_GT(builds, 0);
    // The rebuild has already dealt with the new table, so nothing is left marked as stale.
    EXPECT_FALSE(report->m_bTableStale);
    EXPECT_FALSE(Text(report).contains(QStringLiteral("Fe\t2599.40")));
    EXPECT_TRUE(Text(report).contains(QStringLiteral("Ticked elements:\tCu, Ni")));
    EXPECT_TRUE(Text(report).contains(QStringLiteral("Cu\t3247.54")));

    builds = 0;
    const QString before = Text(report);
    // From here on the same lines are only put in another order.
    CResultModel& model = doc->ResultModel();
    model.ToggleSortMark(1);
    model.ToggleSortMark(1);
    // Must report that it sorted something, or the checks below would prove nothing.
    ASSERT_TRUE(model.ApplySort());
    EXPECT_TRUE(report->m_bTableStale);
    // Building again for each change of order is put off: the text stays as it was and the stale
    // mark remains for the next rebuild.
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(Text(report), before);
}

TEST_F(ReportWindowTest, ReportFollowsTheWindowsColumnsLocalWindowsAndTitle)
{
    StandInFilterWindow* window = OpenFilter();
    CTarvoDoc* doc = FilterDoc(window);
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(Text(report).contains(QStringLiteral("Local windows")));

    // Hidden in the table, gone from the report.
    window->Table()->horizontalHeader()->setSectionHidden(5, true);
    // The report takes this text from the window as it stands, without a new search.
    window->m_strLocalWindows = QStringLiteral("Cu=([3247.50;3247.60])");
    frame.MdiArea()->setActiveSubWindow(window);
    // From the filter this leads to the existing report and rebuilds it, which brings in the
    // hidden column and the local windows.
    ASSERT_TRUE(ExecuteCommand(ID_SWITCH_FILTER_REPORT));
    const QString text = Text(report);
    // Section 5, counted from 0, is Gas. Its heading must go while the five others stay in order,
    // each followed by a tab.
    EXPECT_TRUE(text.contains(QStringLiteral("Element\tWavelength\tIonisation\tArc\tSpark\t\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Gas")));
    EXPECT_TRUE(text.contains(QStringLiteral("Local windows:\tCu=([3247.50;3247.60])")));

    // A renamed group renames the filter and its report.
    doc->SetTitle(QStringLiteral("Filter1 [Metals]"));
    // The title follows at once, with no switch and no rebuild, and the window's caption with it.
    EXPECT_EQ(report->GetTitle(), QStringLiteral("Filter1 [Metals]  REPORT"));
    EXPECT_EQ(report->GetReportFrame()->windowTitle(), QStringLiteral("Filter1 [Metals]  REPORT"));
}

TEST_F(ReportWindowTest, TemplateThatCannotBeReadIsReportedAndTheReportKeepsItsText)
{
    StandInFilterWindow* window = OpenFilter();
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    const QString before = Text(report);
    // The report has been built from this file already. The next build has to read it again and
    // finds it gone.
    ASSERT_TRUE(QFile::remove(startDir.filePath(QStringLiteral("Reports/Full report.wri"))));
    frame.MdiArea()->setActiveSubWindow(window);
    m_boxes.Clear();
    // The switch itself still succeeds; the failed rebuild is reported in a message and does not
    // keep the report from coming to the front.
    ASSERT_TRUE(ExecuteCommand(ID_SWITCH_FILTER_REPORT));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_TRUE(m_boxes.LastText().startsWith(QStringLiteral("The report template ")))
        << m_boxes.LastText().toStdString();
    // The old text stays, so the user is not left with an empty or half-filled report.
    EXPECT_EQ(Text(report), before);
    EXPECT_EQ(ActiveWindow(), report->GetReportFrame());
}

TEST_F(ReportWindowTest, PreviewPrintAndPdfPrintTheReport)
{
    StandInFilterWindow* window = OpenFilter();
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    CReportView* view = report->GetReportView();
    CountBuilds(report);

    bool previewed = false;
    // Only notes whether the dialog was a print preview and then closes it, so nothing is printed.
    SetModalScript([&previewed](QDialog& d) {
        previewed = qobject_cast<QPrintPreviewDialog*>(&d) != nullptr;
        return static_cast<int>(QDialog::Rejected);
    });
    // Set by hand to look as if the view had lost the focus to another window. The preview must
    // clear it, so that coming back from the dialog does not rebuild the report.
    view->m_bWasDeactivated = true;
    ASSERT_TRUE(ExecuteCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(previewed);
    EXPECT_FALSE(view->m_bWasDeactivated);
    EXPECT_EQ(builds, 0);
    // Read from the application's shared printer object, in points, after the preview has set up
    // the page.
    const QMarginsF margins = app.Printer().pageLayout().margins(QPageLayout::Point);
    EXPECT_DOUBLE_EQ(margins.left(), 52.5);
    EXPECT_DOUBLE_EQ(margins.bottom(), 100.0);

    // Printing into a file through the print dialog.
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    // Sends the output to a file, so no real printer is needed. The name is cleared after the
    // check, because the printer object is shared with whatever is printed later.
    app.Printer().setOutputFileName(printed);
    SetModalScript([](QDialog& d) {
        return static_cast<int>(qobject_cast<QPrintDialog*>(&d) ? QDialog::Accepted : QDialog::Rejected);
    });
    ASSERT_TRUE(ExecuteCommand(ID_FILE_PRINT));
    // Every PDF file begins with these characters, so this shows that a document was written and
    // not an empty file.
    EXPECT_TRUE(FileBytes(printed).startsWith("%PDF"));
    app.Printer().setOutputFileName(QString());

    const QString pdf = dir.filePath(QStringLiteral("exported.pdf"));
    ScriptFileDialog(pdf);
    ASSERT_TRUE(ExecuteCommand(ID_REPORT_EXPORT_PDF));
    EXPECT_EQ(dialogTitle, QStringLiteral("Export as PDF"));
    EXPECT_EQ(dialogSuffix, QStringLiteral("pdf"));
    // The proposal comes from the report's title, with its two spaces reduced to one.
    EXPECT_TRUE(dialogSelection.endsWith(QStringLiteral("/Filter1 REPORT.pdf"))) << dialogSelection.toStdString();
    EXPECT_TRUE(FileBytes(pdf).startsWith("%PDF"));

    m_boxes.Clear();
    // Called directly with a folder that does not exist: the export must fail with one message and
    // must not create the folder.
    EXPECT_FALSE(view->ExportPdf(dir.filePath(QStringLiteral("missing/exported.pdf"))));
    EXPECT_EQ(m_boxes.Count(), 1u);
    EXPECT_TRUE(m_boxes.LastText().startsWith(QStringLiteral("The report could not be exported to ")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

TEST_F(ReportWindowTest, ColumnsDialogRebuildsTheReportWithTheColumnsShown)
{
    StandInFilterWindow* window = OpenFilter();
    CTarvoDoc* doc = FilterDoc(window);
    CReportDoc* report = OpenReport(window);
    ASSERT_NE(report, nullptr);
    frame.MdiArea()->setActiveSubWindow(window);
    // Lets the dialog work on the headings of the filter's table.
    CHeaderColumnList columns(*window->Table());
    SetModalScript([](QDialog& d) {
        auto* dlg = qobject_cast<CColumnsDlg*>(&d);
        if (!dlg)
            return static_cast<int>(QDialog::Rejected);
        // Row 3, counted from 0, is Arc, as Element, Wavelength and Ionisation come before it. The
        // space key takes its tick away, as a user would.
        dlg->CheckList()->setCurrentRow(3);
        QTest::keyClick(dlg->CheckList(), Qt::Key_Space);
        return static_cast<int>(QDialog::Accepted);
    });
    // Runs the dialog with the script above. Accepting it hides section 3 of the table, and the
    // report is rebuilt at once, without a switch to its window.
    ShowColumnsDialog(columns, *doc, window);
    EXPECT_TRUE(window->Table()->horizontalHeader()->isSectionHidden(3));
    EXPECT_TRUE(Text(report).contains(QStringLiteral("Element\tWavelength\tIonisation\tSpark\tGas\t\n")))
        << Text(report).toStdString();
}
