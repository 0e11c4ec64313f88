/*
 * Checks a file object that reads and writes a caller's QByteArray. Between SetArray and Detach
 * the array is lent to the file: writing may extend it if growing was allowed, and Detach hands it
 * back at the written length. Skipping Detach costs the caller the contents.
 */
#include "data/ByteArrayFile.h"

#include <gtest/gtest.h>

namespace {
TEST(ByteArrayFile, WritesGrowTheAttachedArrayAndDetachTrimsIt)
{
    QByteArray bytes;
    // Reserving sets capacity and not size, so the file's length starts at 0.
    bytes.reserve(1024);
    CByteArrayFile file(2000000);
    file.SetArray(&bytes, true);
    EXPECT_EQ(file.GetLength(), 0u);
    const QByteArray payload(100, 'x');
    file.Write(payload.constData(), payload.size());
    EXPECT_EQ(file.GetLength(), 100u);
    QByteArray* detached = file.Detach();
    ASSERT_EQ(detached, &bytes);
    EXPECT_EQ(bytes.size(), 100);
    EXPECT_EQ(bytes, payload);
    EXPECT_EQ(file.m_pArray, nullptr);
}

TEST(ByteArrayFile, WithoutGrowingWritingPastTheArrayFails)
{
    QByteArray bytes(16, '\0');
    CByteArrayFile file(1024);
    file.SetArray(&bytes, false);
    EXPECT_EQ(file.GetLength(), 16u); // the array's size is the file's length
    file.Write("0123456789abcdef", 16);
    // The 16 bytes before this filled the array exactly, so a single further byte fails.
    EXPECT_THROW(file.Write("!", 1), CFileException);
    file.Detach();
    EXPECT_EQ(bytes, QByteArray("0123456789abcdef"));
}

TEST(ByteArrayFile, ReadsBackWhatAnArrayHolds)
{
    QByteArray bytes("stored form");
    CByteArrayFile file;
    file.SetArray(&bytes, false);
    char buf[32] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 11u);
    EXPECT_STREQ(buf, "stored form");
    EXPECT_EQ(file.Read(buf, 1), 0u);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buf, 6), 6u);
    file.Detach();
    EXPECT_EQ(bytes, QByteArray("stored form"));
}

TEST(ByteArrayFile, ClosingWithTheArrayAttachedEmptiesIt)
{
    QByteArray bytes("abc");
    {
        CByteArrayFile file;
        file.SetArray(&bytes, true);
    }
    EXPECT_TRUE(bytes.isEmpty());
}
} // namespace
