// The system library check: which lines it lists, in which order, and when
// the dialog shows.
#include "app/LibraryCheckDlg.h"
#include "platform/MessageBox.h"
#include "platform/ModalRun.h"
#include "platform/ResourceString.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {
// Feeds made-up library versions to the check and compares the resulting text, then runs the
// dialog on top of it. AllPresent() is a probe that passes, and a test changes some fields of it,
// so a change in the result comes from those fields. Expected() builds the full text from the
// report lines. The dialog tests answer through a modal script.
LibraryProbe AllPresent()
{
    LibraryProbe p;
    p.widgets = LibraryVersion::Of(6, 4, 2);
    p.engine = LibraryVersion::Of(3, 40, 1);
    p.hashing = LibraryVersion::Of(1, 0, 18);
    p.platform = PlatformVersion{true, 0, 0};
    return p;
}

// Heading, blank line, one line per library and the closing text after another blank line, with CR
// LF ends as the check itself writes them.
QString Expected(std::initializer_list<const char*> lines)
{
    QString t = LoadResString(61304) + QStringLiteral("\r\n\r\n");
    for (const char* l : lines)
        t += QString::fromLatin1(l) + QStringLiteral("\r\n");
    return t + QStringLiteral("\r\n") + LoadResString(61306);
}
} // namespace

TEST(LibraryCheck, NothingMissingGivesNoText)
{
    EXPECT_FALSE(CheckLibraries(AllPresent()).AnyMissing());
    EXPECT_TRUE(LibraryCheckText(CheckLibraries(AllPresent())).isEmpty());
    // The libraries this build runs on pass.
    EXPECT_FALSE(CheckLibraries(ProbeLibraries()).AnyMissing());
}

TEST(LibraryCheck, WidgetsThreshold)
{
    // 6.2 is the lowest version here that passes; 6.1.9 is just below it, and 7.0 shows that the
    // major number decides before the minor. A default LibraryVersion counts as missing.
    struct {
        LibraryVersion v;
        bool missing;
    } cases[] = {{LibraryVersion::Of(6, 1, 9), true},
                 {LibraryVersion::Of(6, 2), false},
                 {LibraryVersion::Of(7, 0), false},
                 {LibraryVersion{}, true}};
    for (const auto& c : cases) {
        LibraryProbe p = AllPresent();
        p.widgets = c.v;
        EXPECT_EQ(IsComCtl32Old(p), c.missing) << c.v.Text().toStdString();
        EXPECT_EQ(LibraryCheckText(CheckLibraries(p)),
                  c.missing ? Expected({"- ComCtrl (Common Controls)"}) : QString());
    }
}

TEST(LibraryCheck, EngineMissingThenHashingIsExamined)
{
    LibraryProbe p = AllPresent();
    // Hashing is looked at because the engine is too old. 1.0.14 fails and 1.0.15 passes, and the
    // MDAC line comes ahead of DAO although it depends on it.
    p.engine = LibraryVersion::Of(3, 26);
    p.hashing = LibraryVersion::Of(1, 0, 14);
    EXPECT_EQ(LibraryCheckText(CheckLibraries(p)),
              Expected({"- MDAC (Data Access Components)", "- DAO (Microsoft Jet)"}));
    p.hashing = LibraryVersion::Of(1, 0, 15);
    EXPECT_EQ(LibraryCheckText(CheckLibraries(p)), Expected({"- DAO (Microsoft Jet)"}));
    // An unreadable engine version counts as missing.
    p.engine = LibraryVersion{};
    EXPECT_TRUE(CheckLibraries(p).daoMissing);
}

TEST(LibraryCheck, HashingNotExaminedWhileTheEngineIsPresent)
{
    LibraryProbe p = AllPresent();
    p.hashing = LibraryVersion::Of(0, 9);
    EXPECT_FALSE(CheckLibraries(p).mdacMissing);
}

TEST(LibraryCheck, DcomOnlyOnOldPlatformsOfTheOtherFamily)
{
    // The first field is ntFamily, and true there rules DCOM out. Otherwise versions below 4.10
    // need it: 3.95 does, as its major is lower although 95 exceeds 10.
    struct {
        PlatformVersion platform;
        bool needs;
    } cases[] = {{{true, 4, 0}, false},
                 {{false, 4, 10}, false},
                 {{false, 4, 0}, true},
                 {{false, 3, 95}, true},
                 {{false, 5, 0}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(NeedsDcom(c.platform), c.needs)
            << c.platform.ntFamily << " " << c.platform.major << "." << c.platform.minor;
    LibraryProbe p = AllPresent();
    p.platform = {false, 4, 0};
    p.ole32Old = true;
    p.widgets = LibraryVersion::Of(5, 15);
    p.engine = LibraryVersion::Of(3, 0);
    p.hashing = LibraryVersion::Of(1, 0);
    // All four, in the fixed order.
    EXPECT_EQ(LibraryCheckText(CheckLibraries(p)),
              Expected({"- DCOM (Distributed COM)", "- MDAC (Data Access Components)", "- DAO (Microsoft Jet)",
                        "- ComCtrl (Common Controls)"}));
    // An old platform is not enough; ole32Old must be set too.
    p.ole32Old = false;
    EXPECT_FALSE(CheckLibraries(p).dcomMissing);
}

TEST(LibraryCheckDialog, NotShownWhenNothingIsMissing)
{
    bool shown = false;
    SetModalScript([&](QDialog&) {
        shown = true;
        return 1;
    });
    CLibraryCheckDlg dlg(AllPresent());
    // DoModal() answers IDOK without running the dialog, so the caller goes on as if the dialog
    // had been accepted.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(shown);
    SetModalScript(nullptr);
}

TEST(LibraryCheckDialog, ContinueAndExit)
{
    LibraryProbe p = AllPresent();
    p.widgets = LibraryVersion::Of(6, 0);
    for (int answer : {static_cast<int>(QDialog::Accepted), static_cast<int>(QDialog::Rejected)}) {
        QString caption, text;
        SetModalScript([&](QDialog& d) {
            caption = d.windowTitle();
            text = d.findChild<QPlainTextEdit*>(QStringLiteral("1067"))->toPlainText();
            return answer;
        });
        CLibraryCheckDlg dlg(p);
        EXPECT_EQ(dlg.DoModal(), answer == QDialog::Accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(caption, QStringLiteral("The libraries not found"));
        // The text control gives line ends as a plain newline, while m_strText keeps CR LF.
        EXPECT_TRUE(text.contains(QStringLiteral("- ComCtrl (Common Controls)\n")));
        EXPECT_EQ(dlg.m_strText, Expected({"- ComCtrl (Common Controls)"}));
    }
    // The last script refers to caption and text, which ended with the loop.
    SetModalScript(nullptr);
}
