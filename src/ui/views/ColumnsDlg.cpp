/*
 * Shows the columns of an IColumnList as ticked entries and turns a tick change into a column
 * width at once. The check list reports through a program message that event() catches and hands
 * to OnTickChanged. Entry row and column index are the same number, which holds because
 * OnInitDialog adds the entries in column order.
 */
#include "views/ColumnsDlg.h"

#include "data/LinesContext.h"
#include "filter/TarvoDoc.h"
#include "platform/ModalRun.h"
#include "platform/ProgramMessage.h"
#include "resources/ResourceIds.h"
#include "views/ColumnCheckListBox.h"
#include "views/ColumnList.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CColumnsDlg::CColumnsDlg(IColumnList& table, QWidget* parent) : CDialog(IDD_COLUMNS, parent), m_table(table)
{
    setWindowTitle(QStringLiteral("Columns"));
    auto* layout = new QVBoxLayout(this);
    m_pList = new CColumnCheckListBox(this);
    m_pList->setObjectName(QString::number(IDC_COLUMNS_LIST));
    layout->addWidget(m_pList);
    layout->addWidget(MakeButtons(QStringLiteral("OK"), QString()));
    resize(240, 300);
}

bool CColumnsDlg::OnInitDialog()
{
    for (int c = 0; c < m_table.GetColumnCount(); ++c)
        m_pList->AddEntry(m_table.GetColumnCaption(c), m_table.GetColumnWidth(c) != IColumnList::kHidden);
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
    m_pList->setFocus();
    return true;
}

bool CColumnsDlg::event(QEvent* event)
{
    if (ProgramMessageOf(event) == CColumnCheckListBox::kTickMessage) {
        auto* message = static_cast<CProgramMessageEvent*>(event);
        OnTickChanged(message->WParam() != 0);
        message->SetResult(0);
        return true;
    }
    return CDialog::event(event);
}

void CColumnsDlg::OnTickChanged(bool tick)
{
    const int s = m_pList->currentRow();
    if (s < 0 || s >= m_table.GetColumnCount())
        return;
    // With Space (tick false) the old state is read: a ticked entry gives true != false and is
    // hidden. After a click (tick true) the new state is read: true != true fails, so the column
    // is fitted.
    m_table.SetColumnWidth(s, m_pList->GetCheck(s) != tick ? IColumnList::kHidden : IColumnList::kFitHeader);
}

void ShowColumnsDialog(IColumnList& table, CTarvoDoc& doc, QWidget* parent)
{
    CColumnsDlg dlg(table, parent);
    RunModal(dlg);
    // Runs however the dialog was closed, since the widths are already changed.
    doc.NotifyResultChanged(true);
}
