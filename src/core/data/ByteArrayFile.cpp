/*
 * Lets the memory file work directly in a caller's byte array, which it resizes but never deletes.
 * SetArray attaches the array, the allocation overrides resize it as storage, and Detach trims it
 * and hands it back.
 */
#include "data/ByteArrayFile.h"

CByteArrayFile::~CByteArrayFile()
{
    if (HasBuffer())
        Close();
}

void CByteArrayFile::SetArray(QByteArray* array, bool allowGrow)
{
    m_pArray = array;
    m_bAllowGrow = allowGrow;
    // An empty array gives a null buffer, because data() would still return a non-null pointer
    // with no storage behind it.
    m_lpBuffer = array && !array->isEmpty() ? reinterpret_cast<unsigned char*>(array->data()) : nullptr;
    m_nBufferSize = array ? static_cast<size_t>(array->size()) : 0;
    m_nFileSize = m_nBufferSize;
    m_nPosition = 0;
}

QByteArray* CByteArrayFile::Detach()
{
    QByteArray* array = m_pArray;
    if (array) {
        // Drops the unused tail of the buffer: with 2048 bytes allocated and a length of 1500, the
        // array ends at 1500.
        array->resize(static_cast<qsizetype>(m_nFileSize));
        array->squeeze();
    }
    m_pArray = nullptr;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    return array;
}

unsigned char* CByteArrayFile::Alloc(size_t bytes)
{
    if (!m_pArray)
        return nullptr;
    m_pArray->resize(static_cast<qsizetype>(bytes));
    return reinterpret_cast<unsigned char*>(m_pArray->data());
}

unsigned char* CByteArrayFile::Realloc(unsigned char*, size_t bytes)
{
    if (!m_bAllowGrow || !m_pArray)
        return nullptr;
    // Resizing keeps the old bytes but may move them, so the pointer returned here replaces any
    // earlier one.
    m_pArray->resize(static_cast<qsizetype>(bytes));
    return reinterpret_cast<unsigned char*>(m_pArray->data());
}

void CByteArrayFile::Free(unsigned char*)
{
    if (m_pArray)
        m_pArray->resize(0);
}
