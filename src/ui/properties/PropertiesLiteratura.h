/*
 * Supplies the text page with its page and edit control numbers as strings and its caption; the
 * text arrives later through SetText.
 */
#pragma once

#include "properties/PropertiesTextPage.h"
#include "resources/ResourceIds.h"

// Page 4 of the element property sheet: Literature.
class CPropertiesLiteratura : public CPropertiesTextPage {
    Q_OBJECT
public:
    explicit CPropertiesLiteratura(QWidget* parent = nullptr)
        : CPropertiesTextPage(parent, QString::number(IDD_PROP_LITERATURE), QString::number(IDC_PROP_LITERATURE),
                              QStringLiteral("Literature"))
    {
    }
};
