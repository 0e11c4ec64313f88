#include "GroupsDlgFixture.h"

#include "app/MainFrame.h"
#include "groups/GroupTreeCtrl.h"
#include "groups/GroupsDlg.h"
#include "groups/PeriodicTableCtrl.h"
#include "platform/ModalRun.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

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
        SetModalScript(nullptr);
        if (m_app)
            m_app->m_pMainWnd = nullptr;
        m_frame.reset();
        GroupsDlgFixture::TearDown();
    }
    // Runs command 32771 with the script driving the Groups dialog.
    void RunCommand(const std::function<void(CGroupsDlg&)>& script)
    {
        bool ran = false;
        SetModalScript([&](QDialog& d) {
            auto* dlg = qobject_cast<CGroupsDlg*>(&d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg)
                return int(IDCANCEL);
            ran = true;
            EXPECT_EQ(dlg->parentWidget(), m_frame.get());
            script(*dlg);
            return dlg->isVisible() ? int(IDCANCEL) : dlg->result();
        });
        EXPECT_TRUE(m_frame->OnCmdMsg(32771, CmdCode::Command, nullptr));
        SetModalScript(nullptr);
        EXPECT_TRUE(ran);
    }
    static void Click(QWidget* widget, QPoint point)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point), QPointF(widget->mapToGlobal(point)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
    }

    std::unique_ptr<CMainFrame> m_frame;
};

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
        Click(table, table->Layout().GroupLabelRect(8).center());
        Click(table, table->Layout().GroupLabelRect(9).center());
        Click(table, table->Layout().GroupLabelRect(10).center());
        dlg.Button(CGroupsDlg::IDC_APPLY)->click();
        dlg.Button(IDOK)->click();
    });
    EXPECT_EQ(boxes.Count(), 0u);
    QCoreApplication::processEvents();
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
