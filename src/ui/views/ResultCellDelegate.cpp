#include "views/ResultCellDelegate.h"

#include "resources/ResourceIcons.h"
#include "resources/ResourceIds.h"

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
}
