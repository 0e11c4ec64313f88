/*
 * Supplies the text page with its page and edit control numbers as strings and its caption; the
 * text arrives later through SetText.
 */
#pragma once

#include "properties/PropertiesTextPage.h"
#include "resources/ResourceIds.h"

// Page 3 of the element property sheet: History.
class CPropertiesHistory : public CPropertiesTextPage {
    Q_OBJECT
public:
    explicit CPropertiesHistory(QWidget* parent = nullptr)
        : CPropertiesTextPage(parent, QString::number(IDD_PROP_HISTORY), QString::number(IDC_PROP_HISTORY),
                              QStringLiteral("History"))
    {
    }
};
