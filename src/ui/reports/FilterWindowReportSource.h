#pragma once

#include "reports/FilterReportSource.h"
#include "reports/ResultModelRtfSource.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QHeaderView;

// A report's source in a filter window: the document's part, the criteria
// form's controls found by their numbers among the window's children, the
// element list's local windows and the result table with the widths its
// header shows.
class CFilterWindowReportSource : public CFilterReportSource {
public:
    using LocalWindowsText = std::function<QString()>;
    using ColumnWidth = std::function<int(int column)>;

    CFilterWindowReportSource(CTarvoDoc& doc, QWidget& window);

    // The text of the window's child named id as shown: a line edit's or a
    // combo box's text, a button's or a label's caption; empty when the
    // window has no such control.
    QString GetCriteriaControlText(int id) const override;
    // The element list's LocalWindowsText, through the hook; empty without one.
    QString GetLocalWindowsText() const override;
    IRtfTableSource& GetResultTable() override { return m_table; }

    // The element list view gives its LocalWindowsText here.
    void SetLocalWindowsText(LocalWindowsText text) { m_localWindows = std::move(text); }
    // The on-screen width of a result column, 0 when it is hidden. Without
    // this hook the width comes from the header of the window's table view
    // over the document's result model, and a column counts as shown when
    // the window has no such view.
    void SetColumnWidth(ColumnWidth width) { m_columnWidth = std::move(width); }

private:
    int ColumnWidthOf(int column) const;
    QHeaderView* ResultHeader() const;

    QPointer<QWidget> m_pWindow;
    LocalWindowsText m_localWindows;
    ColumnWidth m_columnWidth;
    CResultModelRtfSource m_table;
};
