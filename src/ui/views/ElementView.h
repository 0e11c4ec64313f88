#pragma once

#include "filter/TarvoViews.h"
#include "platform/WndView.h"

#include <QWidget>

class CTarvoDoc;
struct ElementEntry;
class QListWidget;
class QListWidgetItem;
class QMenu;

// The element list of a filter window (its top left pane): one entry
// "Fe (Iron)" per element of the filter with a tick that says whether the
// element takes part in the search; an element with wavelength windows of its
// own says how many ("Ni (Nickel) [2]"). The selected entry is the document's
// current element, whose local windows the local limits pane shows. A tick
// the user changes reports the filter as changed (UM_FILTERCHANGED); a
// double-click or the context menu shows the element's properties.
class CElementView : public QWidget, public CWndView, public IElementListView {
    Q_OBJECT
public:
    explicit CElementView(QWidget* parent = nullptr);
    ~CElementView() override;

    // --- what the document calls ---
    int GetItemCount() const override;
    bool GetCheck(int item) const override;
    void SetCheck(int item, bool checked) override;
    // One entry per element entry in the document's order, the current
    // element selected.
    void FillElementList() override;
    // Selects the element with this symbol (exact comparison) without
    // marking its lines in the graph.
    bool SelectElementBySymbol(const QString& symbol) override;
    void ResetElements() override;
    bool HasCurrentItem() const override;
    void ShowCurrentElementProperties(int page) override;
    QString LocalWindowsText() const override;

    void OnInitialUpdate() override;
    // Refills the list after the groups of elements changed (the main window
    // is the hint); otherwise repaints.
    void OnUpdate(CView* sender, qintptr hint, QObject* hintObject) override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;

    QListWidget* List() const { return m_pList; }
    // Wide enough for the widest entry with its tick and the scroll bar.
    QSize sizeHint() const override;
    QMenu* ContextMenu() const { return m_pMenu; }
    // The property sheet of entry item at page 0 to 4; nothing for an
    // invalid entry.
    void ShowProperties(int item, int page);
    // The context menu of the entry under the point (list coordinates);
    // outside every entry nothing happens.
    void OpenContextMenu(QPoint point);

    // The entry under the last right-click, or -1.
    int m_nContextItem = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMessageMap();
    CTarvoDoc* Document() const;
    void PostFilterChanged();
    void SendNextPane(int previous);
    void OnCurrentRowChanged(int row);
    // The entry's text and tip for the element and its own windows.
    static void MarkWindows(QListWidgetItem& item, const ElementEntry& entry);
    // The marks of every entry, after the windows changed.
    void RefreshWindowMarks();
    void OnItemChanged(QListWidgetItem* item);

    QListWidget* m_pList = nullptr;
    QMenu* m_pMenu = nullptr;
    // Nonzero while the program changes the list: no reaction of the user's kind.
    int m_nFilling = 0;
};
