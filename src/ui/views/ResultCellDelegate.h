#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStyledItemDelegate>

// Draws a cell of the result table in the text and background colours the
// result model gives for its own row and column, the row picture in the
// first column. Trailing blanks of a cell text are not drawn, so that a cell
// cut by its column's edge is not marked cut for blanks alone; and when the
// cell is narrower than its text, the leading blanks that right-align a value
// in its field ("               3.82") give way before the value is cut.
class CResultCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CResultCellDelegate(QObject* parent = nullptr);

    // Picture 179, shown by every row.
    const QPixmap& RowImage() const { return m_rowImage; }

    // The leading blanks of the option's text that do not fit its cell go,
    // and the text is then aligned right.
    static void FitLeadingBlanks(QStyleOptionViewItem& option);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QPixmap m_rowImage;
    QIcon m_rowIcon;
};
