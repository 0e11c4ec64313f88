/*
 * Checks how version texts are parsed and compared, and that Qt, SQLite and libsodium report a
 * version at run time.
 */
#include "platform/LibraryVersions.h"

#include <gtest/gtest.h>

TEST(LibraryVersions, ParseAndCompare)
{
    EXPECT_EQ(LibraryVersion::Parse(QStringLiteral("3.40.1")), LibraryVersion::Of(3, 40, 1));
    EXPECT_EQ(LibraryVersion::Parse(QStringLiteral("6.4")), LibraryVersion::Of(6, 4));
    // Parsing stops at the suffix, so the release candidate equals plain 1.0.18.
    EXPECT_EQ(LibraryVersion::Parse(QStringLiteral("1.0.18-rc2")), LibraryVersion::Of(1, 0, 18));
    EXPECT_FALSE(LibraryVersion::Parse(QStringLiteral("")).found);
    EXPECT_FALSE(LibraryVersion::Parse(QStringLiteral("x.1")).found);
    // 3.40 is newer than 3.5: compared as numbers, not as decimal fractions.
    EXPECT_GT(LibraryVersion::Of(3, 40), LibraryVersion::Of(3, 5));
    // The major number sits above the low 16 bits: 4 * 65536 + 71 = 262215.
    EXPECT_EQ(LibraryVersion::Of(4, 71).PackedMS(), 262215u);
}

TEST(LibraryVersions, TheRunningLibrariesAreFound)
{
    EXPECT_TRUE(QtWidgetsVersion().found);
    EXPECT_TRUE(SqliteVersion().found);
    EXPECT_TRUE(SodiumVersion().found);
    EXPECT_GE(QtWidgetsVersion().major, 6);
}
