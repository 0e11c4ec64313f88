#pragma once

#include "filter/TarvoViews.h"
#include "platform/WndView.h"

#include <QWidget>
#include <memory>
#include <vector>

class CLocalLimitsModel;
class CStringTable;
class CTarvoDoc;
class QMenu;
class QTableView;

// The local wavelength windows of the current element (the top right pane
// of a filter window): one row per window, "Min" and "Max" in the filter's
// unit. Add (Ins), Change (Enter), Delete (Del) and Copy work on the rows
// through the dialog "Limitations on Elements"; each change reports the
// filter as changed. Only Inclusive filters have local windows: the
// document enables the view for them.
class CLocalView : public QWidget, public CWndView, public ILocalLimitsView {
    Q_OBJECT
public:
    explicit CLocalView(QWidget* parent = nullptr);
    ~CLocalView() override;

    // --- what the document calls ---
    // Takes the current element's rows, keeping the selection of the rows
    // that stay, and fits the columns.
    void RefreshLimits() override;
    void EnableLocalLimits(bool enable) override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, qintptr hint, QObject* hintObject) override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;

    // --- the commands ---
    void AddLimit();
    void ChangeLimit();
    void DeleteLimits();
    void CopyLimits();
    // The first column gets half the header's width, the second the rest
    // less 3 pixels.
    void FitColumns();

    QTableView* List() const { return m_pList; }
    QMenu* ContextMenu() const { return m_pMenu; }
    // Two columns wide enough for a bound of the widest range with every
    // digit ("2052441.000"), and the scroll bar.
    QSize sizeHint() const override;
    // Selected rows in ascending order.
    std::vector<int> SelectedRows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMessageMap();
    CTarvoDoc* Document() const;
    // The current element's table, or null.
    CStringTable* Table() const;
    void PostFilterChanged();
    // A window was added or deleted: the other views are updated.
    void WindowsChanged();
    void SendNextPane(int previous);
    void AttachModel();
    QString FormatLimit(double value) const;

    QTableView* m_pList = nullptr;
    QMenu* m_pMenu = nullptr;
    std::unique_ptr<CLocalLimitsModel> m_pModel;
    bool m_bSizing = false;
};
