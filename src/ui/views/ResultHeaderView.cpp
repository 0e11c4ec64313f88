/*
 * Paints the sort arrows on top of Qt's own header sections. The constructor cuts one picture
 * strip into two images, and paintSection asks the model for a column's sort mark and lets
 * SortImage pick the image for it. The size hint reserves the arrow's room in each column, sorted
 * or not, so a fitted width doesn't depend on the sort.
 */
#include "views/ResultHeaderView.h"

#include "filter/ResultModel.h"
#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {
constexpr int kImageSize = 12;
constexpr int kImageGap = 2;
} // namespace

CResultHeaderView::CResultHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("ResultHeader"));
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QPixmap strip = ResourcePicture(IDB_SORT_ARROWS, QSize(2 * kImageSize, kImageSize));
    // Image 0 is cut at x = 0 and image 1 at x = 12; a missing strip leaves both null, and
    // paintSection then draws no arrow.
    for (int i = 0; i < 2; ++i)
        m_aSortImages[i] = strip.isNull() ? QPixmap() : strip.copy(i * kImageSize, 0, kImageSize, kImageSize);
}

QPixmap CResultHeaderView::SortImage(int mark) const
{
    // The mark itself is the array index, so the two constants must stay 0 and 1.
    return mark == CResultModel::kAscending || mark == CResultModel::kDescending ? m_aSortImages[mark] : QPixmap();
}

void CResultHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!model())
        return;
    const QVariant mark = model()->headerData(logicalIndex, orientation(), CResultModel::SortMarkRole);
    const QPixmap image = mark.isValid() ? SortImage(mark.toInt()) : QPixmap();
    if (image.isNull())
        return;
    const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    int x = rect.left() + margin + fontMetrics().horizontalAdvance(caption) + kImageGap;
    // A narrow column keeps the arrow visible at its right edge.
    x = std::min(x, rect.right() - margin - kImageSize);
    // With left 100, right 139, margin 4 and a caption 50 wide, x starts at 156 and is pulled back
    // to 123. In a section too narrow even for that, the arrow starts at the left edge and the
    // clip below cuts it.
    x = std::max(x, rect.left());
    const int y = rect.top() + (rect.height() - kImageSize) / 2;
    painter->save();
    painter->setClipRect(rect);
    painter->drawPixmap(x, y, image);
    painter->restore();
}

QSize CResultHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    size.rwidth() += kImageSize + kImageGap;
    return size;
}
