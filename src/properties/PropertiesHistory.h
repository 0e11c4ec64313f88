#pragma once

#include "properties/PropertiesTextPage.h"

// Page 3 of the element property sheet: History.
class CPropertiesHistory : public CPropertiesTextPage {
    Q_OBJECT
public:
    explicit CPropertiesHistory(QWidget* parent = nullptr)
        : CPropertiesTextPage(parent, QStringLiteral("194"), QStringLiteral("1118"), QStringLiteral("History"))
    {
    }
};
