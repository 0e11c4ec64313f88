#pragma once

#include "identify/LinesNear.h"
#include "resources/ResourceIds.h"

#include <QWidget>
#include <optional>

class CCopyTableView;
class CGroupChoiceCombo;
class CNearLinesModel;
class ILinesContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Lines Near a Wavelength": a wavelength, a tolerance (empty: each line's
// own precision), the unit, the table, the elements (all, or a group) and a
// minimum intensity; Enter shows at once every line within the tolerance,
// nearest first. Up and Down in the wavelength field step to the next line
// below or above. A value the window cannot read is named in the window
// itself, never in a box. Ctrl+C copies the chosen rows as tab-separated
// text. The fields keep their last values, also between runs.
class CLinesNearWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_LINES_NEAR;

    explicit CLinesNearWnd(ILinesContext& context, QWidget* parent = nullptr);
    ~CLinesNearWnd() override;

    // Looks up the lines for the fields; false when a field could not be
    // read or the lines database cannot be asked (the window says why).
    bool Lookup();
    // To the next line above (up) or below the typed wavelength, then Lookup.
    bool Step(bool up);
    // The chosen rows on the clipboard; false when none is chosen.
    bool CopySelectedRows();
    // Puts the focus into the wavelength field, its text selected.
    void FocusWavelength();
    // Reads the groups of the user again (after a log-on, say).
    void ReloadGroups();

    QLineEdit* WaveField() const { return m_pWave; }
    QLineEdit* ToleranceField() const { return m_pTolerance; }
    QLineEdit* MinIntensityField() const { return m_pMinIntensity; }
    QComboBox* TableChoice() const { return m_pTable; }
    CGroupChoiceCombo* GroupChoice() const { return m_pGroup; }
    QRadioButton* NanometreButton() const { return m_pNanometres; }
    QLabel* MessageLabel() const { return m_pMessage; }
    CCopyTableView* LinesTable() const { return m_pLines; }
    CNearLinesModel& Model() const { return *m_pModel; }

signals:
    // The Groups dialog run from here saved changes.
    void groupsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The query from the fields, or none with the message shown.
    std::optional<NearQuery> ReadQuery();
    void ShowMessage(const QString& text, bool error);
    void OnUnitChanged(bool nanometres);
    void OnGroups();
    void SaveSettings() const;
    void RestoreSettings();
    WaveUnit Unit() const;
    QString UnitName() const;

    ILinesContext& m_context;
    QLineEdit* m_pWave = nullptr;
    QLineEdit* m_pTolerance = nullptr;
    QRadioButton* m_pAngstroms = nullptr;
    QRadioButton* m_pNanometres = nullptr;
    QLabel* m_pToleranceUnit = nullptr;
    QComboBox* m_pTable = nullptr;
    CGroupChoiceCombo* m_pGroup = nullptr;
    QLineEdit* m_pMinIntensity = nullptr;
    QLabel* m_pMessage = nullptr;
    CCopyTableView* m_pLines = nullptr;
    CNearLinesModel* m_pModel = nullptr;
    bool m_bShown = false; // a lookup has shown lines, so a changed choice looks up again
};
