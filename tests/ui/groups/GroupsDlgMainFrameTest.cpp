/*
 * Runs the Groups dialog through the main frame's command and checks what is stored and how open
 * filter windows react. RunCommand installs a modal script, sends the command to the frame and
 * hands the running dialog to the test's lambda. OpenFilter adds a document window whose view
 * counts updates that name the frame as their hint. The frame's reaction to a save is a posted
 * event, so a test must deliver posted events before it looks at filter titles.
 */
#include "GroupsDlgFixture.h"

#include "app/MainFrame.h"
#include "filter/TarvoDoc.h"
#include "groups/GroupTreeCtrl.h"
#include "groups/GroupsDlg.h"
#include "groups/PeriodicTableCtrl.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/MdiChildWnd.h"
#include "platform/ModalRun.h"
#include "platform/WndView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// A filter document made without the creation dialog: the test sets its
// group and title.
class PlainFilterDoc : public CTarvoDoc {
public:
    using CTarvoDoc::CTarvoDoc;
    // Reports success without calling the base class, so the document opens with nothing asked.
    bool OnNewDocument() override { return true; }
};

// Counts the updates the main frame sends its document.
class CountingView : public QWidget, public CWndView {
public:
    explicit CountingView(int* counter) : CWndView(this), m_pUpdates(counter) {}
    void OnInitialUpdate() override {}
    // Only updates whose hint is a CMainFrame are counted. qobject_cast yields null for another
    // type or a null hint, so those updates leave the counter alone.
    void OnUpdate(CView*, qintptr, QObject* hint) override
    {
        if (qobject_cast<CMainFrame*>(hint))
            ++*m_pUpdates;
    }

private:
    int* m_pUpdates;
};

class GroupsDlgFromMainFrame : public GroupsDlgFixture {
protected:
    void SetUp() override
    {
        GroupsDlgFixture::SetUp();
        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_frame->LoadFrame());
        m_app->m_pMainWnd = m_frame.get();
        m_app->m_bInSystem = true;
    }
    void TearDown() override
    {
        // The order matters: documents close before their templates go, and objects waiting for
        // deleteLater are destroyed while the frame still exists. The application's raw pointer to
        // the frame is cleared before the frame is freed.
        SetModalScript(nullptr);
        CDocManager::Instance().CloseAllDocuments();
        CDocManager::Instance().RemoveAllTemplates();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_app)
            m_app->m_pMainWnd = nullptr;
        m_frame.reset();
        GroupsDlgFixture::TearDown();
    }
    // Runs command 32771 with the script driving the Groups dialog.
    void RunCommand(const std::function<void(CGroupsDlg&)>& script)
    {
        // Without this flag a command that opened no dialog would pass unnoticed, since the checks
        // sit inside the script.
        bool ran = false;
        SetModalScript([&](QDialog& d) {
            auto* dlg = qobject_cast<CGroupsDlg*>(&d);
            EXPECT_NE(dlg, nullptr);
            // A wrong dialog type is answered with IDCANCEL, so the modal run ends with a failed
            // check and no null dereference.
            if (!dlg)
                return int(IDCANCEL);
            ran = true;
            EXPECT_EQ(dlg->parentWidget(), m_frame.get());
            script(*dlg);
            // A script that closed the dialog passes on the dialog's own result; one that left it
            // open ends the run with IDCANCEL.
            return dlg->isVisible() ? int(IDCANCEL) : dlg->result();
        });
        EXPECT_TRUE(m_frame->OnCmdMsg(32771, CmdCode::Command, nullptr));
        // The script refers to locals of this function, so it must be removed before they go out
        // of scope.
        SetModalScript(nullptr);
        EXPECT_TRUE(ran);
    }
    static void Click(QWidget* widget, QPoint point)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), QPointF(widget->mapToGlobal(point)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
    }

    // A filter window of the group in the main frame; its view counts the
    // frame's updates in m_nUpdates.
    CTarvoDoc* OpenFilter(const QString& name, int groupId, const QString& groupName)
    {
        // The first factory makes the document, the second its window and counting view. Both
        // capture the fixture, so the template has to be removed before the fixture is gone, which
        // TearDown does.
        CDocTemplate* tmpl = CDocManager::Instance().AddDocTemplate(std::make_unique<CDocTemplate>(
            129, [this]() -> std::unique_ptr<CDocument> { return std::make_unique<PlainFilterDoc>(*m_app); },
            [this](CDocument* doc) {
                auto* w = new CMDIChildWnd(doc);
                auto* view = new CountingView(&m_nUpdates);
                view->SetDocument(doc);
                w->setWidget(view);
                return w;
            }));
        auto* doc = static_cast<CTarvoDoc*>(tmpl->OpenDocumentFile(QString()));
        doc->SetGroupID(groupId);
        QString filterName = name;
        doc->SetFilterTitle(filterName, groupName);
        return doc;
    }

    std::unique_ptr<CMainFrame> m_frame;
    int m_nUpdates = 0;
};

