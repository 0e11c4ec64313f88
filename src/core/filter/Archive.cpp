/*
 * Turns integers, floats, flags and strings into a compact byte stream and back. The insertion
 * operators encode each value and pass it to Write, which gathers bytes in m_buffer until Flush
 * hands them to the storage. The extraction operators take bytes through Read, which calls Fill
 * when the unread part of m_buffer, from m_nPos on, is too short. Values carry no type tags, so a
 * reader must extract the same types in the order they were written.
 */
#include "filter/Archive.h"

#include "filter/AnsiCodePage.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// Strings are read in pieces of this size, so a damaged length cannot make
// the reader reserve more memory than the stream really holds.
constexpr qint64 kReadPiece = 64 * 1024;
// Shares the 16-bit length field, which is why lengths from 0xFFFE up take the 32-bit form.
constexpr quint16 kUnicodeMarker = 0xFFFE;
} // namespace

const char* CArchiveException::what() const noexcept
{
    switch (m_cause) {
    case endOfFile:
        return "archive: unexpected end of data";
    case badSchema:
        return "archive: malformed data";
    default:
        return "archive: error";
    }
}

// The storage is borrowed and must outlive the archive's use. Buffer sizes below 16, negative ones
// included, become 16.
CArchive::CArchive(CArchiveStorage* storage, Mode mode, int bufferSize)
    : m_pStorage(storage), m_mode(mode), m_nBufferSize(std::max(bufferSize, 16))
{
}

