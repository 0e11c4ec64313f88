#pragma once

#include "filter/ResultModel.h"
#include "filter/TarvoDoc.h"
#include "filter/TarvoViews.h"
#include "platform/View.h"

#include <QStringList>
#include <functional>
#include <vector>

// Recording stand-ins for the five views of a filter window. Every call the
// document makes is appended to one shared log as "View.Operation(args)".
struct ViewLog {
    QStringList calls;
    void Add(const QString& call) { calls.append(call); }
    int Count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& c : calls)
            n += c.startsWith(prefix) ? 1 : 0;
        return n;
    }
};

class FakeElementList : public CView, public IElementListView {
public:
    explicit FakeElementList(ViewLog& log) : m_log(log) {}
    int GetItemCount() const override { return static_cast<int>(m_checks.size()); }
    bool GetCheck(int item) const override
    {
        if (m_onGetCheck)
            m_onGetCheck();
        return m_checks.at(static_cast<size_t>(item));
    }
    void SetCheck(int item, bool checked) override
    {
        m_log.Add(QStringLiteral("List.SetCheck(%1,%2)").arg(item).arg(checked));
        m_checks.at(static_cast<size_t>(item)) = checked;
    }
    void FillElementList() override {}
    bool SelectElementBySymbol(const QString&) override { return false; }
    void ResetElements() override { m_log.Add(QStringLiteral("List.ResetElements")); }
    bool HasCurrentItem() const override { return m_nCurrent >= 0; }
    void ShowCurrentElementProperties(int page) override
    {
        m_log.Add(QStringLiteral("List.ShowCurrentElementProperties(%1)").arg(page));
    }
    QString LocalWindowsText() const override { return QString(); }
    void OnUpdate(CView*, qintptr, QObject*) override { m_log.Add(QStringLiteral("List.OnUpdate")); }

    std::vector<bool> m_checks;
    std::function<void()> m_onGetCheck;
    int m_nCurrent = -1;

private:
    ViewLog& m_log;
};

class FakeCriteriaForm : public CView, public ICriteriaView {
public:
    explicit FakeCriteriaForm(ViewLog& log) : m_log(log) {}
    bool ReadCriteria(FilterCriteria& criteria) override
    {
        m_log.Add(QStringLiteral("Form.ReadCriteria"));
        if (m_bReject)
            return false;
        criteria = m_criteria;
        return true;
    }
    FilterCriteria ReadShownCriteria() override
    {
        m_log.Add(QStringLiteral("Form.ReadShownCriteria"));
        return m_criteria;
    }
    void ShowCriteria(const FilterCriteria& criteria) override
    {
        m_log.Add(QStringLiteral("Form.ShowCriteria"));
        m_criteria = criteria;
    }
    void FillIonisationLists(int highest) override
    {
        m_log.Add(QStringLiteral("Form.FillIonisationLists(%1)").arg(highest));
    }
    QString GetControlText(int) const override { return QString(); }
    QString GetSourceItemText(int index) const override { return m_sourceItems.value(index); }
    void ResetToInitialValues() override { m_log.Add(QStringLiteral("Form.ResetToInitialValues")); }
    void ApplyTableChoiceToControls() override {}
    void ApplyExtensionToControls() override {}
    void OnUpdate(CView*, qintptr, QObject*) override { m_log.Add(QStringLiteral("Form.OnUpdate")); }

    FilterCriteria m_criteria;
    bool m_bReject = false;
    QStringList m_sourceItems;

private:
    ViewLog& m_log;
};

class FakeLocalView : public CView, public ILocalLimitsView {
public:
    explicit FakeLocalView(ViewLog& log) : m_log(log) {}
    void RefreshLimits() override { m_log.Add(QStringLiteral("Local.RefreshLimits")); }
    void EnableLocalLimits(bool enable) override
    {
        m_log.Add(QStringLiteral("Local.EnableLocalLimits(%1)").arg(enable));
        m_bEnabled = enable;
    }
    void OnUpdate(CView*, qintptr, QObject*) override { m_log.Add(QStringLiteral("Local.OnUpdate")); }

    bool m_bEnabled = true;

private:
    ViewLog& m_log;
};

