#pragma once

#include "platform/Dialog.h"

class CColumnCheckListBox;
class CTarvoDoc;
class IColumnList;

// The Columns dialog (187): one ticked entry per column of a list, by index,
// with the column's caption as stored. Unticking an entry hides its column
// at once (width 0), ticking it again sizes the column to its caption; "OK"
// only closes the dialog.
class CColumnsDlg : public CDialog {
    Q_OBJECT
public:
    explicit CColumnsDlg(IColumnList& table, QWidget* parent = nullptr);

    CColumnCheckListBox* CheckList() const { return m_pList; }

protected:
    bool OnInitDialog() override;
    bool event(QEvent* event) override;

private:
    // Message 0x6E of the check list: the selected entry's tick compared with
    // tick decides the column's width.
    void OnTickChanged(bool tick);

    IColumnList& m_table;
    CColumnCheckListBox* m_pList = nullptr;
};

// Runs the Columns dialog over the result table of a filter (command 32816,
// Ctrl+L); afterwards the document tells whoever shows its result, such as
// the filter's report, that the columns shown changed.
void ShowColumnsDialog(IColumnList& table, CTarvoDoc& doc, QWidget* parent);