void CArchive::Flush()
{
    if (IsStoring() && !m_buffer.isEmpty()) {
        m_pStorage->WriteBytes(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
    }
}

void CArchive::Close()
{
    Flush();
    // When loading, this drops bytes read ahead but not yet consumed.
    m_buffer.clear();
    m_nPos = 0;
}

void CArchive::Write(const char* data, qint64 size)
{
    // The block is appended whole before the size test, so a large one reaches the storage in a
    // single WriteBytes call.
    m_buffer.append(data, size);
    if (m_buffer.size() >= m_nBufferSize)
        Flush();
}

void CArchive::Fill(qint64 needed)
{
    // Dropping the consumed bytes makes the unread ones start at 0, so the buffer size below
    // counts unread bytes only.
    if (m_nPos > 0) {
        m_buffer.remove(0, m_nPos);
        m_nPos = 0;
    }
    while (m_buffer.size() < needed && !m_bAtEnd) {
        // With 10 bytes unread, a need of 12 still asks for a full buffer of 4096, while a need of
        // 65536 asks for the missing 65526.
        const qint64 want = std::max(m_nBufferSize, needed - m_buffer.size());
        const qint64 old = m_buffer.size();
        m_buffer.resize(old + want);
        const qint64 got = m_pStorage->ReadBytes(m_buffer.data() + old, want);
        // Cuts off the part the storage did not fill. A short read only repeats the loop; zero or
        // a negative result ends reading for good.
        m_buffer.resize(old + std::max<qint64>(got, 0));
        if (got <= 0)
            m_bAtEnd = true;
    }
    if (m_buffer.size() < needed)
        throw CArchiveException(CArchiveException::endOfFile);
}

void CArchive::Read(char* data, qint64 size)
{
    if (m_buffer.size() - m_nPos < size)
        Fill(size);
    std::memcpy(data, m_buffer.constData() + m_nPos, static_cast<size_t>(size));
    m_nPos += size;
}

CArchive& CArchive::operator<<(int32_t v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    Write(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(uint8_t v)
{
    const char b = static_cast<char>(v);
    Write(&b, 1);
    return *this;
}

CArchive& CArchive::operator<<(float v)
{
    quint32 bits;
    static_assert(sizeof bits == sizeof v);
    // Copying the bits keeps the exact value, NaN payloads included, without breaking the aliasing
    // rules.
    std::memcpy(&bits, &v, sizeof bits);
    char b[4];
    qToLittleEndian<quint32>(bits, b);
    Write(b, 4);
    return *this;
}

CArchive& CArchive::operator<<(bool v)
{
    return *this << int32_t(v ? 1 : 0);
}

// 254 is stored as FE, 255 as FF FF 00, and 65534 as FF FF FF FE FF 00 00.
void CArchive::WriteStringLength(quint32 length)
{
    char b[4];
    if (length < 255) {
        *this << uint8_t(length);
    } else if (length < 0xFFFE) {
        *this << uint8_t(0xFF);
        qToLittleEndian<quint16>(quint16(length), b);
        Write(b, 2);
    } else {
        *this << uint8_t(0xFF);
        qToLittleEndian<quint16>(0xFFFF, b);
        Write(b, 2);
        qToLittleEndian<quint32>(length, b);
        Write(b, 4);
    }
}

CArchive& CArchive::operator<<(const QString& v)
{
    bool ansi = false;
    const QByteArray bytes = EncodeAnsi(v, &ansi);
    if (ansi) {
        WriteStringLength(quint32(bytes.size()));
        Write(bytes.constData(), bytes.size());
        return *this;
    }
    // A lone U+03A9, which Windows-1252 lacks, becomes FF FE FF 01 A9 03: marker, count 1, then
    // the unit.
    char b[2];
    *this << uint8_t(0xFF);
    qToLittleEndian<quint16>(kUnicodeMarker, b);
    Write(b, 2);
    WriteStringLength(quint32(v.size()));
    for (const QChar c : v) {
        qToLittleEndian<quint16>(c.unicode(), b);
        Write(b, 2);
    }
    return *this;
}

CArchive& CArchive::operator>>(int32_t& v)
{
    char b[4];
    Read(b, 4);
    v = qFromLittleEndian<qint32>(b);
    return *this;
}

CArchive& CArchive::operator>>(uint8_t& v)
{
    char b;
    Read(&b, 1);
    v = static_cast<uint8_t>(b);
    return *this;
}

CArchive& CArchive::operator>>(float& v)
{
    char b[4];
    Read(b, 4);
    const quint32 bits = qFromLittleEndian<quint32>(b);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator>>(bool& v)
{
    int32_t i = 0;
    *this >> i;
    v = i != 0;
    return *this;
}

quint32 CArchive::ReadStringLength(bool& unicode)
{
    unicode = false;
    for (;;) {
        uint8_t b8 = 0;
        *this >> b8;
        if (b8 < 0xFF)
            return b8;
        char b[4];
        Read(b, 2);
        const quint16 w = qFromLittleEndian<quint16>(b);
        if (w == kUnicodeMarker) {
            if (unicode)
                throw CArchiveException(CArchiveException::badSchema);
            // The real length follows the marker in the usual form, so the loop runs once more; a
            // second marker is rejected.
            unicode = true;
            continue;
        }
        if (w < 0xFFFF)
            return w;
        Read(b, 4);
        const quint32 d = qFromLittleEndian<quint32>(b);
        if (d == 0xFFFFFFFF) // 64-bit lengths are never written
            throw CArchiveException(CArchiveException::badSchema);
        return d;
    }
}

CArchive& CArchive::operator>>(QString& v)
{
    bool unicode = false;
    // Widened to 64 bits so that doubling a large 32-bit count cannot overflow.
    const qint64 units = ReadStringLength(unicode);
    const qint64 total = unicode ? units * 2 : units;
    QByteArray bytes;
    while (bytes.size() < total) {
        const qint64 piece = std::min(kReadPiece, total - bytes.size());
        const qint64 old = bytes.size();
        bytes.resize(old + piece);
        Read(bytes.data() + old, piece);
    }
    if (!unicode) {
        v = DecodeAnsi(bytes);
        return *this;
    }
    // The result is built aside, so v keeps its old value if a read throws.
    QString text;
    text.resize(units);
    for (qint64 i = 0; i < units; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    v = text;
    return *this;
}
