#pragma once

#include <QTableView>

// A table of the identification windows: whole rows are chosen, and Ctrl+C
// copies the chosen rows, cells as shown, as tab-separated text (before the
// main window's commands see the key).
class CCopyTableView : public QTableView {
    Q_OBJECT
public:
    explicit CCopyTableView(QWidget* parent = nullptr);

    // The chosen rows as lines of tab-separated cells; empty without rows.
    QString SelectedRowsText() const;
    // The same on the clipboard; false when no row is chosen.
    bool CopySelectedRows();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
