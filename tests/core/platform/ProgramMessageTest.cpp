// Program messages: posted ones arrive later in posting order, sent ones at
// once with their result.
#include "platform/ProgramMessage.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Records the messages in order of arrival and answers each with number * 10 + WParam, so a sender
// can tell that its own message was handled.
class Receiver : public QObject {
public:
    std::vector<unsigned> got;
    std::vector<qintptr> lparams;

protected:
    bool event(QEvent* e) override
    {
        // The cast below relies on this test: other events give 0 and go on to QObject.
        if (const unsigned msg = ProgramMessageOf(e)) {
            auto* pm = static_cast<CProgramMessageEvent*>(e);
            got.push_back(msg);
            lparams.push_back(pm->LParam());
            pm->SetResult(static_cast<qintptr>(msg) * 10 + static_cast<qintptr>(pm->WParam()));
            return true;
        }
        return QObject::event(e);
    }
};
} // namespace

TEST(ProgramMessage, PostedArriveAfterSentInPostingOrder)
{
    Receiver r;
    PostProgramMessage(&r, UM_FILTERCHANGED);
    PostProgramMessage(&r, UM_GROUPSCHANGED, 0, 5);
    // 0x6b is 107, so the result is 107 * 10 + 3 = 1073.
    EXPECT_EQ(SendProgramMessage(&r, UM_NEXTPANE, 3, 1), static_cast<qintptr>(UM_NEXTPANE * 10 + 3));
    EXPECT_EQ(r.got, std::vector<unsigned>{UM_NEXTPANE});
    // No event loop runs here, so the posted messages wait until this call delivers them.
    QCoreApplication::sendPostedEvents(&r);
    EXPECT_EQ(r.got, (std::vector<unsigned>{UM_NEXTPANE, UM_FILTERCHANGED, UM_GROUPSCHANGED}));
    EXPECT_EQ(r.lparams.back(), 5);
}

TEST(ProgramMessage, NumbersAndOtherEvents)
{
    EXPECT_EQ(UM_GROUPSCHANGED, 0x6au);
    EXPECT_EQ(UM_NEXTPANE, 0x6bu);
    EXPECT_EQ(UM_FILTERCHANGED, 0x6cu);
    QEvent other(QEvent::User);
    EXPECT_EQ(ProgramMessageOf(&other), 0u);
    EXPECT_EQ(ProgramMessageOf(nullptr), 0u);
    // With no receiver the result is 0.
    EXPECT_EQ(SendProgramMessage(nullptr, UM_FILTERCHANGED), 0);
}
