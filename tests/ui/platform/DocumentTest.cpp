// Documents, their windows and templates: the save question, closing, the
// failure of a new document.
#include "platform/Document.h"
#include "MessageBoxRecorder.h"
#include "platform/DocManager.h"
#include "platform/DocTemplate.h"
#include "platform/MdiChildWnd.h"
#include "platform/ResourceString.h"
#include "platform/WndView.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// The two result flags let a test decide how creating and saving end. OnNewDocument records the
// title it finds before replacing it. OnSaveDocument writes nothing and leaves the modified flag
// alone, so a flag cleared after a save was cleared outside this class.
class TestDoc : public CDocument {
public:
    bool newResult = true;
    bool saveResult = true;
    int saves = 0;
    QString titleAtNew;
    bool OnNewDocument() override
    {
        titleAtNew = GetTitle();
        SetTitle(QStringLiteral("Filter A"));
        return newResult;
    }
    bool OnSaveDocument(const QString&) override
    {
        ++saves;
        return saveResult;
    }
};

class TestView : public QWidget, public CWndView {
public:
    int updates = 0;
    int initial = 0;
    explicit TestView(QWidget* parent = nullptr) : QWidget(parent), CWndView(this) {}
    void OnInitialUpdate() override { ++initial; }
    void OnUpdate(CView*, qintptr, QObject*) override { ++updates; }
};

// The frame becomes the view's owner through setWidget. No active view is set here, so the one
// that NewDocumentGetsAWindowAndInitialUpdate expects is chosen outside this function.
CMDIChildWnd* MakeFrame(CDocument* doc)
{
    auto* frame = new CMDIChildWnd(doc);
    auto* view = new TestView;
    view->SetDocument(doc);
    frame->setWidget(view);
    return frame;
}

// An object released with deleteLater lives until its event is delivered. No event loop runs in
// these tests, so they deliver the events themselves, here for all receivers.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class DocumentSave : public ::testing::TestWithParam<std::tuple<int, bool, bool, int>> {};

