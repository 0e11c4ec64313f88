/*
 * Pins down the byte layout of a filter document's stored form and checks that loading reverses
 * storing. One call, SerializeToBytes, works both ways: true writes the document into the byte
 * array and returns its size, false reads the array back and returns the size or -1. The fixture
 * supplies a document without views, tests fill it through its setters and element list, then
 * compare bytes at fixed offsets, a second document, or the state left after a refused load. The
 * closing tests cover the element list and a new document's starting values.
 */
#include "DaoRecordset.h"
#include "FakeViews.h"
#include "MessageBoxRecorder.h"
#include "data/BasicLinesContext.h"
#include "filter/TarvoDoc.h"
#include "platform/ResourceString.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// Reads straight from the raw pointer with no bounds check, so offset + 4 must not exceed the
// array size. The offset need not be a multiple of four, which matters once variable-length
// strings precede a number.
int32_t IntAt(const QByteArray& b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}
// The bit pattern is copied unchanged, so callers can compare with EXPECT_EQ even for 0.1f, which
// has no exact binary value.
float FloatAt(const QByteArray& b, int offset)
{
    const quint32 bits = qFromLittleEndian<quint32>(b.constData() + offset);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

class StoredForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_app = std::make_unique<CBasicLinesContext>();
        // The document is built on a reference to the context, so the context must exist first.
        // Members are destroyed in reverse order of declaration, so m_doc must also stay declared
        // after m_app.
        m_doc = std::make_unique<CTarvoDoc>(*m_app);
    }

    // Neighbouring fields get different values, and the four flags alternate, so two fields
    // swapped in the stored order show up as a mismatch.
    void SetDistinctCriteria(CTarvoDoc& d)
    {
        d.SetInclusive(false);
        // Index 2 is set while the list may still be empty; the stored form carries the number as
        // given.
        d.SetCurrentElement(2, false);
        d.Criteria().m_fWaveMax = 3000.5f;
        d.Criteria().m_fWaveMin = 2000.25f;
        d.Criteria().m_fExcitationMax = 12.5f;
        d.Criteria().m_fExcitationMin = 0.75f;
        d.Criteria().m_nIonisationMax = 3;
        d.Criteria().m_nIonisationMin = 1;
        d.Criteria().m_nArcMin = 10;
        d.Criteria().m_nArcMax = 1000;
        d.Criteria().m_nSparkMin = 20;
        d.Criteria().m_nSparkMax = 5000;
        d.Criteria().m_nSource = 4;
        d.Criteria().m_fDelta = 0.1f;
        d.Criteria().m_bNanometres = true;
        d.Criteria().m_bByWavelengths = false;
        d.Criteria().m_bLinesExtension = true;
        d.Criteria().m_bOverlapping = false;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CBasicLinesContext> m_app;
    std::unique_ptr<CTarvoDoc> m_doc;
};
} // namespace

TEST_F(StoredForm, NoElementsGive316BytesAtTheirOffsets)
{
    SetDistinctCriteria(*m_doc);
    QByteArray bytes;
    // 72 bytes of settings, 4 for the element count and 30 column records of 8 bytes make 316.
    // Stopping here on a mismatch keeps the fixed-offset reads below inside the array.
    ASSERT_EQ(m_doc->SerializeToBytes(bytes, true), 316);
    ASSERT_EQ(bytes.size(), 316);
    EXPECT_EQ(IntAt(bytes, 0), 0);
    EXPECT_EQ(IntAt(bytes, 4), 2);
    EXPECT_EQ(FloatAt(bytes, 8), 3000.5f);
    EXPECT_EQ(FloatAt(bytes, 12), 2000.25f);
    EXPECT_EQ(FloatAt(bytes, 16), 12.5f);
    EXPECT_EQ(FloatAt(bytes, 20), 0.75f);
    // Maximum precedes minimum for wave, excitation and ionisation, but from offset 32 the arc and
    // spark pairs store the minimum first.
    EXPECT_EQ(IntAt(bytes, 24), 3);
    EXPECT_EQ(IntAt(bytes, 28), 1);
    EXPECT_EQ(IntAt(bytes, 32), 10);
    EXPECT_EQ(IntAt(bytes, 36), 1000);
    EXPECT_EQ(IntAt(bytes, 40), 20);
    EXPECT_EQ(IntAt(bytes, 44), 5000);
    EXPECT_EQ(IntAt(bytes, 48), 4);
    EXPECT_EQ(FloatAt(bytes, 52), 0.1f);
    // Each flag takes a full four-byte integer, 0 or 1.
    EXPECT_EQ(IntAt(bytes, 56), 1);
    EXPECT_EQ(IntAt(bytes, 60), 0);
    EXPECT_EQ(IntAt(bytes, 64), 1);
    EXPECT_EQ(IntAt(bytes, 68), 0);
    EXPECT_EQ(IntAt(bytes, 72), 0);
    for (int i = 0; i < 30; ++i) {
        // Each record holds order, then width. The last one, i = 29, has them at 308 and 312 and
        // so ends at 316. Without views the order is the identity and each width is -2.
        EXPECT_EQ(IntAt(bytes, 76 + 8 * i), i);
        EXPECT_EQ(IntAt(bytes, 80 + 8 * i), -2);
    }
}

