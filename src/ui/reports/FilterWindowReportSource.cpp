/*
 * Answers a report's questions about a filter window from its live widgets: criteria texts are
 * read from the child controls at the moment of the call, and column widths come from a hook or
 * from the header of the matching table. The window is held by a QPointer, so once it is destroyed
 * the lookups give empty text or no header.
 */
#include "reports/FilterWindowReportSource.h"

#include "filter/ResultModel.h"
#include "filter/TarvoDoc.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

CFilterWindowReportSource::CFilterWindowReportSource(CTarvoDoc& doc, QWidget& window)
    : CFilterReportSource(doc), m_pWindow(&window),
      m_table(doc.ResultModel(), [this](int column) { return ColumnWidthOf(column); })
{
}

QString CFilterWindowReportSource::GetCriteriaControlText(int id) const
{
    if (!m_pWindow)
        return QString();
    // The object name is the decimal number, so id 1005 looks for "1005". A failed lookup is null,
    // which passes through every cast below to the empty result.
    QWidget* control = m_pWindow->findChild<QWidget*>(QString::number(id));
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    return QString();
}

QString CFilterWindowReportSource::GetLocalWindowsText() const
{
    return m_localWindows ? m_localWindows() : QString();
}

QHeaderView* CFilterWindowReportSource::ResultHeader() const
{
    if (!m_pWindow)
        return nullptr;
    const CResultModel* model = &GetFilterDoc().ResultModel();
    for (QTableView* view : m_pWindow->findChildren<QTableView*>())
        if (view->model() == model)
            return view->horizontalHeader();
    return nullptr;
}

int CFilterWindowReportSource::ColumnWidthOf(int column) const
{
    if (m_columnWidth)
        return m_columnWidth(column);
    if (QHeaderView* header = ResultHeader())
        return header->isSectionHidden(column) ? 0 : header->sectionSize(column);
    // Anything but 0 counts as shown.
    return 1;
}
