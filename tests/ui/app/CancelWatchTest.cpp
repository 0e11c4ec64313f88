// The program's watch over a long operation: no input reaches the windows
// while it lives, Esc asks to cancel, and the windows are repainted from its
// questions. A search under it, cancelled in the running program.
#include "app/CancelWatch.h"
#include "ProgramWindowFixture.h"
#include "app/ChildFrame.h"
#include "platform/CommandRouter.h"
#include "platform/ResourceString.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A window that counts what reaches it.
class Counted : public QWidget {
public:
    Counted()
    {
        auto* layout = new QVBoxLayout(this);
        m_pButton = new QPushButton(QStringLiteral("Go"), this);
        m_pEdit = new QLineEdit(this);
        layout->addWidget(m_pButton);
        layout->addWidget(m_pEdit);
        m_pAction = new QAction(this);
        m_pAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        addAction(m_pAction);
        QObject::connect(m_pButton, &QPushButton::clicked, [this] { ++m_nClicks; });
        QObject::connect(m_pAction, &QAction::triggered, [this] { ++m_nCommands; });
        resize(200, 100);
        show();
        // Key presses and the shortcut depend on an active window with focus, and the events are
        // then processed so that the window is set up before a test counts anything.
        activateWindow();
        m_pEdit->setFocus();
        QCoreApplication::processEvents();
    }
    // Tries three ways in: a mouse click, a command's shortcut and typed text. One pass that gets
    // through leaves one click, one command and "ab".
    void Use()
    {
        QTest::mouseClick(m_pButton, Qt::LeftButton);
        QTest::keyClick(this, Qt::Key_K, Qt::ControlModifier);
        QTest::keyClicks(m_pEdit, QStringLiteral("ab"));
    }
    int m_nClicks = 0;
    int m_nCommands = 0;
    int m_nPaints = 0;
    QPushButton* m_pButton;
    QLineEdit* m_pEdit;
    QAction* m_pAction;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++m_nPaints;
        QWidget::paintEvent(e);
    }
};
} // namespace

TEST(CancelWatch, NoInputReachesTheWindowsWhileItLivesAndEscAsksToCancel)
{
    Counted window;
    {
        // The watch works through its lifetime, so the block's end is what lets input through
        // again.
        CCancelWatch watch;
        window.Use();
        EXPECT_EQ(window.m_nClicks, 0);
        EXPECT_EQ(window.m_nCommands, 0) << "no command starts meanwhile";
        EXPECT_TRUE(window.m_pEdit->text().isEmpty());
        // The blocked click and keys must not count as a wish to cancel; only Esc does.
        EXPECT_FALSE(watch.CancelRequested());
        QTest::keyClick(window.m_pEdit, Qt::Key_Escape);
        EXPECT_TRUE(watch.CancelRequested());
        EXPECT_TRUE(watch.CancelRequested()) << "it stays asked";
    }
    window.Use();
    // Exactly one, not two: input that came during the watch is dropped and not delivered later.
    EXPECT_EQ(window.m_nClicks, 1);
    EXPECT_EQ(window.m_nCommands, 1);
    EXPECT_EQ(window.m_pEdit->text(), QStringLiteral("ab"));
}

TEST(CancelWatch, RepaintsAtItsFirstQuestionThenAtMostOncePerInterval)
{
    Counted window;
    QCoreApplication::processEvents();
    {
        // An interval of one hour, in milliseconds, so it cannot run out between the two questions
        // below.
        CCancelWatch watch(3600 * 1000);
        const int before = window.m_nPaints;
        // update() only marks the window for painting. The paint itself has to come from
        // CancelRequested, as no events are processed in between.
        window.update();
        watch.CancelRequested();
        EXPECT_GT(window.m_nPaints, before) << "the first question repaints";
        const int first = window.m_nPaints;
        window.update();
        watch.CancelRequested();
        EXPECT_EQ(window.m_nPaints, first) << "not again within the interval";
    }
    CCancelWatch eager(0);
    const int before = window.m_nPaints;
    window.update();
    eager.CancelRequested();
    EXPECT_GT(window.m_nPaints, before);
}

