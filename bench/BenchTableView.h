#pragma once

#include "filter/TarvoViews.h"
#include "platform/View.h"

// The result table of a filter window as the benchmarks show it: selecting a
// row reports its line to the document, as the table's selection does, and
// PaintPage asks the result model for every cell of the rows a window of the
// default size shows, with the roles its delegate asks for.
class CBenchTableView : public CView, public IResultTableView {
public:
    static constexpr int kVisibleRows = 40;

    void RestoreColumnOrder() override {}
    void RestoreColumnWidths() override {}
    void SaveColumnOrder() override {}
    void SaveColumnWidths() override {}
    void EnableTable(bool enable) override { m_bEnabled = enable; }
    void ClearSelection() override {}
    void ScrollRowToTop(int row) override { m_nTopRow = row; }
    void SelectAndFocusRow(int row) override;
    void ActivateTable() override {}
    void ShowColumnsDialog() override {}
    void OnUpdate(CView*, qintptr, QObject*) override {}

    // The characters of the cells painted, so that nothing is left unread.
    long long PaintPage();
    bool IsEnabled() const { return m_bEnabled; }

private:
    bool m_bEnabled = false;
    int m_nTopRow = 0;
};
