#pragma once

#include "platform/MemFile.h"

#include <QByteArray>

// A memory file whose storage is a caller's byte array, so that a document
// can be written straight into a long-binary field and read back from one.
class CByteArrayFile : public CMemFile {
public:
    explicit CByteArrayFile(size_t growBytes = 1024) : CMemFile(growBytes) {}
    ~CByteArrayFile() override;

    // Attaches the array: the file's buffer is the array's data, its buffer
    // size and length the array's size.
    void SetArray(QByteArray* array, bool allowGrow = true);
    // Sets the array's size to the file's length, frees its spare capacity,
    // forgets it and returns it.
    QByteArray* Detach();
    void SetFilePath(const std::string& path) override { m_strPath = path; }

    bool m_bAllowGrow = true;
    QByteArray* m_pArray = nullptr;

protected:
    unsigned char* Alloc(size_t bytes) override;
    unsigned char* Realloc(unsigned char* buffer, size_t bytes) override;
    void Free(unsigned char* buffer) override;
};