namespace {
// Slots count from 0, so each is the atomic number less one: iron, 26, has slot 25.
constexpr int kFe = 25;
constexpr int kNi = 27;
constexpr int kCu = 28;

class ProgramSearchCancel : public ProgramWindowFixture {
protected:
    void SetUp() override
    {
        // Comes first, as the filters database used below belongs to the base fixture.
        ProgramWindowFixture::SetUp();
        GroupState group{};
        group.fill(Available);
        for (int slot : {kFe, kNi, kCu})
            group[static_cast<size_t>(slot)] = Member;
        QString state;
        // The database holds the group as text with one digit for each slot, so the state values
        // must stay below 10.
        for (unsigned char s : group)
            state += QChar(u'0' + s);
        m_filters->Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State) "
                                          "VALUES('Metals',0,'Admin','%1')")
                               .arg(state));
        // Read straight after the insert, before another one could change the last number.
        m_choice.m_nGroupID = static_cast<int>(m_filters->GetLastInsertId());
        m_choice.m_strGroupName = QStringLiteral("Metals");
        m_choice.m_groupState = group;
    }
    // Gives null when no child window is active or its document is of another type; a dynamic_cast
    // of null is null again.
    CTarvoDoc* ActiveFilter() const
    {
        auto* frame = dynamic_cast<CChildFrame*>(m_main->MdiArea()->currentSubWindow());
        return frame ? dynamic_cast<CTarvoDoc*>(frame->GetActiveDocument()) : nullptr;
    }
    FilterCreationChoice m_choice;
};
} // namespace

TEST_F(ProgramSearchCancel, EscDuringTheSearchCancelsItAndNoOtherCommandRuns)
{
    // The answer for the creation dialog is queued before the command that asks for it.
    m_dialogs.m_creations.push_back(m_choice);
    ASSERT_TRUE(ExecuteCommand(ID_FILE_NEW));
    CTarvoDoc* doc = ActiveFilter();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(ExecuteCommand(ID_FILTER_APPLY));
    // A full search first, so that the empty result after the cancelled one is a real change from
    // seven rows.
    ASSERT_EQ(ResultRows(doc).size(), 7);

    // While the search runs, the user asks for a new filter, then presses Esc.
    m_dialogs.m_creations.push_back(m_choice);
    // Another test of the program may have left a cursor of its own.
    const QCursor* cursorBefore = QGuiApplication::overrideCursor();
    bool waitCursor = false;
    QString status;
    // Set before the command, which does not return until the search is over. The timer can
    // therefore fire only when the search itself lets events through, and what it sees is kept for
    // the checks afterwards.
    QTimer::singleShot(0, m_main.get(), [&] {
        waitCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        status = m_program->PaneText(0);
        QTest::keyClick(m_main.get(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_main.get(), Qt::Key_Escape);
    });
    ASSERT_TRUE(ExecuteCommand(ID_FILTER_APPLY));
    EXPECT_TRUE(waitCursor) << "the wait cursor stays while the search runs";
    EXPECT_EQ(status, LoadResString(IDS_INQUIRY_EXECUTION)) << "the progress shows meanwhile";
    // The choice queued for Ctrl+N is still unused, as the key never reached the program.
    EXPECT_EQ(m_main->MdiArea()->subWindowList().size(), 1) << "no filter was created meanwhile";
    EXPECT_EQ(m_program->PaneText(0), QStringLiteral("The search was cancelled."));
    EXPECT_EQ(QGuiApplication::overrideCursor(), cursorBefore) << "the wait cursor goes with the search";
    // The cancelled search also takes the earlier result with it: no open result set, no temporary
    // tables and no rows remain.
    EXPECT_FALSE(doc->ResultSet().IsOpen());
    EXPECT_TRUE(doc->Search().TempTables().isEmpty());
    EXPECT_EQ(doc->ResultModel().rowCount(), 0);
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();

    // The keys work again afterwards.
    QTest::keyClick(m_main.get(), Qt::Key_N, Qt::ControlModifier);
    // This time Ctrl+N gets through and uses the choice left in the queue, which makes the second
    // window.
    EXPECT_EQ(m_main->MdiArea()->subWindowList().size(), 2);
}
