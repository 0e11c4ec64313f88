/*
 * Keeps the owned elements sorted by the stored bytes of their symbols. Add places each entry with
 * CompareSymbols, so changing the symbol of an entry already inside can break the order. Lookups
 * scan from the front and do not depend on it.
 */
#include "filter/ElementEntryArray.h"

#include "filter/AnsiCodePage.h"

namespace {
// The stored bytes of a symbol; texts outside the code page fall back to
// UTF-8, which keeps the order of the ASCII symbols the database holds.
QByteArray SymbolBytes(const QString& s)
{
    bool ok = false;
    QByteArray bytes = EncodeAnsi(s, &ok);
    return ok ? bytes : s.toUtf8();
}
} // namespace

int CElementEntryArray::CompareSymbols(const QString& a, const QString& b)
{
    const QByteArray x = SymbolBytes(a);
    const QByteArray y = SymbolBytes(b);
    const int n = std::min<int>(x.size(), y.size());
    for (int i = 0; i < n; ++i) {
        // Compared unsigned, so a byte such as 0xE9 sorts after the ASCII letters even where char
        // is signed.
        const auto cx = static_cast<unsigned char>(x[i]);
        const auto cy = static_cast<unsigned char>(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    // With a common prefix the shorter symbol comes first: "C" before "Ca".
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

// The entry must not be null, since its symbol is read once the array holds anything.
int CElementEntryArray::Add(std::unique_ptr<ElementEntry> entry)
{
    size_t i = 0;
    while (i < m_entries.size() && CompareSymbols(m_entries[i]->m_strSymbol, entry->m_strSymbol) <= 0)
        ++i;
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(i), std::move(entry));
    return static_cast<int>(i);
}

void CElementEntryArray::RemoveAt(int i)
{
    if (i >= 0 && i < GetSize())
        m_entries.erase(m_entries.begin() + i);
}

int CElementEntryArray::FindZBySymbol(const QString& symbol) const
{
    for (const auto& e : m_entries)
        if (e->m_strSymbol == symbol)
            return e->m_nZ;
    return -1;
}

ElementEntry* CElementEntryArray::FindByZ(int z) const
{
    for (const auto& e : m_entries)
        if (e->m_nZ == z)
            return e.get();
    return nullptr;
}
