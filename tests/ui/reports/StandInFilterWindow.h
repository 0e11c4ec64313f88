/*
 * Builds a filter window for report tests out of plain Qt controls, with no program frame behind
 * it. The constructor copies the document's criteria into line edits and radio buttons once,
 * naming each after its control number, and sets a table over the document's result model. The
 * report source gets the window through its report interface, and the report commands are tried
 * after the base window has had its turn at a command. Later changes to the criteria do not reach
 * the controls, so a test sets the criteria before it makes the window.
 */
#pragma once

#include "filter/ResultModel.h"
#include "filter/TarvoDoc.h"
#include "platform/MdiChildWnd.h"
#include "reports/FilterReportCommands.h"
#include "reports/FilterReportWindow.h"
#include "reports/FilterWindowReportSource.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// A filter window as the report sees one: the criteria form's controls by
// their numbers, showing the document's criteria, a table over the result
// model, the report's source and the report commands on its route, as the
// filter window does it.
class StandInFilterWindow : public CMDIChildWnd, public IFilterReportWindow {
public:
    // The document must not be null, since the initializers dereference it before the body runs.
    StandInFilterWindow(CTarvoDoc* doc, IReportHost& reports)
        : CMDIChildWnd(doc), m_source(*doc, *this), m_commands(*doc, reports)
    {
        setObjectName(QStringLiteral("FilterFrame"));
        auto* content = new QWidget(this);
        auto* layout = new QVBoxLayout(content);
        auto* form = new QFormLayout;
        layout->addLayout(form);
        // The object name is the decimal control number, which is what Edit() looks up: the field
        // made with 1010 is found by Edit(1010).
        const auto edit = [&](int id, const QString& label, const QString& text) {
            auto* e = new QLineEdit(text, content);
            e->setObjectName(QString::number(id));
            form->addRow(label, e);
            return e;
        };
        // Two groups of radio buttons: the unit and the kind of lines search.
        auto* units = new QButtonGroup(content);
        auto* search = new QButtonGroup(content);
        // Buttons with the same parent exclude one another unless they are in groups, so without
        // the two groups choosing a search kind would clear the unit. Numbers below 1040 (1020,
        // 1021) go to the units, the others (1041, 1042) to the search.
        const auto radio = [&](int id, const QString& caption, bool checked) {
            auto* r = new QRadioButton(caption, content);
            r->setObjectName(QString::number(id));
            (id < 1040 ? units : search)->addButton(r);
            r->setChecked(checked);
            form->addRow(QString(), r);
        };
        // Nanometres get a third decimal: 302 is shown as "302.000", while 3020 angstroms is shown
        // as "3020.00".
        const QString decimals = doc->Criteria().m_bNanometres ? QStringLiteral("%.3f") : QStringLiteral("%.2f");
        edit(1010, QStringLiteral("Wavelength from"),
             QString::asprintf(qPrintable(decimals), doc->Criteria().m_fWaveMin));
        edit(1011, QStringLiteral("to"), QString::asprintf(qPrintable(decimals), doc->Criteria().m_fWaveMax));
        radio(1020, QStringLiteral("&Nanometers"), doc->Criteria().m_bNanometres);
        radio(1021, QStringLiteral("An&gstroms"), !doc->Criteria().m_bNanometres);
        edit(1016, QStringLiteral("Ionisation from"), QStringLiteral("I"));
        edit(1017, QStringLiteral("to"), QStringLiteral("II"));
        edit(1022, QStringLiteral("Arc from"), QString::number(doc->Criteria().m_nArcMin));
        edit(1023, QStringLiteral("to"), QString::number(doc->Criteria().m_nArcMax));
        edit(1024, QStringLiteral("Spark from"), QString::number(doc->Criteria().m_nSparkMin));
        edit(1025, QStringLiteral("to"), QString::number(doc->Criteria().m_nSparkMax));
        auto* source = new QComboBox(content);
        source->setObjectName(QStringLiteral("1018"));
        source->addItem(QStringLiteral("<All sources>"));
        form->addRow(QStringLiteral("Source"), source);
        radio(1041, QStringLiteral("&Overlapping Lines Search"), doc->Criteria().m_bOverlapping);
        radio(1042, QStringLiteral("&Nonoverlapping Lines Search"), !doc->Criteria().m_bOverlapping);
        edit(1019, QStringLiteral("Delta"), QString::number(doc->Criteria().m_fDelta, 'f', 2));
        m_pTable = new QTableView(content);
        m_pTable->setModel(&doc->ResultModel());
        m_pTable->horizontalHeader()->setSectionsMovable(true);
        layout->addWidget(m_pTable, 1);
        setWidget(content);
        // The function reads the member when it is called, so a test may set the text after the
        // window is built.
        m_source.SetLocalWindowsText([this] { return m_strLocalWindows; });
        resize(520, 640);
    }

    CFilterReportSource& GetReportSource() override { return m_source; }
    bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui) override
    {
        // The || stops at the first handler that takes the command, so the report commands see
        // only what the base window declined.
        return CMDIChildWnd::OnCmdMsg(id, code, ui) || m_commands.OnCmdMsg(id, code, ui);
    }

    // Gives null for a number that belongs to another kind of control, such as the combo box 1018.
    QLineEdit* Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }
    QTableView* Table() const { return m_pTable; }

    QString m_strLocalWindows;

private:
    CFilterWindowReportSource m_source;
    CFilterReportCommands m_commands;
    QTableView* m_pTable = nullptr;
};
