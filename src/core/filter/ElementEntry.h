#pragma once

#include "filter/StringTable.h"

#include <QString>

// One element of a filter, with its own wavelength windows ("Min", "Max").
struct ElementEntry {
    int32_t m_nZ = 0;
    QString m_strSymbol;
    QString m_strName;
    bool m_bChecked = true;
    CStringTable m_localLimits;
};