TEST_F(StoredForm, ElementRecordBytes)
{
    m_doc->AddElement(QStringLiteral("Fe"), QStringLiteral("Iron"), 26);
    ElementEntry* fe = m_doc->FilterElements().GetAt(0);
    fe->m_bChecked = false;
    fe->m_localLimits.AddRow({QStringLiteral("2000.5"), QStringLiteral("2100")});
    QByteArray bytes;
    const qint64 size = m_doc->SerializeToBytes(bytes, true);

    QByteArray expected;
    // Covers only the short string form, a single length byte followed by the text without a
    // terminator.
    const auto str = [&](const char* s) {
        expected.append(char(std::strlen(s)));
        expected.append(s);
    };
    const auto i32 = [&](int32_t v) {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        expected.append(b, 4);
    };
    // The name is stored before the symbol, the reverse of AddElement's argument order.
    str("Iron");
    str("Fe");
    i32(26);
    i32(0);
    i32(2);
    str("Min");
    expected.append(char(2));
    i32(0);
    str("Max");
    expected.append(char(2));
    i32(0);
    // Counts cells, not rows: one row across two columns gives 2.
    i32(2);
    str("2000.5");
    str("2100");
    // 72 + 4 + N x (strings + Z + tick + C + columns + K + cells) + 240
    EXPECT_EQ(size, 72 + 4 + expected.size() + 240);
    EXPECT_EQ(IntAt(bytes, 72), 1);
    EXPECT_EQ(bytes.mid(76, expected.size()), expected);
}

TEST_F(StoredForm, LongNameTakesThe0xFFPrefix)
{
    const QString name(300, QLatin1Char('n'));
    m_doc->AddElement(QStringLiteral("Xx"), name, 1);
    QByteArray bytes;
    m_doc->SerializeToBytes(bytes, true);
    // A length of 300 does not fit in one byte, so 0xFF at 76 announces a 16-bit little-endian
    // length at 77, and the text starts at 79.
    EXPECT_EQ(static_cast<unsigned char>(bytes[76]), 0xFF);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 77), 300);
    EXPECT_EQ(bytes.mid(79, 300), name.toLatin1());
}

TEST_F(StoredForm, ResultTableLayoutIsTakenBeforeTheColumnRecords)
{
    FakeViews views;
    views.Attach(*m_doc);
    // Fewer columns than the 30 stored slots, so both the filled and the untouched part of the
    // layout can be checked.
    views.table.m_nColumns = 7;
    QByteArray bytes;
    m_doc->SerializeToBytes(bytes, true);
    EXPECT_EQ(views.log.Count(QStringLiteral("Table.SaveColumnOrder")), 1);
    EXPECT_EQ(views.log.Count(QStringLiteral("Table.SaveColumnWidths")), 1);
    for (int i = 0; i < 30; ++i) {
        // The fake table reports a reversed order and widths from 100: slot 0 holds 6 and 100,
        // slot 6 holds 0 and 106. Slots 7 to 29 keep their defaults. Finding these values in the
        // bytes shows that the layout was fetched before the records were written.
        EXPECT_EQ(IntAt(bytes, 76 + 8 * i), i < 7 ? 6 - i : i);
        EXPECT_EQ(IntAt(bytes, 80 + 8 * i), i < 7 ? 100 + i : -2);
    }
}

