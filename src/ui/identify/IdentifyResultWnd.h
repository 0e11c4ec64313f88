#pragma once

#include "identify/Identification.h"
#include "resources/ResourceIds.h"

#include <QWidget>
#include <memory>

class CCopyTableView;
class CElementRanksModel;
class CIdentifyGraph;
class CLineStore;
class CPeakTableModel;
class ILinesContext;
class QLabel;

// The result of identifying a peak list: what was compared with what, the
// ranked elements with their evidence, the per-peak table (the assigned
// line, its distance and the other candidates) and the lines of the elements
// found as a stick diagram with the peaks over it. Choosing an element shows
// its lines in red; choosing a peak (in the table or the graph) marks it.
// Both tables export as CSV; the identification is saved per user in the
// filters database. Closing an identification not saved asks first.
class CIdentifyResultWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr unsigned IDD = IDD_IDENTIFICATION;

    // lines: all lines of the table searched, for the graph; null: the
    // identification's own candidates.
    CIdentifyResultWnd(ILinesContext& context, CIdentification identification, std::shared_ptr<const CLineStore> lines,
                       QWidget* parent = nullptr);
    ~CIdentifyResultWnd() override;

    const CIdentification& Identification() const { return m_identification; }
    bool IsSaved() const { return m_bSaved; }
    // "Identification: peaks.csv", or the name it is saved under.
    QString Title() const;

    // Asks for a name and saves; false when cancelled.
    bool Save();
    // Asks for a file and writes the table; false when cancelled or failed
    // (the failure is told).
    bool ExportElements();
    bool ExportPeaks();
    // The user may close the window: saved, or answered.
    bool CanClose();

    CCopyTableView* ElementsTable() const { return m_pElements; }
    CCopyTableView* PeaksTable() const { return m_pPeaks; }
    CIdentifyGraph* Graph() const { return m_pGraph; }
    QLabel* SummaryLabel() const { return m_pSummary; }

signals:
    void titleChanged(const QString& title);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillGraph(const std::shared_ptr<const CLineStore>& lines);
    void OnElementChosen();
    void OnPeakChosen();
    bool ExportCsv(const QByteArray& csv, const QString& what);

    ILinesContext& m_context;
    CIdentification m_identification;
    bool m_bSaved = false;
    std::unique_ptr<CElementRanksModel> m_pElementsModel;
    std::unique_ptr<CPeakTableModel> m_pPeaksModel;
    QLabel* m_pSummary = nullptr;
    CCopyTableView* m_pElements = nullptr;
    CCopyTableView* m_pPeaks = nullptr;
    CIdentifyGraph* m_pGraph = nullptr;
};
