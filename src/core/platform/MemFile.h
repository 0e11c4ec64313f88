#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Failure of a file operation; a memory file that may not grow reports a full disk.
class CFileException : public std::runtime_error {
public:
    enum Cause { none = 0, generic = 1, diskFull = 14, endOfFile = 15 };
    CFileException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}
    Cause m_cause;
};

// A file held in memory. The buffer is managed through the virtual Alloc,
// Realloc and Free, so that a derived class can keep it elsewhere.
class CMemFile {
public:
    explicit CMemFile(size_t growBytes = 1024) : m_nGrowBytes(growBytes) {}
    virtual ~CMemFile();
    CMemFile(const CMemFile&) = delete;
    CMemFile& operator=(const CMemFile&) = delete;

    enum SeekPosition { begin = 0, current = 1, end = 2 };

    // Copies up to count bytes from the current position; returns how many.
    size_t Read(void* buffer, size_t count);
    // Raises CFileException (diskFull) when the buffer cannot grow.
    void Write(const void* buffer, size_t count);
    int64_t Seek(int64_t offset, SeekPosition from);
    void SeekToBegin() { Seek(0, begin); }
    size_t GetPosition() const { return m_nPosition; }
    size_t GetLength() const { return m_nFileSize; }
    void SetLength(size_t newLength);
    virtual void SetFilePath(const std::string& path) { m_strPath = path; }
    const std::string& GetFilePath() const { return m_strPath; }
    // Frees the buffer (through Free) and empties the file.
    void Close();
    bool HasBuffer() const { return m_lpBuffer != nullptr; }

protected:
    virtual unsigned char* Alloc(size_t bytes);
    virtual unsigned char* Realloc(unsigned char* buffer, size_t bytes);
    virtual void Free(unsigned char* buffer);
    void GrowFile(size_t newSize);

    size_t m_nGrowBytes;
    size_t m_nPosition = 0;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    unsigned char* m_lpBuffer = nullptr;
    std::string m_strPath;
};
