#pragma once

#include "views/ColumnList.h"

#include <QPointer>
#include <QTableView>
#include <vector>

class QHeaderView;

// The columns of a table view for the Columns dialog: captions from its
// model's header, widths from its header, where a hidden section has width
// 0 and the width that fits the header text is the section's size hint.
class CHeaderColumnList : public IColumnList {
public:
    explicit CHeaderColumnList(QTableView& view);

    int GetColumnCount() const override;
    QString GetColumnCaption(int column) const override;
    int GetColumnWidth(int column) const override;
    void SetColumnWidth(int column, int width) override;

    // The columns the header shows, in the order it shows them.
    static std::vector<int> ShownColumns(const QHeaderView& header);

private:
    QHeaderView* Header() const;
    QPointer<QTableView> m_pView;
};
