#pragma once

#include "properties/PropertiesFieldPage.h"

// Page 0 of the element property sheet: General.
class CPropertiesGeneral : public CPropertiesFieldPage {
    Q_OBJECT
public:
    explicit CPropertiesGeneral(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
