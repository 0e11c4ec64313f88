/*
 * Checks the archive's byte format by storing values in a byte array, comparing it with hand-built
 * bytes and reading it back. Store and LoadString build the same chain, a CByteArrayFile over the
 * array, a storage adapter over the file and a CArchive over the adapter, once for writing and
 * once for reading. Parameterized suites try string lengths at the borders between prefix sizes,
 * and damaged streams that must end in a CArchiveException. The Windows-1252 conversion is also
 * tested by itself, without an archive.
 */
#include "filter/Archive.h"
#include "data/ByteArrayFile.h"
#include "filter/AnsiCodePage.h"

#include <gtest/gtest.h>

namespace {
QByteArray Store(const std::function<void(CArchive&)>& write)
{
    QByteArray bytes;
    CByteArrayFile file(64);
    file.SetArray(&bytes, true);
    CArchiveFileStorage<CByteArrayFile> storage(file);
    CArchive ar(&storage, CArchive::store);
    write(ar);
    // Closing comes before detaching: the archive buffers its output, so the last bytes must reach
    // the file while the array is still attached.
    ar.Close();
    file.Detach();
    return bytes;
}

// The array is taken by value, so the file works on a copy of its own. A read error leaves as an
// exception, which the damage tests rely on.
QString LoadString(QByteArray bytes)
{
    CByteArrayFile file(64);
    file.SetArray(&bytes, false);
    CArchiveFileStorage<CByteArrayFile> storage(file);
    CArchive ar(&storage, CArchive::load);
    QString s;
    ar >> s;
    file.Detach();
    return s;
}

// Takes ints so that values above 127 can stand in the braces without a narrowing error; each is
// then cut to one byte.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}
} // namespace

