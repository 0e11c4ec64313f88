#include "groups/GroupRules.h"

#include <gtest/gtest.h>

namespace {

GroupState Filled(unsigned char value)
{
    GroupState s;
    s.fill(value);
    return s;
}

struct StateTextCase {
    const char* name;
    QString text;
    // Expected state of slots 0..4 and of the last slot.
    std::array<unsigned char, 5> head;
    unsigned char last;
};

class StateTextReading : public ::testing::TestWithParam<StateTextCase> {};

TEST_P(StateTextReading, ReadsAndWritesBackWellFormed)
{
    const StateTextCase& c = GetParam();
    GroupState state = Filled(7);
    GroupRules::TextToState(c.text, state.data());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(state[i], c.head[i]) << "slot " << i;
    EXPECT_EQ(state[kElementSlots - 1], c.last);

    const QString written = GroupRules::StateToText(state.data());
    EXPECT_EQ(written.size(), kElementSlots);
    for (QChar ch : written)
        EXPECT_TRUE(ch == u'0' || ch == u'1' || ch == u'2') << written.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    GroupRules, StateTextReading,
    ::testing::Values(
        StateTextCase{
            "WellFormed", QStringLiteral("10201") + QString(104, u'0') + QStringLiteral("2"), {1, 0, 2, 0, 1}, 2},
        StateTextCase{"Short", QStringLiteral("121"), {1, 2, 1, 0, 0}, 0},
        StateTextCase{"Empty", QString(), {0, 0, 0, 0, 0}, 0},
        StateTextCase{"NonDigitsReadAsAvailable", QStringLiteral("1x2 a") + QString(105, u'1'), {1, 0, 2, 0, 0}, 1},
        StateTextCase{
            "DigitsThatAreNoStateReadAsAvailable", QStringLiteral("19381") + QString(105, u'2'), {1, 0, 0, 0, 1}, 2},
        StateTextCase{
            "LongerTextIgnoresTheRest", QString(kElementSlots, u'2') + QStringLiteral("111"), {2, 2, 2, 2, 2}, 2}),
    [](const ::testing::TestParamInfo<StateTextCase>& info) { return std::string(info.param.name); });

TEST(GroupRules, StateTextIsOneDigitPerSlotAndTellsEmptiness)
{
    GroupState s = Filled(Unavailable);
    s[0] = Available;
    bool empty = false;
    EXPECT_EQ(GroupRules::StateToText(s.data(), &empty), QStringLiteral("0") + QString(109, u'2'));
    EXPECT_TRUE(empty);
    s[109] = Member;
    EXPECT_EQ(GroupRules::StateToText(s.data(), &empty),
              QStringLiteral("0") + QString(108, u'2') + QStringLiteral("1"));
    EXPECT_FALSE(empty);
}

TEST(GroupRules, NewGroupStartsAvailableWhereTheParentHasMembers)
{
    GroupState parent = Filled(Unavailable);
    parent[1] = Member;
    parent[2] = Available;
    GroupState child = Filled(Member);
    GroupRules::InitStateFromParent(parent.data(), child.data());
    EXPECT_EQ(child[0], Unavailable);
    EXPECT_EQ(child[1], Available);
    EXPECT_EQ(child[2], Unavailable);
    EXPECT_TRUE(GroupRules::IsEmpty(child.data()));
}

TEST(GroupRules, SyncWithParentCoversEveryPair)
{
    // parent state, child state before, child state after
    const unsigned char cases[][3] = {
        {Member, Member, Member},
        {Member, Available, Available},
        {Member, Unavailable, Available},
        {Available, Member, Unavailable},
        {Available, Available, Unavailable},
        {Available, Unavailable, Unavailable},
        {Unavailable, Member, Unavailable},
        {Unavailable, Available, Unavailable},
        {Unavailable, Unavailable, Unavailable},
    };
    for (const auto& c : cases) {
        GroupState parent = Filled(c[0]);
        GroupState child = Filled(c[1]);
        GroupRules::SyncWithParent(parent.data(), child.data());
        EXPECT_EQ(child[5], c[2]) << int(c[0]) << "/" << int(c[1]);
    }
}

TEST(GroupRules, ConflictOnlyWhereAMemberLostItsParentMembership)
{
    GroupState parent = Filled(Member);
    GroupState child = Filled(Available);
    child[3] = Member;
    EXPECT_FALSE(GroupRules::ConflictsWithParent(parent.data(), child.data()));
    parent[3] = Available;
    EXPECT_TRUE(GroupRules::ConflictsWithParent(parent.data(), child.data()));
    child[3] = Unavailable;
    EXPECT_FALSE(GroupRules::ConflictsWithParent(parent.data(), child.data()));
}

TEST(GroupRules, ToggleFlipsInListOrderAndLeavesUnavailableAlone)
{
    GroupState s = Filled(Available);
    s[1] = Member;
    s[2] = Unavailable;
    GroupRules::ToggleElements(s.data(), {0, 1, 2, 4, 4, -1, 110, 500});
    EXPECT_EQ(s[0], Member);
    EXPECT_EQ(s[1], Available);
    EXPECT_EQ(s[2], Unavailable);
    EXPECT_EQ(s[3], Available);
    EXPECT_EQ(s[4], Available) << "a slot listed twice flips twice";
}

TEST(GroupRules, ForbiddenCharactersAndTheirMessageText)
{
    EXPECT_EQ(GroupRules::ForbiddenNameChars().size(), 17);
    EXPECT_EQ(GroupRules::ForbiddenNameCharsText(), QStringLiteral("| = + ' \" \\ / [ ] . , : ; ? ! < >"));
    for (QChar c : GroupRules::ForbiddenNameChars())
        EXPECT_TRUE(GroupRules::HasForbiddenChar(QStringLiteral("Noble") + c + QStringLiteral("gases")))
            << QString(c).toStdString();
    for (const char* ok : {"Noble gases", "Alkali-metals (1)", "Group_2 #3 & 4%", "Schwermetalle äöü"})
        EXPECT_FALSE(GroupRules::HasForbiddenChar(QString::fromUtf8(ok))) << ok;
}

} // namespace
