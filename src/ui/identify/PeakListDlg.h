#pragma once

#include "identify/IdentifyResult.h"
#include "identify/PeakList.h"
#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

class CGroupChoiceCombo;
class ILinesContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "Identify a Peak List": the peaks from a file or the clipboard, their unit
// and medium, the tolerance (each line's precision, or a fixed one in the
// list's unit), the elements to consider, the table and a minimum
// intensity. The dialog reads the list as soon as it has one and says in
// itself how many peaks it read, which rows it left out and why, or why it
// refuses the list; "Identify" is enabled only with peaks to identify.
class CPeakListDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_IDENTIFY_PEAKS;

    explicit CPeakListDlg(ILinesContext& context, QWidget* parent = nullptr);
    ~CPeakListDlg() override;

    // Reads the file named in the field; false when it has no peaks.
    bool ReadFile();
    // Reads the clipboard's text as a list.
    bool ReadClipboard();
    // Reads the chosen file through a file dialog.
    void OnBrowse();
    void OnOK() override;

    // Once the dialog closed with OK: the list and what to compare it with
    // (tolerance in Å, the elements of the chosen group).
    const CPeakList& List() const { return m_list; }
    const IdentifyParams& Params() const { return m_params; }

    QLineEdit* FileField() const { return m_pFile; }
    QLineEdit* ToleranceField() const { return m_pTolerance; }
    QLineEdit* MinIntensityField() const { return m_pMinIntensity; }
    QRadioButton* NanometreButton() const { return m_pNanometres; }
    QRadioButton* VacuumButton() const { return m_pVacuum; }
    QRadioButton* FixedToleranceButton() const { return m_pFixed; }
    QComboBox* TableChoice() const { return m_pTable; }
    CGroupChoiceCombo* GroupChoice() const { return m_pGroup; }
    QPlainTextEdit* Report() const { return m_pReport; }
    QPushButton* IdentifyButton() const { return m_pIdentify; }

signals:
    // The Groups dialog run from here saved changes.
    void groupsChanged();

protected:
    bool OnInitDialog() override;

private:
    PeakListFormat Format() const;
    // Reads the list again from where it came, in the present unit and medium.
    void Reread();
    void ShowList(const QString& refusal = QString());
    void ShowError(const QString& text);
    void OnGroups();
    void SaveSettings() const;

    ILinesContext& m_context;
    CPeakList m_list;
    IdentifyParams m_params;
    bool m_bFromClipboard = false;
    QString m_strClipboardText;

    QLineEdit* m_pFile = nullptr;
    QRadioButton* m_pAngstroms = nullptr;
    QRadioButton* m_pNanometres = nullptr;
    QRadioButton* m_pAir = nullptr;
    QRadioButton* m_pVacuum = nullptr;
    QRadioButton* m_pOwnPrecision = nullptr;
    QRadioButton* m_pFixed = nullptr;
    QLineEdit* m_pTolerance = nullptr;
    QLabel* m_pToleranceUnit = nullptr;
    CGroupChoiceCombo* m_pGroup = nullptr;
    QComboBox* m_pTable = nullptr;
    QLineEdit* m_pMinIntensity = nullptr;
    QPlainTextEdit* m_pReport = nullptr;
    QPushButton* m_pIdentify = nullptr;
};
