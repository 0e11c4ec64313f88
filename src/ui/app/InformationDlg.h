#pragma once

#include "platform/Dialog.h"
#include "resources/ResourceIds.h"

class CProgramFiles;
class QLabel;
class QTreeWidget;

// "Information on Tarvolin Lines Database" (dialog 182): for each line
// table, every element with lines, its wavelength range and line count;
// below them the files in use and where the templates come from.
class CInformationDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_INFORMATION;

    explicit CInformationDlg(QWidget* parent = nullptr);

    QTreeWidget* List(int id) const;
    // The caption above a list.
    QLabel* Caption(int listId) const;
    // Fills one list from table T of the lines database; false when a
    // database error ended the filling (the rows added so far stay). A table
    // without lines says so in the caption above its list.
    bool FillList(QTreeWidget* list, const QString& table);
    // Gives the columns of both lists the width of their widest text, the
    // same in both, and the lists and the dialog the room to show them
    // whole; the dialog is never narrower than its title needs.
    void FitColumns();
    // Fills "Files in use": the layout, the three files and the template
    // folders (the first one's template wins a title).
    void ShowFiles(const CProgramFiles& files, const QStringList& templateFolders);
    // The text of a row of "Files in use" by its object name: "Layout",
    // "LinesDatabase", "FiltersDatabase", "WorkgroupFile", "ReportTemplates".
    QString FileText(const QString& row) const;

protected:
    bool OnInitDialog() override;

private:
    QTreeWidget* m_pByElements;
    QTreeWidget* m_pByWaves;
    QLabel* m_pByElementsCaption;
    QLabel* m_pByWavesCaption;
};