TEST_F(GroupsDlgFromMainFrame, TheCommandRunsTheDialogOverTheMainWindow)
{
    AddGroup(QStringLiteral("Metals"), 0, State({25}, {28}));
    MessageBoxRecorder boxes;
    int result = 0;
    RunCommand([&](CGroupsDlg& dlg) {
        dlg.OnCancel();
        result = dlg.result();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxes.Count(), 0u);
}

// The filter windows follow saved changes once the dialog's code that saved
// them has returned, and once for each save.
TEST_F(GroupsDlgFromMainFrame, AFilterWindowFollowsItsRenamedGroupAfterTheDialog)
{
    const int metals = AddGroup(QStringLiteral("Metals"), 0, State({25}, {28}));
    CTarvoDoc* filter = OpenFilter(QStringLiteral("Iron lines"), metals, QStringLiteral("Metals"));
    ASSERT_EQ(filter->GetTitle(), QStringLiteral("Iron lines [Metals - Inclusive]"));
    MessageBoxRecorder boxes;
    RunCommand([&](CGroupsDlg& dlg) {
        dlg.OnRename();
        auto* editor = qobject_cast<QLineEdit*>(dlg.Tree()->LabelEditor());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("Ores"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
        dlg.Button(IDOK)->click();
        EXPECT_EQ(filter->GetTitle(), QStringLiteral("Iron lines [Metals - Inclusive]")) << "not while it runs";
    });
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText().toStdString();
    EXPECT_EQ(StoredName(metals), QStringLiteral("Ores"));
    // The save has only posted its notice to the frame, so the count is still 0. Delivering the
    // frame's posted events brings it to 1, one update for one save.
    EXPECT_EQ(m_nUpdates, 0);
    QCoreApplication::sendPostedEvents(m_frame.get());
    EXPECT_EQ(filter->GetTitle(), QStringLiteral("Iron lines [Ores - Inclusive]"));
    EXPECT_EQ(m_nUpdates, 1);
    // The document is left unmodified before TearDown closes it.
    filter->SetModifiedFlag(false);
}

TEST_F(GroupsDlgFromMainFrame, ASubgroupOfTheRootBuiltAndRenamedIsThereNextTime)
{
    MessageBoxRecorder boxes;
    RunCommand([&](CGroupsDlg& dlg) {
        dlg.OnNewGroup();
        auto* editor = qobject_cast<QLineEdit*>(dlg.Tree()->LabelEditor());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("Platinum metals"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
        CPeriodicTableCtrl* table = dlg.Table();
        // Each label picks the three elements with lines in its column: 8 gives iron, ruthenium
        // and osmium, 9 cobalt, rhodium and iridium, 10 nickel, palladium and platinum. Those are
        // the nine names the second dialog lists alphabetically.
        Click(table, table->Layout().GroupLabelRect(8).center());
        Click(table, table->Layout().GroupLabelRect(9).center());
        Click(table, table->Layout().GroupLabelRect(10).center());
        dlg.Button(CGroupsDlg::IDC_APPLY)->click();
        dlg.Button(IDOK)->click();
    });
    EXPECT_EQ(boxes.Count(), 0u);
    QCoreApplication::processEvents();
    // No group was stored before, so the root was selected and the new group became its child,
    // hence Parent_id 0.
    EXPECT_EQ(GroupRows(QStringLiteral("Name='Platinum metals' AND Parent_id=0 AND User='Anna'")), 1);

    RunCommand([&](CGroupsDlg& dlg) {
        GroupNode* group = dlg.Tree()->GetSelectedItem();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->text, QStringLiteral("Platinum metals"));
        EXPECT_EQ(dlg.ElementsText(),
                  QStringLiteral("Cobalt, Iridium, Iron, Nickel, Osmium, Palladium, Platinum, Rhodium, Ruthenium"));
        dlg.OnCancel();
    });
}

} // namespace