TEST_F(StoredForm, RoundTripKeepsEverything)
{
    SetDistinctCriteria(*m_doc);
    m_doc->AddElement(QStringLiteral("Fe"), QStringLiteral("Iron"), 26);
    // Cyrillic text and a dash outside Latin-1 must survive, and the 400-character name below
    // takes the long length prefix.
    m_doc->AddElement(QStringLiteral("Cu"), QString::fromUtf8("Медь — Cuivre"), 29);
    m_doc->AddElement(QStringLiteral("Ag"), QString(400, QLatin1Char('a')), 47);
    ElementEntry* cu = m_doc->FilterElements().GetAt(1);
    cu->m_bChecked = false;
    cu->m_localLimits.AddRow({QStringLiteral("3240"), QStringLiteral("3250")});
    // Cells are kept as text, so one that is not a number must come back unchanged.
    cu->m_localLimits.AddRow({QString::fromUtf8("3270 ü"), QStringLiteral("3275")});
    m_doc->ColumnLayout().m_anColumnOrder[3] = 9;
    // The last of the 30 slots, to catch a loop that ends early.
    m_doc->ColumnLayout().m_anColumnWidth[29] = 77;
    QByteArray bytes;
    const qint64 size = m_doc->SerializeToBytes(bytes, true);
    ASSERT_EQ(size, bytes.size());

    CTarvoDoc other(*m_app);
    MessageBoxRecorder boxes;
    QByteArray copy = bytes;
    ASSERT_EQ(other.SerializeToBytes(copy, false), size);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(copy, bytes) << "loading leaves the array holding the stream";

    const FilterCriteria a = m_doc->Criteria(), b = other.Criteria();
    EXPECT_TRUE(a == b);
    EXPECT_EQ(other.IsInclusive(), m_doc->IsInclusive());
    EXPECT_EQ(other.CurrentElementIndex(), 2);
    EXPECT_EQ(other.ColumnLayout().m_anColumnOrder, m_doc->ColumnLayout().m_anColumnOrder);
    EXPECT_EQ(other.ColumnLayout().m_anColumnWidth, m_doc->ColumnLayout().m_anColumnWidth);
    ASSERT_EQ(other.FilterElements().GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        const ElementEntry* x = m_doc->FilterElements().GetAt(i);
        const ElementEntry* y = other.FilterElements().GetAt(i);
        EXPECT_EQ(y->m_strSymbol, x->m_strSymbol);
        EXPECT_EQ(y->m_strName, x->m_strName);
        EXPECT_EQ(y->m_nZ, x->m_nZ);
        EXPECT_EQ(y->m_bChecked, x->m_bChecked);
        ASSERT_EQ(y->m_localLimits.GetColumnCount(), 2);
        EXPECT_EQ(y->m_localLimits.GetColumnName(0), QStringLiteral("Min"));
        EXPECT_EQ(y->m_localLimits.GetColumn(1).m_nType, 2);
        ASSERT_EQ(y->m_localLimits.GetRowCount(), x->m_localLimits.GetRowCount());
        for (int r = 0; r < x->m_localLimits.GetRowCount(); ++r)
            for (int c = 0; c < 2; ++c) {
                QString p, q;
                x->m_localLimits.GetCell(r, c, p);
                y->m_localLimits.GetCell(r, c, q);
                EXPECT_EQ(q, p);
            }
    }
    // Storing the loaded document again also catches differences in anything written but not
    // compared field by field above.
    QByteArray again;
    other.SerializeToBytes(again, true);
    EXPECT_EQ(again, bytes);
}

