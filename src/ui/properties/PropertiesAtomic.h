#pragma once

#include "properties/PropertiesFieldPage.h"

// Page 2 of the element property sheet: Atomic.
class CPropertiesAtomic : public CPropertiesFieldPage {
    Q_OBJECT
public:
    explicit CPropertiesAtomic(QWidget* parent = nullptr);
};
