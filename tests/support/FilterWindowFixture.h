#pragma once

#include "SearchFixture.h"
#include "app/ChildFrame.h"
#include "platform/FrameWnd.h"
#include "views/GraphView.h"
#include "views/NewResultView.h"
#include "views/ResultHeaderView.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QStringList>
#include <QTest>

// A recording stand-in for a view of the window's top row, with a window of
// its own inside the filter window.
template <class Fake> class PaneStandIn : public QWidget, public Fake {
public:
    PaneStandIn(ViewLog& log, QWidget* parent) : QWidget(parent), Fake(log) { setFocusPolicy(Qt::StrongFocus); }
    QWidget* GetWidget() override { return this; }
    CFrameWnd* GetParentFrame() override
    {
        for (QWidget* p = parentWidget(); p; p = p->parentWidget())
            if (auto* frame = dynamic_cast<CFrameWnd*>(p))
                return frame;
        return nullptr;
    }
    IDocFrame* GetDocFrame() override { return GetParentFrame(); }
};

// The element list stand-in records the elements it was asked to select.
class ElementPane : public PaneStandIn<FakeElementList> {
public:
    using PaneStandIn::PaneStandIn;
    bool SelectElementBySymbol(const QString& symbol) override
    {
        m_selected.append(symbol);
        return true;
    }
    QStringList m_selected;
};

// A filter window in an MDI area over the fixture's lines: the real result
// table and graph below stand-ins of the top row's views.
class FilterWindowFixture : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        m_area.resize(1000, 800);
        m_area.show();
    }

    void TearDown() override
    {
        // The window goes first: it leaves the document's views and frames.
        delete m_pFrame.data();
        if (!m_pDoc)
            (void)m_doc.release(); // the window's closing deleted it
        m_pList = nullptr;
        SearchFixture::TearDown();
    }

    // A document of the group's elements over the whole range of the table
    // (WaveLengths or ElementLines) in its window, shown and active.
    void OpenWindow(bool inclusive = true,
                    const QStringList& symbols = {QStringLiteral("Cu"), QStringLiteral("Fe"), QStringLiteral("Ni")},
                    bool byWavelengths = true)
    {
        m_doc = std::make_unique<CTarvoDoc>(*m_app);
        m_pDoc = m_doc.get();
        QObject::connect(m_pDoc, &CTarvoDoc::resultChanged, [this](bool rebuild) { m_resultChanges << rebuild; });
        m_doc->SetInclusive(inclusive);
        for (const QString& s : symbols)
            for (const ElementInfo& e : m_app->m_aElements)
                if (e.symbol == s)
                    m_doc->AddElement(e.symbol, e.name, e.z);
        FilterCriteria c = byWavelengths ? FilterCriteria::WholeWaveLengths(m_app->m_limits) : WholeElementLines();
        c.m_fDelta = 0.1f;
        m_doc->SetCriteria(c);
        m_doc->SetResultByWavelengths(byWavelengths);

        FilterPaneFactory panes;
        panes.makeElementView = [this](QWidget* parent) -> CView* {
            m_pList = new ElementPane(m_log, parent);
            return m_pList;
        };
        panes.makeLimitView = [this](QWidget* parent) -> CView* {
            m_pForm = new PaneStandIn<FakeCriteriaForm>(m_log, parent);
            return m_pForm;
        };
        panes.makeLocalView = [this](QWidget* parent) -> CView* {
            return new PaneStandIn<FakeLocalView>(m_log, parent);
        };
        m_pFrame = CChildFrame::Create(m_doc.get(), panes);
        ASSERT_TRUE(m_pFrame);
        m_area.addSubWindow(m_pFrame);
        for (int i = 0; i < m_doc->FilterElements().GetSize(); ++i)
            m_pList->m_checks.push_back(m_doc->FilterElements().GetAt(i)->m_bChecked);
        m_pForm->m_criteria = m_doc->Criteria();
        const std::vector<CView*> views = m_doc->GetViews();
        for (CView* view : views)
            view->OnInitialUpdate();
        m_pFrame->resize(900, 700);
        m_pFrame->show();
        m_area.setActiveSubWindow(m_pFrame);
        QCoreApplication::processEvents();
    }

    FilterCriteria WholeElementLines() const
    {
        const LineLimits& l = m_app->m_limits;
        FilterCriteria c = FilterCriteria::WholeWaveLengths(l);
        c.m_bByWavelengths = false;
        c.m_fWaveMin = l.waveMinLines;
        c.m_fWaveMax = l.waveMaxLines;
        c.m_nIonisationMax = l.ionisationMaxLines;
        return c;
    }

    void Apply()
    {
        ASSERT_TRUE(m_doc->ApplyFilter());
        ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
        QCoreApplication::processEvents();
    }

    CNewResultView& Table() const { return *m_pFrame->ResultView(); }
    CGraphView& Graph() const { return *m_pFrame->GraphView(); }
    CResultModel& Model() const { return m_doc->ResultModel(); }

    // A click on the header of a model column, with modifiers.
    void ClickHeader(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        CResultHeaderView* header = Table().Header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    }

    // The cells of a model column, trimmed, in row order.
    QStringList ColumnTexts(int column) const
    {
        QStringList cells;
        for (int r = 0; r < Model().rowCount(); ++r)
            cells << Model().data(Model().index(r, column)).toString().trimmed();
        return cells;
    }

    QList<int> SortMarks() const
    {
        QList<int> marks;
        for (int c = 0; c < Model().columnCount(); ++c)
            marks << Model().GetSortMark(c);
        return marks;
    }

    QMdiArea m_area;
    ViewLog m_log;
    // What the document said of its result: true changed, false reordered.
    QList<bool> m_resultChanges;
    QPointer<CChildFrame> m_pFrame;
    // Null once the window's closing deleted the document.
    QPointer<CTarvoDoc> m_pDoc;
    ElementPane* m_pList = nullptr;
    PaneStandIn<FakeCriteriaForm>* m_pForm = nullptr;
};
