/*
 * Implements a growing byte buffer with one position shared by reading and writing. File length
 * and buffer size are separate: Write and SetLength move the length and call GrowFile only when
 * the buffer is too small. Failures to grow are raised before position or length change.
 */
#include "platform/MemFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CMemFile::~CMemFile()
{
    // In this destructor Free is CMemFile's own version, so a derived class that overrides the
    // allocation must call Close in its own destructor.
    if (m_lpBuffer)
        Close();
}

unsigned char* CMemFile::Alloc(size_t bytes)
{
    return static_cast<unsigned char*>(std::malloc(bytes));
}

unsigned char* CMemFile::Realloc(unsigned char* buffer, size_t bytes)
{
    return static_cast<unsigned char*>(std::realloc(buffer, bytes));
}

void CMemFile::Free(unsigned char* buffer)
{
    std::free(buffer);
}

void CMemFile::GrowFile(size_t newSize)
{
    if (newSize <= m_nBufferSize)
        return;
    size_t target = m_nBufferSize;
    // A growth step of 0 fixes the buffer size; the loop below would never end with it.
    if (m_nGrowBytes == 0)
        throw CFileException(CFileException::diskFull, "The memory file cannot grow.");
    // Grows in whole steps: from 0 with a step of 1024, a request for 1500 bytes gives 2048.
    while (target < newSize)
        target += m_nGrowBytes;
    // The result is kept apart until checked, because a failed realloc leaves the old buffer valid
    // and still owned.
    unsigned char* p = m_lpBuffer ? Realloc(m_lpBuffer, target) : Alloc(target);
    if (!p)
        throw CFileException(CFileException::diskFull, "The memory file is full.");
    m_lpBuffer = p;
    m_nBufferSize = target;
}

size_t CMemFile::Read(void* buffer, size_t count)
{
    // Seek may place the position past the end; without this test the unsigned subtraction below
    // would wrap to a huge count.
    if (m_nPosition >= m_nFileSize)
        return 0;
    const size_t n = std::min(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* buffer, size_t count)
{
    if (count == 0)
        return;
    if (m_nPosition + count > m_nBufferSize)
        GrowFile(m_nPosition + count);
    std::memcpy(m_lpBuffer + m_nPosition, buffer, count);
    m_nPosition += count;
    // Overwriting bytes inside the file leaves its length alone; only writing past the end extends
    // it.
    m_nFileSize = std::max(m_nFileSize, m_nPosition);
}

int64_t CMemFile::Seek(int64_t offset, SeekPosition from)
{
    const int64_t base = from == begin     ? 0
                         : from == current ? static_cast<int64_t>(m_nPosition)
                                           : static_cast<int64_t>(m_nFileSize);
    const int64_t target = base + offset;
    if (target < 0)
        throw CFileException(CFileException::generic, "Seek before the start of the memory file.");
    m_nPosition = static_cast<size_t>(target);
    return target;
}

void CMemFile::SetLength(size_t newLength)
{
    if (newLength > m_nBufferSize)
        GrowFile(newLength);
    // Shortening pulls the position back to the new end, while the buffer keeps its size.
    if (newLength < m_nPosition)
        m_nPosition = newLength;
    m_nFileSize = newLength;
}

void CMemFile::Close()
{
    if (m_lpBuffer)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
}
