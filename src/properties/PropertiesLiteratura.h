#pragma once

#include "properties/PropertiesTextPage.h"

// Page 4 of the element property sheet: Literature.
class CPropertiesLiteratura : public CPropertiesTextPage {
    Q_OBJECT
public:
    explicit CPropertiesLiteratura(QWidget* parent = nullptr)
        : CPropertiesTextPage(parent, QStringLiteral("197"), QStringLiteral("1120"), QStringLiteral("Literature"))
    {
    }
};
