#pragma once

#include "filter/TarvoViews.h"
#include "platform/WndView.h"

#include <QWidget>

class CTarvoDoc;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
struct LineLimits;

// The criteria form of a filter window (its top middle pane): the table to
// search, the wavelength window and its unit, the ionisation stages, the
// excitation energy or the arc and spark intensities, the light source and
// the lines extension with its Delta. The form keeps its own copy of the
// criteria; the document pulls it whole after it passed the checks and
// pushes its own when a stored filter is shown. Every change the user makes
// tells the frame that the shown result is out of date (UM_FILTERCHANGED).
// Controls carry their numbers as object names.
class CLimitView : public QWidget, public CWndView, public ICriteriaView {
    Q_OBJECT
public:
    explicit CLimitView(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    ~CLimitView() override;

    // --- what the document calls ---
    bool ReadCriteria(FilterCriteria& criteria) override;
    FilterCriteria ReadShownCriteria() override;
    void ShowCriteria(const FilterCriteria& criteria) override;
    QString GetSourceItemText(int index) const override;
    void FillIonisationLists(int highest) override;
    QString GetControlText(int id) const override;
    // The values of a new filter, shown, and the change reported.
    void ResetToInitialValues() override;
    void ApplyTableChoiceToControls() override;
    void ApplyExtensionToControls() override;

    // Fills the lists and shows the values of a new filter or the document's.
    void OnInitialUpdate() override;
    // Document updates leave the form alone.
    void OnUpdate(CView* sender, qintptr hint, QObject* hintObject) override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;

    // The exchange: save true reads the controls into the fields (and, while
    // m_bValidate is set, checks the ranges), leaving m_bInvalid set when a
    // field was rejected; save false shows the fields.
    void UpdateData(bool save);
    // The fields of a new filter over the database's ranges.
    void SetInitialValues();
    bool ValidateRanges();

    // --- the form's copy of the criteria ---
    bool m_bInvalid = false;
    const LineLimits* m_pLimits = nullptr;
    // The values of the fields and lists; the radios and the check box
    // hold the rest (FormCriteria).
    FilterCriteria m_fields;
    // The unit in which the wavelength fields and Delta are expressed now.
    bool m_bNanometresShown = false;
    bool m_bValidate = true;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildMessageMap();
    CTarvoDoc* Document() const;
    const LineLimits& Limits() const;
    QLineEdit* Edit(int id) const;
    void FillSourceList();
    void PostFilterChanged();
    void OnCriteriaRadio(int id);
    void OnLinesExtension();
    // The fields and the states of the radios and the check box.
    FilterCriteria FormCriteria() const;
    void SetFields(const FilterCriteria& c);
    // Reads every field it can, without messages.
    void ReadFieldsQuietly();
    // The edit with the focus when it belongs to this form.
    QLineEdit* FocusEdit() const;

    QRadioButton* m_pByWavelengths = nullptr;
    QRadioButton* m_pByElements = nullptr;
    QRadioButton* m_pAngstroms = nullptr;
    QRadioButton* m_pNanometres = nullptr;
    QRadioButton* m_pOverlapping = nullptr;
    QRadioButton* m_pNonoverlapping = nullptr;
    QCheckBox* m_pLinesExtension = nullptr;
    QComboBox* m_pIonisationMin = nullptr;
    QComboBox* m_pIonisationMax = nullptr;
    QComboBox* m_pSource = nullptr;
    QButtonGroup* m_pTableGroup = nullptr;
    QButtonGroup* m_pUnitGroup = nullptr;
    QButtonGroup* m_pOverlapGroup = nullptr;
    QWidget* m_pPage = nullptr;
    // Nonzero while the document's values are pushed into the controls:
    // the form then matches the document and reports nothing.
    int m_nQuiet = 0;
};