// Answer, save succeeds, SaveModified's result, saves made.
TEST_P(DocumentSave, AnswersOfTheQuestion)
{
    const auto [answer, saveOk, expected, saves] = GetParam();
    MessageBoxRecorder boxes;
    boxes.Answer(answer);
    TestDoc doc;
    doc.SetTitle(QStringLiteral("Copper"));
    doc.saveResult = saveOk;
    doc.SetModifiedFlag(true);
    EXPECT_EQ(doc.SaveModified(), expected);
    EXPECT_EQ(doc.saves, saves);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Save changes to Copper?"));
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<unsigned>(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
    // Only a successful save clears the flag. After IDNO, SaveModified returns true and yet the
    // document stays modified.
    EXPECT_EQ(doc.IsModified(), !(answer == IDYES && saveOk));
}

// With IDYES and a failing save, the save is tried once and SaveModified returns false, the same
// result as IDCANCEL, so a caller cannot go on and lose the changes unnoticed.
INSTANTIATE_TEST_SUITE_P(Answers, DocumentSave,
                         ::testing::Values(std::make_tuple(IDYES, true, true, 1),
                                           std::make_tuple(IDYES, false, false, 1),
                                           std::make_tuple(IDNO, true, true, 0),
                                           std::make_tuple(IDCANCEL, true, false, 0)));

TEST(Document, UnmodifiedIsNotAsked)
{
    MessageBoxRecorder boxes;
    TestDoc doc;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST(Document, UpdateAllViewsSkipsTheSender)
{
    TestDoc doc;
    TestView a, b;
    a.SetDocument(&doc);
    b.SetDocument(&doc);
    a.SetDocument(&doc); // attaching twice keeps one entry
    ASSERT_EQ(doc.GetViews().size(), 2u);
    doc.UpdateAllViews(&a);
    EXPECT_EQ(a.updates, 0);
    EXPECT_EQ(b.updates, 1);
    // Attaching a again does not move it to the end, so b is still at index 1; an index past the
    // last view gives null.
    EXPECT_EQ(doc.GetView(1), &b);
    EXPECT_EQ(doc.GetView(2), nullptr);
}

class DocTemplateFixture : public ::testing::Test {
protected:
    void SetUp() override { CDocTemplate::SetMdiArea(&area); }
    // The area is a fixture member, so the static pointer to it is cleared before it dies, and
    // pending deletions run while the members still exist.
    void TearDown() override
    {
        CDocTemplate::SetMdiArea(nullptr);
        FlushDeletes();
    }
    QMdiArea area;
    // Not owning, since the unique_ptr goes to the template. The tests read it only after a
    // successful open.
    TestDoc* lastDoc = nullptr;
    bool newOk = true;
    // The factory reads newOk at each call, so a test can switch the outcome between two opens.
    // Declared last, tmpl is destroyed before the members its factory refers to.
    CDocTemplate tmpl{129,
                      [this]() -> std::unique_ptr<CDocument> {
                          auto doc = std::make_unique<TestDoc>();
                          lastDoc = doc.get();
                          lastDoc->newResult = newOk;
                          return doc;
                      },
                      MakeFrame};
};

TEST_F(DocTemplateFixture, NewDocumentGetsAWindowAndInitialUpdate)
{
    CDocument* doc = tmpl.OpenDocumentFile(QString());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(tmpl.GetDocuments().size(), 1u);
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList()[0]->windowTitle(), QStringLiteral("Filter A"));
    auto* view = dynamic_cast<TestView*>(doc->GetView(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->initial, 1);
    auto* frame = dynamic_cast<CMDIChildWnd*>(area.subWindowList()[0]);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
}

TEST_F(DocTemplateFixture, FailedNewDocumentLeavesNothing)
{
    newOk = false;
    EXPECT_EQ(tmpl.OpenDocumentFile(QString()), nullptr);
    EXPECT_TRUE(tmpl.GetDocuments().empty());
    // A window released through deleteLater is gone only after this, so it has to precede the
    // window check.
    FlushDeletes();
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(DocTemplateFixture, NewDocumentsStartTitledWithTheTypeNameAndTheirNumber)
{
    EXPECT_NE(tmpl.OpenDocumentFile(QString()), nullptr);
    // No type name is set yet, so the title is empty, but this document still takes number 1; that
    // is why the next one is "Tarvolin2".
    EXPECT_EQ(lastDoc->titleAtNew, QString());
    tmpl.SetDocName(QStringLiteral("Tarvolin"));
    EXPECT_NE(tmpl.OpenDocumentFile(QString()), nullptr);
    EXPECT_EQ(lastDoc->titleAtNew, QStringLiteral("Tarvolin2"));
    // A document that fails to initialise takes no number.
    newOk = false;
    EXPECT_EQ(tmpl.OpenDocumentFile(QString()), nullptr);
    newOk = true;
    EXPECT_NE(tmpl.OpenDocumentFile(QString()), nullptr);
    EXPECT_EQ(lastDoc->titleAtNew, QStringLiteral("Tarvolin3"));
    // An opened document is not numbered.
    EXPECT_NE(tmpl.OpenDocumentFile(QStringLiteral("File_name.tvf")), nullptr);
    // Had OnNewDocument run for this path, the title would be "Filter A".
    EXPECT_EQ(lastDoc->GetTitle(), QString());
    tmpl.CloseAllDocuments();
}

TEST_F(DocTemplateFixture, ClosingTheLastWindowAsksAndCancelKeepsIt)
{
    MessageBoxRecorder boxes;
    CDocument* doc = tmpl.OpenDocumentFile(QString());
    // QPointer turns null when the document is destroyed, so the test can ask whether it survived
    // without touching freed memory.
    QPointer<CDocument> guard(doc);
    doc->SetModifiedFlag(true);
    QMdiSubWindow* window = area.subWindowList()[0];
    boxes.Answer(IDCANCEL);
    window->close();
    // Needed after the cancel too: a deletion scheduled by mistake would otherwise stay hidden
    // from the checks below.
    FlushDeletes();
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_TRUE(guard);

    boxes.Answer(IDNO);
    window->close();
    FlushDeletes();
    EXPECT_EQ(boxes.Count(), 2u);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_FALSE(guard);
    EXPECT_TRUE(tmpl.GetDocuments().empty());
}

TEST_F(DocTemplateFixture, CloseDocumentClosesWindowsWithoutQuestion)
{
    MessageBoxRecorder boxes;
    CDocument* doc = tmpl.OpenDocumentFile(QString());
    doc->SetModifiedFlag(true);
    QPointer<CDocument> guard(doc);
    // No answer is prepared, because closing this way drops the changes; asking is the job of
    // SaveAllModified.
    tmpl.CloseAllDocuments();
    FlushDeletes();
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_FALSE(guard);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(DocTemplateFixture, SaveAllModifiedStopsAtCancel)
{
    MessageBoxRecorder boxes;
    CDocument* a = tmpl.OpenDocumentFile(QString());
    CDocument* b = tmpl.OpenDocumentFile(QString());
    a->SetModifiedFlag(true);
    b->SetModifiedFlag(true);
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(tmpl.SaveAllModified());
    EXPECT_EQ(boxes.Count(), 1u);
    // The cancel left both documents modified, so the second pass asks about each: 1 box before
    // plus 2 now gives 3.
    boxes.Answer(IDNO);
    boxes.Answer(IDNO);
    EXPECT_TRUE(tmpl.SaveAllModified());
    EXPECT_EQ(boxes.Count(), 3u);
}
