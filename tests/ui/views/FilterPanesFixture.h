#pragma once

#include "SearchFixture.h"
#include "platform/FrameWnd.h"
#include "platform/Help.h"
#include "platform/ModalRun.h"
#include "platform/ProgramMessage.h"
#include "resources/ResourceIds.h"
#include "views/ElementView.h"
#include "views/LimitView.h"
#include "views/LocalView.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <vector>

// The filter window as far as its three top panes see it: it holds them side
// by side over the result table and graph stand-ins and records the
// program messages they send and post.
class PanesFrame : public QWidget, public CFrameWnd {
public:
    struct PaneMessage {
        quintptr view;
        qintptr previous;
    };
    int m_nFilterChanged = 0;
    std::vector<PaneMessage> m_panes;

protected:
    bool event(QEvent* e) override
    {
        switch (ProgramMessageOf(e)) {
        case UM_FILTERCHANGED:
            ++m_nFilterChanged;
            return true;
        case UM_NEXTPANE: {
            const auto* m = static_cast<CProgramMessageEvent*>(e);
            m_panes.push_back({m->WParam(), m->LParam()});
            return true;
        }
        default:
            return QWidget::event(e);
        }
    }
};

struct FilterPanes {
    ViewLog log;
    PanesFrame frame;
    CElementView* elements = new CElementView(&frame);
    CLimitView* form = new CLimitView(&frame);
    CLocalView* local = new CLocalView(&frame);
    FakeResultTable table{log};
    FakeGraph graph{log};

    FilterPanes()
    {
        auto* layout = new QGridLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(elements, 0, 0);
        layout->addWidget(form, 0, 1);
        layout->addWidget(local, 0, 2);
        layout->setColumnStretch(1, 1);
        elements->setFixedWidth(125);
        local->setFixedWidth(160);
    }

    void Attach(CTarvoDoc& doc)
    {
        elements->SetDocument(&doc);
        form->SetDocument(&doc);
        local->SetDocument(&doc);
        table.SetDocument(&doc);
        graph.SetDocument(&doc);
        for (CView* view : doc.GetViews())
            view->OnInitialUpdate();
    }
};

// A lines database whose two tables have ranges of their own and a few light
// sources, a filter of Cu, Fe and Ni and its three top panes in a window.
// WaveLengths: 2500 to 3415 A, arc 20 to 1000, spark 10 to 1000, stages to
// III. ElementLines: 2000 to 4001 A, excitation 1 to 7, stages to IV. Only
// Cu has a row of element properties.
class FilterPanesFixture : public SearchFixture {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        SearchFixture::AddLines(db);
        AddWave(db, "Cu", 2500.37, 40, 30, 3);
        AddLine(db, "Cu", 3247.54, 3.82, 1, "Arc");
        AddLine(db, "Fe", 2000.75, 1.5, 4, "Spark");
        AddLine(db, "Ni", 4000.20, 6.2, 2, "Hollow Cathode");
        db.AddSource(QStringLiteral("Spark"), QStringLiteral("Condensed spark"));
        db.AddSource(QStringLiteral("Arc"), QStringLiteral("Direct current arc"));
        db.AddSource(QStringLiteral("Hollow Cathode"), QStringLiteral("Hollow cathode lamp"));
        db.AddProperty(29, {{QStringLiteral("Title"), QStringLiteral("Copper")},
                            {QStringLiteral("Symbol"), QStringLiteral("Cu")}});
    }

    static void AddLine(fixture::LinesDb& db, const char* element, double wave, double excitation, int ionisation,
                        const char* source)
    {
        fixture::ElementLine l;
        l.element = QLatin1String(element);
        l.wave = wave;
        l.excitation = excitation;
        l.ionisation = ionisation;
        l.bright = 100;
        l.source = QLatin1String(source);
        db.AddElementLine(l);
    }

    void TearDown() override
    {
        SetModalScript(nullptr);
        SetHelpResponder(nullptr);
        m_panes.reset();
        SearchFixture::TearDown();
    }

    // A new filter (initial values) or one whose criteria the document holds.
    void OpenWindow(bool newFilter = true, bool inclusive = true)
    {
        m_panes.reset();
        m_doc = std::make_unique<CTarvoDoc>(*m_app);
        m_doc->SetInclusive(inclusive);
        for (const char* s : {"Cu", "Fe", "Ni"})
            for (const ElementInfo& e : m_app->m_aElements)
                if (e.symbol == QLatin1String(s))
                    m_doc->AddElement(e.symbol, e.name, e.z);
        m_doc->SetNewFilter(newFilter);
        if (!newFilter) {
            FilterCriteria c = CTarvoDoc::InitialCriteria(m_app->m_limits);
            m_doc->SetCriteria(c);
        }
        m_doc->SetResultByWavelengths(m_doc->Criteria().m_bByWavelengths);
        m_panes = std::make_unique<FilterPanes>();
        m_panes->Attach(*m_doc);
        m_panes->frame.resize(125 + 600 + 160, 185);
        m_panes->frame.show();
        m_panes->frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_panes->frame));
        Changes();
    }

public:
    CLimitView& Form() { return *m_panes->form; }
    CElementView& Elements() { return *m_panes->elements; }
    CLocalView& Local() { return *m_panes->local; }
    PanesFrame& Frame() { return m_panes->frame; }

    QLineEdit* Edit(int id) { return Form().findChild<QLineEdit*>(QString::number(id)); }
    QComboBox* Combo(int id) { return Form().findChild<QComboBox*>(QString::number(id)); }
    QWidget* Control(int id) { return Form().findChild<QWidget*>(QString::number(id)); }
    QString Text(int id) { return Edit(id)->text(); }
    // Types a text into an edit as the user would: the old text replaced.
    void Type(int id, const QString& text)
    {
        QLineEdit* e = Edit(id);
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        QTest::keyClicks(e, text);
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
    }
    // Clicks a button on its box, where a click counts however wide the button is.
    void Click(int id)
    {
        QWidget* w = Control(id);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
    }
    // Chooses an entry of a list as the user would, with the keyboard.
    void Choose(int id, int index)
    {
        QComboBox* c = Combo(id);
        c->setFocus(Qt::OtherFocusReason);
        while (c->currentIndex() < index)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > index)
            QTest::keyClick(c, Qt::Key_Up);
    }
    int FocusId()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toInt() : 0;
    }
    // The UM_FILTERCHANGED messages posted since the last call.
    int Changes()
    {
        QCoreApplication::sendPostedEvents(&Frame());
        const int n = Frame().m_nFilterChanged;
        Frame().m_nFilterChanged = 0;
        return n;
    }
    QStringList Items(int id)
    {
        QStringList items;
        for (int i = 0; i < Combo(id)->count(); ++i)
            items << Combo(id)->itemText(i);
        return items;
    }

    std::unique_ptr<FilterPanes> m_panes;
};
