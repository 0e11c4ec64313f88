#pragma once

#include "filter/ElementEntry.h"

#include <memory>
#include <vector>

// The filter's elements, owned, kept in ascending order of symbol by byte
// comparison ("Ag" before "Al", every capital before every small letter).
class CElementEntryArray {
public:
    CElementEntryArray() = default;
    virtual ~CElementEntryArray() = default;
    CElementEntryArray(CElementEntryArray&&) = default;
    CElementEntryArray& operator=(CElementEntryArray&&) = default;

    // Inserts before the first entry whose symbol is greater; an entry with a
    // symbol already present goes after those. Returns its index.
    int Add(std::unique_ptr<ElementEntry> entry);
    int GetSize() const { return static_cast<int>(m_entries.size()); }
    int GetCount() const { return GetSize(); }
    // No range check: 0 <= i < GetSize().
    ElementEntry* GetAt(int i) const { return m_entries[static_cast<size_t>(i)].get(); }
    ElementEntry& ElementAt(int i) { return *m_entries[static_cast<size_t>(i)]; }
    ElementEntry* operator[](int i) const { return GetAt(i); }
    void RemoveAt(int i);
    void RemoveAll() { m_entries.clear(); }

    // Atomic number of the first entry with this symbol, or -1.
    int FindZBySymbol(const QString& symbol) const;
    // First entry with this atomic number, or null.
    ElementEntry* FindByZ(int z) const;

    // Byte-wise order of two symbols as they are stored.
    static int CompareSymbols(const QString& a, const QString& b);

private:
    std::vector<std::unique_ptr<ElementEntry>> m_entries;
};