TEST(AnsiCodePage, EveryByteDecodesAndEncodesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = DecodeAnsi(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    // Windows-1252 assigns no character to 0x81. It decodes to the control character of the same
    // number, which lets the byte survive the round trip.
    EXPECT_EQ(text[0x81], QChar(0x0081));
    EXPECT_EQ(text[0xE9], QChar(0x00E9));
    bool ok = false;
    EXPECT_EQ(EncodeAnsi(text, &ok), all);
    EXPECT_TRUE(ok);
}

TEST(AnsiCodePage, CharactersOutsideTheCodePageAreRefused)
{
    // Starts as true, so the test passes when the refusal itself clears the flag.
    bool ok = true;
    EXPECT_TRUE(EncodeAnsi(QString::fromUtf8("Железо"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(Archive, NumbersAreLittleEndianAndFloatsIeeeSingle)
{
    const QByteArray bytes =
        Store([](CArchive& ar) { ar << int32_t(0x01020304) << int32_t(-2) << 1.0f << true << false << uint8_t(0xAB); });
    // The float 1.0 is 0x3F800000, stored lowest byte first. Each bool takes four bytes and the
    // uint8_t one, so the total is 5 * 4 + 1 = 21 bytes.
    EXPECT_EQ(bytes, Bytes({0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80,
                            0x3F, 1,    0,    0,    0,    0,    0,    0,    0,    0xAB}));
}

struct PrefixCase {
    int length;
    QByteArray prefix;
};

class ArchiveStringPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(ArchiveStringPrefix, LengthPrefixAndRoundTrip)
{
    const PrefixCase& c = GetParam();
    const QString text(c.length, QLatin1Char('x'));
    const QByteArray bytes = Store([&](CArchive& ar) { ar << text; });
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(bytes.left(c.prefix.size()), c.prefix);
    EXPECT_EQ(LoadString(bytes), text);
}

// Up to 254 the length is one byte. From 255 it is 0xFF and a 16-bit word, and from 0xFFFE it is
// 0xFF, the word 0xFFFF and 32 bits, because the word 0xFFFE marks UTF-16 text. 70000 is
// 0x00011170, hence 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(Lengths, ArchiveStringPrefix,
                         ::testing::Values(PrefixCase{0, Bytes({0})}, PrefixCase{254, Bytes({254})},
                                           PrefixCase{255, Bytes({0xFF, 0xFF, 0x00})},
                                           PrefixCase{300, Bytes({0xFF, 0x2C, 0x01})},
                                           PrefixCase{0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
                                           PrefixCase{0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0})},
                                           PrefixCase{70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})}));

TEST(Archive, AnsiTextIsStoredInWindows1252)
{
    const QString text = QString::fromUtf8("Café €5");
    const QByteArray bytes = Store([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(bytes, Bytes({7, 'C', 'a', 'f', 0xE9, ' ', 0x80, '5'}));
    EXPECT_EQ(LoadString(bytes), text);
}

TEST(Archive, TextOutsideTheCodePageIsStoredAsUtf16BehindItsMarker)
{
    const QString text = QString::fromUtf8("Fe Железо 鉄 🜚");
    const QByteArray bytes = Store([&](CArchive& ar) { ar << text; });
    ASSERT_GE(bytes.size(), 4);
    // The length counts UTF-16 units, not characters or bytes. The last symbol needs a surrogate
    // pair, so this text counts 14 units and its body takes 28 bytes.
    EXPECT_EQ(bytes.left(4), Bytes({0xFF, 0xFE, 0xFF, int(text.size())}));
    EXPECT_EQ(bytes.size(), 4 + 2 * text.size());
    EXPECT_EQ(LoadString(bytes), text);
}

TEST(Archive, LongUtf16TextUsesTheLongPrefixAfterTheMarker)
{
    const QString text(300, QChar(0x0416));
    const QByteArray bytes = Store([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(bytes.left(6), Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
    EXPECT_EQ(LoadString(bytes), text);
}

class ArchiveDamage : public ::testing::TestWithParam<QByteArray> {};

TEST_P(ArchiveDamage, ReadingFailsWithAnArchiveException)
{
    EXPECT_THROW(LoadString(GetParam()), CArchiveException);
}

// The streams end before the length, inside it or inside the text. The one with FF FE FF twice
// repeats the UTF-16 marker where a length must follow.
INSTANTIATE_TEST_SUITE_P(Streams, ArchiveDamage,
                         ::testing::Values(QByteArray(), Bytes({5, 'a', 'b'}), Bytes({0xFF}), Bytes({0xFF, 0x10}),
                                           Bytes({0xFF, 0xFF, 0xFF, 0x00}),
                                           // a 4-gigabyte length must fail at the end of the data, not allocate it
                                           Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}),
                                           Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                                           Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 1, 'a', 0}),
                                           Bytes({0xFF, 0xFE, 0xFF, 3, 'a', 0})));

TEST(Archive, ReadingPastTheEndOfNumbersFails)
{
    QByteArray bytes = Bytes({1, 2, 3});
    CByteArrayFile file(64);
    file.SetArray(&bytes, false);
    CArchiveFileStorage<CByteArrayFile> storage(file);
    CArchive ar(&storage, CArchive::load);
    int32_t v = 0;
    EXPECT_THROW(ar >> v, CArchiveException);
    file.Detach();
}

TEST(Archive, WritesLongerThanTheBufferArriveWhole)
{
    const QString text(10000, QLatin1Char('q'));
    const QByteArray bytes = Store([&](CArchive& ar) {
        for (int i = 0; i < 3; ++i)
            ar << text << int32_t(i);
    });
    // Each round stores a 3-byte prefix, 10000 characters and a 4-byte number, which makes 10007
    // bytes, or 30021 for three rounds.
    ASSERT_EQ(bytes.size(), 3 * (3 + 10000 + 4));
    CByteArrayFile file(64);
    QByteArray copy = bytes;
    file.SetArray(&copy, false);
    CArchiveFileStorage<CByteArrayFile> storage(file);
    CArchive ar(&storage, CArchive::load, 4096);
    for (int i = 0; i < 3; ++i) {
        QString s;
        int32_t n = -1;
        ar >> s >> n;
        EXPECT_EQ(s, text);
        EXPECT_EQ(n, i);
    }
    file.Detach();
}
