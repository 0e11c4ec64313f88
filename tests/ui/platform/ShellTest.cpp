// Internet shortcut files: which addresses count as a shortcut to open.
#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The bytes of a shortcut file and the address they must give.
struct ShortcutCase {
    const char* content;
    const char* url; // null: no shortcut
};

// Truncates, so an earlier file of that name leaves nothing behind. QFile closes as the function
// returns, so the content is on disk before the caller reads the path.
QString Write(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("TarvolinSite.url"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    return path;
}
} // namespace

class ShortcutFile : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutFile, AddressAndOpener)
{
    QTemporaryDir dir;
    const QString path = Write(dir, GetParam().content);
    // The parsed address and the opener check must agree: a valid address goes with an opener, an
    // invalid one with none.
    const QUrl url = ReadShortcutUrl(path);
    if (GetParam().url) {
        EXPECT_EQ(url, QUrl(QString::fromLatin1(GetParam().url)));
        EXPECT_TRUE(HasShellOpener(path));
    } else {
        EXPECT_FALSE(url.isValid()) << url.toString().toStdString();
        EXPECT_FALSE(HasShellOpener(path));
    }
}

// Both line endings and a lower-case key are accepted, and BASEURL in another section is not taken
// for URL. File and javascript addresses give nothing, nor does a URL line outside the
// InternetShortcut section.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortcutFile,
    ::testing::Values(ShortcutCase{"[InternetShortcut]\r\nURL=https://tarvolin.example/\r\n",
                                   "https://tarvolin.example/"},
                      ShortcutCase{"[DEFAULT]\nBASEURL=x\n[InternetShortcut]\nurl=http://a.example/p?q=1\n",
                                   "http://a.example/p?q=1"},
                      ShortcutCase{"[InternetShortcut]\nURL=file:///bin/sh\n", nullptr},
                      ShortcutCase{"[InternetShortcut]\nURL=javascript:alert(1)\n", nullptr},
                      ShortcutCase{"[Other]\nURL=https://a.example/\n", nullptr},
                      ShortcutCase{"URL=https://a.example/\n", nullptr}, ShortcutCase{"", nullptr}));

TEST(Shell, MissingFileHasNoOpener)
{
    QTemporaryDir dir;
    EXPECT_FALSE(HasShellOpener(dir.filePath(QStringLiteral("none.url"))));
    EXPECT_FALSE(HasShellOpener(QString()));
}

TEST(Shell, OpenPassesTheAddressToTheDesktop)
{
    QTemporaryDir dir;
    const QString path = Write(dir, "[InternetShortcut]\nURL=https://tarvolin.example/start\n");
    QUrl opened;
    // Stands in for the desktop, noting the address and reporting success, which ShellOpen passes
    // on.
    SetShellOpenHandler([&](const QUrl& u) {
        opened = u;
        return true;
    });
    EXPECT_TRUE(ShellOpen(path));
    EXPECT_EQ(opened, QUrl(QStringLiteral("https://tarvolin.example/start")));
    // Cleared so that the address of the first call cannot be mistaken for one passed on by the
    // second.
    opened = QUrl();
    EXPECT_FALSE(ShellOpen(dir.filePath(QStringLiteral("none.url"))));
    EXPECT_FALSE(opened.isValid());
    // The handler refers to a local variable and must go before that does.
    SetShellOpenHandler(nullptr);
}
