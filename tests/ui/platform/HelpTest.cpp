// Help topics and popups by context number, and the dialog convention.
#include "platform/Help.h"
#include "platform/Dialog.h"

#include <QAction>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <vector>

TEST(Help, TopicsByContextWithMainTopicFallback)
{
    // The main topic is fetched first because it is the yardstick for the last check: 0x2FFFF must
    // give back exactly this text.
    const QString main = HelpTopicHtml(HID_BASE_RESOURCE + 128);
    EXPECT_TRUE(main.contains(QStringLiteral("main window")));
    EXPECT_TRUE(HelpTopicHtml(HID_BASE_RESOURCE + 141).contains(QStringLiteral("Log on to Tarvolin")));
    EXPECT_TRUE(HelpTopicHtml(HID_BASE_RESOURCE + 146).contains(QStringLiteral("New User Creation")));
    EXPECT_EQ(HelpTopicHtml(0x2FFFF), main);
}

TEST(Help, PopupsOfControlsAndCommands)
{
    EXPECT_FALSE(HelpPopupText(HID_BASE_CONTROL + 1005).isEmpty());
    EXPECT_FALSE(HelpPopupText(HID_BASE_COMMAND + 32812).isEmpty());
    EXPECT_TRUE(HelpPopupText(HID_BASE_CONTROL + 9999).isEmpty());
}

TEST(Help, DialogControlsGetTheirPopupsAndF1TheDialogTopic)
{
    CDialog dlg(141);
    auto* known = new QLineEdit(&dlg);
    known->setObjectName(QStringLiteral("1006"));
    auto* minusOne = new QLineEdit(&dlg);
    // The object name carries the control's number. A name of -1 and no name at all must both
    // leave the popup text empty.
    minusOne->setObjectName(QStringLiteral("-1"));
    auto* unnamed = new QLineEdit(&dlg);
    // The edits are created and named before this call, since the popup texts are expected on them
    // as soon as it returns.
    dlg.EnsureInitialized();
    EXPECT_EQ(known->whatsThis(), HelpPopupText(HID_BASE_CONTROL + 1006));
    EXPECT_TRUE(minusOne->whatsThis().isEmpty());
    EXPECT_TRUE(unnamed->whatsThis().isEmpty());

    std::vector<std::pair<unsigned, unsigned>> requests;
    // The responder holds a reference to the local vector, so it is taken out again before the
    // vector goes out of scope.
    SetHelpResponder([&](unsigned ctx, unsigned cmd) { requests.emplace_back(ctx, cmd); });
    QAction* f1 = nullptr;
    for (QAction* a : dlg.actions())
        if (a->shortcut() == QKeySequence(Qt::Key_F1))
            f1 = a;
    ASSERT_NE(f1, nullptr);
    f1->trigger();
    SetHelpResponder(nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, HID_BASE_RESOURCE + 141);
    EXPECT_EQ(requests[0].second, HELP_CONTEXT);
}
