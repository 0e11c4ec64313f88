/*
 * Lets the user copy the chosen table rows as text. Ctrl+C arrives twice: event claims it first,
 * so that Qt sends it on as a key press, and keyPressEvent then runs the copy. The text is built
 * afresh from the model and the selection each time.
 */
#include "identify/CopyTableView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

CCopyTableView::CCopyTableView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
}

QString CCopyTableView::SelectedRowsText() const
{
    if (!model() || !selectionModel())
        return QString();
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection need not list rows in table order; rows chosen as 4, then 1, are copied as 1,
    // 4.
    std::sort(rows.begin(), rows.end());
    QString text;
    for (int row : rows) {
        QStringList cells;
        for (int c = 0; c < model()->columnCount(); ++c)
            if (!isColumnHidden(c))
                cells << model()->index(row, c).data(Qt::DisplayRole).toString();
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

bool CCopyTableView::CopySelectedRows()
{
    const QString text = SelectedRowsText();
    // Each row adds at least a line break, so empty text means no rows, and the clipboard keeps
    // its content.
    if (text.isEmpty())
        return false;
    QApplication::clipboard()->setText(text);
    return true;
}

bool CCopyTableView::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
        e->accept();
        return true;
    }
    return QTableView::event(e);
}

void CCopyTableView::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy)) {
        CopySelectedRows();
        // The base class would replace the clipboard text with the current cell alone.
        return;
    }
    QTableView::keyPressEvent(e);
}
