#pragma once

#include "properties/PropertiesFieldPage.h"

// Page 1 of the element property sheet: Physical Properties.
class CPropertiesPhisical : public CPropertiesFieldPage {
    Q_OBJECT
public:
    explicit CPropertiesPhisical(QWidget* parent = nullptr);
};
