#include "views/ResultCellDelegate.h"

#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QStyle>

namespace {
const QSize kRowImageSize(16, 13);
} // namespace

CResultCellDelegate::CResultCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_rowImage(ResourcePicture(IDB_RESULT_ROW, kRowImageSize)), m_rowIcon(m_rowImage)
{
}

void CResultCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    qsizetype end = option->text.size();
    while (end > 0 && option->text.at(end - 1) == QLatin1Char(' '))
        --end;
    option->text.truncate(end);
    if (index.column() == 0 && !m_rowImage.isNull()) {
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = m_rowIcon;
        option->decorationSize = kRowImageSize;
    }
    FitLeadingBlanks(*option);
}

void CResultCellDelegate::FitLeadingBlanks(QStyleOptionViewItem& option)
{
    // Only when painting: a size hint has no cell yet and keeps the blanks.
    if (option.rect.width() <= 0 || !option.text.startsWith(QLatin1Char(' ')))
        return;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1);
    int room = option.rect.width() - margin;
    if (option.features & QStyleOptionViewItem::HasDecoration)
        room -= option.decorationSize.width() + margin;
    if (option.fontMetrics.horizontalAdvance(option.text) <= room)
        return;
    // The blanks that right-align a value in its field go first, and the
    // value stands at the cell's right edge, as the blanks meant.
    qsizetype begin = 0;
    while (begin < option.text.size() && option.text.at(begin) == QLatin1Char(' ') &&
           option.fontMetrics.horizontalAdvance(option.text.mid(begin)) > room)
        ++begin;
    option.text.remove(0, begin);
    option.displayAlignment = (option.displayAlignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
}