class FakeResultTable : public CView, public IResultTableView {
public:
    explicit FakeResultTable(ViewLog& log) : m_log(log) {}
    void RestoreColumnOrder() override
    {
        m_log.Add(QStringLiteral("Table.RestoreColumnOrder"));
        ++m_nOrderRestores;
    }
    void RestoreColumnWidths() override
    {
        m_log.Add(QStringLiteral("Table.RestoreColumnWidths"));
        ++m_nWidthRestores;
    }
    // The table has m_nColumns columns and writes its layout into the document.
    void SaveColumnOrder() override
    {
        m_log.Add(QStringLiteral("Table.SaveColumnOrder"));
        auto* doc = static_cast<CTarvoDoc*>(GetDocument());
        for (int i = 0; i < m_nColumns; ++i)
            doc->ColumnLayout().m_anColumnOrder[i] = m_nColumns - 1 - i;
    }
    void SaveColumnWidths() override
    {
        m_log.Add(QStringLiteral("Table.SaveColumnWidths"));
        auto* doc = static_cast<CTarvoDoc*>(GetDocument());
        for (int i = 0; i < m_nColumns; ++i)
            doc->ColumnLayout().m_anColumnWidth[i] = 100 + i;
    }
    void EnableTable(bool enable) override
    {
        m_log.Add(QStringLiteral("Table.EnableTable(%1)").arg(enable));
        m_bEnabled = enable;
    }
    void ClearSelection() override
    {
        m_log.Add(QStringLiteral("Table.ClearSelection"));
        m_selected.clear();
    }
    void ScrollRowToTop(int row) override { m_log.Add(QStringLiteral("Table.ScrollRowToTop(%1)").arg(row)); }
    void ActivateTable() override
    {
        m_log.Add(QStringLiteral("Table.ActivateTable"));
        m_bActive = true;
    }
    void ShowColumnsDialog() override { m_log.Add(QStringLiteral("Table.ShowColumnsDialog")); }
    void SelectAndFocusRow(int row) override
    {
        m_log.Add(QStringLiteral("Table.SelectAndFocusRow(%1)").arg(row));
        m_selected.push_back(row);
        // As the program's table does, the selected row's line goes to the document.
        double wave = 0, intensity = 0;
        QString element;
        if (auto* doc = dynamic_cast<CTarvoDoc*>(GetDocument());
            m_bReportsSelection && doc && doc->ResultModel().LineAt(row, wave, intensity, element))
            doc->SetCurrentLine(wave, intensity, element);
    }
    void OnUpdate(CView*, qintptr, QObject*) override { m_log.Add(QStringLiteral("Table.OnUpdate")); }

    int m_nColumns = 7;
    bool m_bEnabled = false;
    bool m_bReportsSelection = false;
    // Made the active view (it has the focus).
    bool m_bActive = false;
    int m_nOrderRestores = 0;
    int m_nWidthRestores = 0;
    std::vector<int> m_selected;

private:
    ViewLog& m_log;
};

struct GraphPoint {
    bool set = false;
    double x = 0;
    double y = 0;
    QString symbol;
};

class FakeGraph : public CView, public IGraphView {
public:
    explicit FakeGraph(ViewLog& log) : m_log(log) {}
    void ClearGraph() override
    {
        m_log.Add(QStringLiteral("Graph.ClearGraph"));
        m_points.clear();
        m_bRanges = false;
    }
    void SetGraphActive(bool active) override
    {
        m_log.Add(QStringLiteral("Graph.SetGraphActive(%1)").arg(active));
        m_bActive = active;
    }
    void SetPointCount(unsigned n) override
    {
        m_log.Add(QStringLiteral("Graph.SetPointCount(%1)").arg(n));
        m_points.assign(n, GraphPoint{});
    }
    bool SetPoint(unsigned i, double x, double y, const QString& symbol) override
    {
        if (i >= m_points.size())
            return false;
        m_points[i] = GraphPoint{true, x, y, symbol};
        return true;
    }
    void ComputeRanges() override
    {
        m_log.Add(QStringLiteral("Graph.ComputeRanges"));
        m_bRanges = !m_points.empty();
    }
    void MarkElement(const QString&) override {}
    void SetShowElement(bool show) override
    {
        m_log.Add(QStringLiteral("Graph.SetShowElement(%1)").arg(show));
        m_bShowElement = show;
    }
    void SetMarker(double x, double y) override { m_log.Add(QStringLiteral("Graph.SetMarker(%1, %2)").arg(x).arg(y)); }
    bool IsLaidOut() const override { return !m_points.empty(); }
    bool IsGraphEnabled() const override { return m_bEnabled; }
    void RedrawGraph() override { m_log.Add(QStringLiteral("Graph.RedrawGraph")); }
    void OnUpdate(CView*, qintptr, QObject*) override { m_log.Add(QStringLiteral("Graph.OnUpdate")); }

    std::vector<GraphPoint> m_points;
    bool m_bEnabled = true;
    // Takes input: not greyed as after a change of the criteria.
    bool m_bActive = false;
    // Its axes are laid out over the points it holds.
    bool m_bRanges = false;
    // The selected element's lines are drawn in red.
    bool m_bShowElement = false;

private:
    ViewLog& m_log;
};

// The five views attached to a document in the filter window's order.
struct FakeViews {
    ViewLog log;
    FakeElementList list{log};
    FakeCriteriaForm form{log};
    FakeLocalView local{log};
    FakeResultTable table{log};
    FakeGraph graph{log};

    void Attach(CTarvoDoc& doc)
    {
        // The document's result model stands in the log as the table's rows
        // and columns after each reset.
        CResultModel* model = &doc.ResultModel();
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [this, model] {
            log.Add(QStringLiteral("Model.Reset(%1,%2)").arg(model->columnCount()).arg(model->rowCount()));
        });
        list.SetDocument(&doc);
        form.SetDocument(&doc);
        local.SetDocument(&doc);
        table.SetDocument(&doc);
        graph.SetDocument(&doc);
        list.m_checks.clear();
        for (int i = 0; i < doc.FilterElements().GetSize(); ++i)
            list.m_checks.push_back(doc.FilterElements().GetAt(i)->m_bChecked);
        form.m_criteria = doc.Criteria();
    }
};
