#pragma once

#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

class QTreeWidget;

// "Information on Tarvolin Lines Database" (dialog 182): for each line
// table, every element with lines, its wavelength range and line count.
class CInformationDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_INFORMATION;

    explicit CInformationDlg(QWidget* parent = nullptr);

    QTreeWidget* List(int id) const;
    // Fills one list from table T of the lines database; false when a
    // database error ended the filling (the rows added so far stay).
    bool FillList(QTreeWidget* list, const QString& table);

protected:
    bool OnInitDialog() override;

private:
    QTreeWidget* m_pByElements;
    QTreeWidget* m_pByWaves;
};
