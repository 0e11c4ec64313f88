#pragma once

#include <QHeaderView>
#include <QPixmap>

// The result table's header: the captions of the result model with each
// sorted column's arrow (up ascending, down descending) right of its caption.
// Sections are clicked to sort and dragged to reorder.
class CResultHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit CResultHeaderView(QWidget* parent = nullptr);

    // The arrow a sort mark shows; null for an unsorted column.
    QPixmap SortImage(int mark) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    // Room for the arrow, so that a column fitted to its caption shows it.
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    // Picture 185: image 0 the upward triangle, image 1 the downward one.
    QPixmap m_aSortImages[2];
};
