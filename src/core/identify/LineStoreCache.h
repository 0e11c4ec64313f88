#pragma once

#include "identify/LineStore.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class ILinesContext;

// The line store of the last identification, kept while the same lines
// database (same file, same size and time) is searched with the same table
// and minimum intensity, so that a second peak list is ranked without
// reading the lines again.
class CLineStoreCache {
public:
    // The store, loaded when needed (with the context's busy indication);
    // null with the reason when the lines database is closed or cannot be read.
    std::shared_ptr<const CLineStore> Get(ILinesContext& context, LineTable table, std::optional<double> minIntensity,
                                          QString* error);
    void Clear() { m_pStore.reset(); }

private:
    struct Key {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        LineTable table = LineTable::WaveLengths;
        std::optional<double> minIntensity;
        bool operator==(const Key&) const = default;
    };
    Key m_key;
    std::shared_ptr<const CLineStore> m_pStore;
};
