#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>

// A stored form that ends early or holds values no writer produces.
class CArchiveException : public std::exception {
public:
    enum Cause { generic = 1, endOfFile = 3, badSchema = 7 };
    explicit CArchiveException(Cause cause) : m_cause(cause) {}
    Cause m_cause;
    const char* what() const noexcept override;
};

// Where an archive's bytes come from or go to.
class CArchiveStorage {
public:
    virtual ~CArchiveStorage() = default;
    // Reads up to maxSize bytes; fewer (0 at the end) when the storage ends.
    virtual qint64 ReadBytes(char* data, qint64 maxSize) = 0;
    virtual void WriteBytes(const char* data, qint64 size) = 0;
};

// Adapts any file object with Read(void*, n) and Write(const void*, n).
template <class File> class CArchiveFileStorage : public CArchiveStorage {
public:
    explicit CArchiveFileStorage(File& file) : m_file(file) {}
    qint64 ReadBytes(char* data, qint64 maxSize) override
    {
        return static_cast<qint64>(m_file.Read(data, static_cast<size_t>(maxSize)));
    }
    void WriteBytes(const char* data, qint64 size) override { m_file.Write(data, static_cast<size_t>(size)); }

private:
    File& m_file;
};

// The binary archive of stored documents: little-endian integers, IEEE
// single floats, BOOL as a 32-bit integer, and strings with a length prefix
// of one byte (below 255), 0xFF plus 16 bits (below 0xFFFE) or 0xFF, 0xFFFF
// plus 32 bits. A string is stored in Windows-1252 when all its characters
// have a byte there; any other string is stored losslessly as UTF-16LE behind
// the marker 0xFF 0xFFFE, followed by the usual prefix with its count of
// UTF-16 units. Reading raises CArchiveException on a truncated or malformed
// stream.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    CArchive(CArchiveStorage* storage, Mode mode, int bufferSize = 4096);
    // Without Close, bytes still buffered for writing are dropped.
    ~CArchive() = default;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    void Flush();
    void Close();

    void Write(const char* data, qint64 size);
    // Reads exactly size bytes or raises endOfFile.
    void Read(char* data, qint64 size);

    CArchive& operator<<(int32_t v);
    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(bool v); // as a 32-bit 0 or 1
    CArchive& operator<<(const QString& v);

    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(bool& v); // any non-zero value is TRUE
    CArchive& operator>>(QString& v);

    void WriteStringLength(quint32 length);
    // The length of the next string; unicode tells whether its UTF-16 marker came first.
    quint32 ReadStringLength(bool& unicode);

private:
    void Fill(qint64 needed);

    CArchiveStorage* m_pStorage;
    Mode m_mode;
    qint64 m_nBufferSize;
    QByteArray m_buffer;
    qint64 m_nPos = 0; // next unread byte of m_buffer when loading
    bool m_bAtEnd = false;
};
