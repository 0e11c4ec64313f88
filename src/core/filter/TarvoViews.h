#pragma once

#include "filter/FilterCriteria.h"

#include <QString>

// The operations a filter document calls on the views of its filter window.
// Each view class (a CView) implements its interface; the document finds the
// views in its view list by the window's pane order.

// View indices in the document's view list.
enum TarvoViewIndex : int {
    kElementView = 0,
    kLimitView = 1,
    kLocalView = 2,
    kResultView = 3,
    kGraphView = 4,
};

// The element list: one ticked or unticked item per element entry, in the
// document's order.
class IElementListView {
public:
    virtual ~IElementListView() = default;
    virtual int GetItemCount() const = 0;
    virtual bool GetCheck(int item) const = 0;
    virtual void SetCheck(int item, bool checked) = 0;
    virtual void FillElementList() = 0;
    virtual bool SelectElementBySymbol(const QString& symbol) = 0;
    // Ticks every element, empties every element's local windows, shows
    // them and reports the change.
    virtual void ResetElements() = 0;
    // The list has a selected entry.
    virtual bool HasCurrentItem() const = 0;
    // The property sheet of the selected entry at page 0 to 4; nothing
    // without a selection.
    virtual void ShowCurrentElementProperties(int page) = 0;
    // The filter's local windows as one line of text, for reports.
    virtual QString LocalWindowsText() const = 0;
};

// The criteria form.
class ICriteriaView {
public:
    virtual ~ICriteriaView() = default;
    // Reads and checks the controls. On rejection the form has told the user
    // why and the result is false; criteria is then left unchanged.
    virtual bool ReadCriteria(FilterCriteria& criteria) = 0;
    // The values the controls show, read without the range checks and
    // without messages; a field whose text is not a number gives its last
    // value.
    virtual FilterCriteria ReadShownCriteria() = 0;
    // Shows these criteria (values, radios, check box, the form's unit) and
    // enables the controls for them.
    virtual void ShowCriteria(const FilterCriteria& criteria) = 0;
    // Fills both stage lists with "0", "I", ... up to the highest stage.
    virtual void FillIonisationLists(int highest) = 0;
    // The text of a control as shown: an edit's or a list's text, a radio
    // button's caption.
    virtual QString GetControlText(int id) const = 0;
    // The text of item index of the Source list ("%s - %s" of name and
    // description from item 2 on).
    virtual QString GetSourceItemText(int index) const = 0;
    virtual void ResetToInitialValues() = 0;
    virtual void ApplyTableChoiceToControls() = 0;
    virtual void ApplyExtensionToControls() = 0;
};

// The local-limits view.
class ILocalLimitsView {
public:
    virtual ~ILocalLimitsView() = default;
    virtual void RefreshLimits() = 0;
    // Local windows are edited for Inclusive filters only.
    virtual void EnableLocalLimits(bool enable) = 0;
};

// What only the result table's window does: its header's column order and
// widths, its enabled state, selection, scrolling and focus. The rows, columns,
// cells and sort marks are the document's result model (CResultModel).
class IResultTableView {
public:
    virtual ~IResultTableView() = default;
    // Header order and widths from and into the document's column arrays.
    virtual void RestoreColumnOrder() = 0;
    virtual void RestoreColumnWidths() = 0;
    virtual void SaveColumnOrder() = 0;
    virtual void SaveColumnWidths() = 0;
    virtual void EnableTable(bool enable) = 0;
    virtual void ClearSelection() = 0;
    // Scrolls so that the row is the top row, as far as the list allows.
    virtual void ScrollRowToTop(int row) = 0;
    virtual void SelectAndFocusRow(int row) = 0;
    // Makes the table the active view of its frame and gives it the focus.
    virtual void ActivateTable() = 0;
    // The table's Columns dialog (command 32816).
    virtual void ShowColumnsDialog() = 0;
};

// The line graph with its plot engine's point operations.
class IGraphView {
public:
    virtual ~IGraphView() = default;
    virtual void ClearGraph() = 0;
    virtual void SetGraphActive(bool active) = 0;
    virtual void SetPointCount(unsigned n) = 0;
    virtual bool SetPoint(unsigned i, double x, double y, const QString& symbol) = 0;
    virtual void ComputeRanges() = 0;
    virtual void MarkElement(const QString& symbol) = 0;
    virtual void SetShowElement(bool show) = 0;
    virtual void SetMarker(double x, double y) = 0;
    virtual bool IsLaidOut() const = 0;
    // The graph's window takes input: it is laid out and matches the filter.
    virtual bool IsGraphEnabled() const = 0;
    // Invalidates and repaints at once.
    virtual void RedrawGraph() = 0;
    // Invalidates, to be repainted with the window once the command that
    // asks for it ends, in the same paint as the rest of the window: at once
    // for a graph that has no window to wait for.
    virtual void InvalidateGraph() { RedrawGraph(); }
};