TEST_F(StoredForm, ADamagedFormFailsCleanlyAndChangesNothing)
{
    SetDistinctCriteria(*m_doc);
    m_doc->AddElement(QStringLiteral("Fe"), QStringLiteral("Iron"), 26);
    m_doc->FilterElements().GetAt(0)->m_localLimits.AddRow({QStringLiteral("1"), QStringLiteral("2")});
    QByteArray bytes;
    m_doc->SerializeToBytes(bytes, true);

    std::vector<QByteArray> damaged;
    // Every proper prefix is tried, from the empty array to one byte short. A cut within the last
    // 240 bytes comes after complete criteria and element data, yet those must not reach the
    // document either.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        damaged.push_back(bytes.left(n));
    QByteArray negativeCount = bytes;
    // Offset 72 holds the element count; a negative count and one far beyond the data present must
    // both be refused.
    qToLittleEndian<qint32>(-1, negativeCount.data() + 72);
    damaged.push_back(negativeCount);
    QByteArray hugeCount = bytes;
    qToLittleEndian<qint32>(0x7FFFFFFF, hugeCount.data() + 72);
    damaged.push_back(hugeCount);

    for (QByteArray& form : damaged) {
        // A new recorder and document for each form, so the count of one message belongs to this
        // load alone.
        MessageBoxRecorder boxes;
        CTarvoDoc fresh(*m_app);
        // Taken by value, so it keeps the state from before the load.
        const FilterCriteria before = fresh.Criteria();
        EXPECT_EQ(fresh.SerializeToBytes(form, false), -1) << form.size();
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.LastText(), LoadResString(61340));
        EXPECT_EQ(boxes.Calls()[0].type, unsigned(MB_ICONEXCLAMATION));
        EXPECT_EQ(fresh.FilterElements().GetSize(), 0);
        const FilterCriteria after = fresh.Criteria();
        EXPECT_TRUE(before == after);
        EXPECT_EQ(fresh.ColumnLayout().m_anColumnWidth[0], -2);
    }
}

TEST_F(StoredForm, AddElementMakesATickedEntryWithMinAndMaxColumns)
{
    m_doc->AddElement(QStringLiteral("Ni"), QStringLiteral("Nickel"), 28);
    m_doc->AddElement(QStringLiteral("Cu"), QStringLiteral("Copper"), 29);
    ASSERT_EQ(m_doc->FilterElements().GetSize(), 2);
    // Cu was added second but sits at index 0, so an index must not be assumed to follow the order
    // of insertion.
    const ElementEntry* cu = m_doc->FilterElements().GetAt(0);
    EXPECT_EQ(cu->m_strSymbol, QStringLiteral("Cu"));
    EXPECT_TRUE(cu->m_bChecked);
    ASSERT_EQ(cu->m_localLimits.GetColumnCount(), 2);
    EXPECT_EQ(cu->m_localLimits.GetColumnName(0), QStringLiteral("Min"));
    EXPECT_EQ(cu->m_localLimits.GetColumnName(1), QStringLiteral("Max"));
    EXPECT_EQ(cu->m_localLimits.GetColumn(0).m_nType, 2);
    EXPECT_EQ(cu->m_localLimits.GetColumn(0).m_nSize, 0);
    EXPECT_EQ(m_doc->FindElement(QStringLiteral("Ni")), 1);
    // The symbol search is case-sensitive and gives -1 when nothing matches.
    EXPECT_EQ(m_doc->FindElement(QStringLiteral("ni")), -1);
    m_doc->FilterElements().GetAt(1)->m_bChecked = false;
    EXPECT_TRUE(m_doc->IsElementChecked(QStringLiteral("Cu")));
    EXPECT_FALSE(m_doc->IsElementChecked(QStringLiteral("Ni")));
    // An absent element also reads as unchecked, so false alone does not prove that the entry
    // exists.
    EXPECT_FALSE(m_doc->IsElementChecked(QStringLiteral("Fe")));
    EXPECT_EQ(m_doc->GetElementSymbol(1), QStringLiteral("Ni"));
    // With two entries, 2 is the first index past the end; both it and -1 give a null string.
    EXPECT_TRUE(m_doc->GetElementSymbol(2).isNull());
    EXPECT_TRUE(m_doc->GetElementSymbol(-1).isNull());
}

// No setter runs and no view is attached, so these values come from construction alone.
TEST_F(StoredForm, InitialValues)
{
    EXPECT_FALSE(m_doc->Report().m_bReportMenuBuilt);
    EXPECT_FALSE(m_doc->Report().m_bReportOutdated);
    EXPECT_EQ(m_doc->Report().m_strReportTemplate, QStringLiteral("e:\\Document10.wri"));
    EXPECT_TRUE(m_doc->RebuildsColumns());
    EXPECT_EQ(m_doc->UnitFactor(), 1.0f);
    EXPECT_EQ(m_doc->CurrentElementIndex(), 0);
    EXPECT_EQ(m_doc->Report().m_nReports, 0);
    EXPECT_EQ(m_doc->GroupID(), 0);
    EXPECT_TRUE(m_doc->Search().TempTables().isEmpty());
    EXPECT_FALSE(m_doc->ResultSet().IsOpen());
    EXPECT_FALSE(m_doc->ResultSet().IsOpen());
}
