#pragma once

#include "platform/Dialog.h"

class CTarvoDoc;
class QLabel;
class QLineEdit;

// "Limitations on Elements": the lower and upper bound of one local
// wavelength window, each within the wavelength range of the table the
// criteria form names, in the filter's unit. OK closes only with valid
// bounds whose minimum does not exceed the maximum.
class CLocalLimitsDlg : public CDialog {
    Q_OBJECT
public:
    // The allowed range from the document's table choice and unit; the
    // dialog names the current element and the unit.
    explicit CLocalLimitsDlg(const CTarvoDoc& doc, QWidget* parent = nullptr);
    CLocalLimitsDlg(float boundMin, float boundMax, QWidget* parent = nullptr);

    // save true reads and checks both edits (the maximum first); false shows
    // the values.
    void UpdateData(bool save);
    void OnOK() override;

    QLineEdit* MinEdit() const { return m_pMin; }
    QLineEdit* MaxEdit() const { return m_pMax; }
    // "Fe (Iron), in angstroms": whose window it is and in which unit.
    QString Subject() const;

    double m_dMax = 0;
    double m_dMin = 0;
    float m_fBoundMax = 0;
    float m_fBoundMin = 0;
    bool m_bValid = true;

protected:
    bool OnInitDialog() override;

private:
    void BuildControls();
    // Names the element and the unit on the dialog and its fields.
    void SetSubject(const QString& element, bool nanometres);

    QLineEdit* m_pMin = nullptr;
    QLineEdit* m_pMax = nullptr;
    QLabel* m_pSubject = nullptr;
    QLabel* m_pMinLabel = nullptr;
    QLabel* m_pMaxLabel = nullptr;
};
