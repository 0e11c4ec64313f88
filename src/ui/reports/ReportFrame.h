#pragma once

#include "platform/MdiChildWnd.h"

class CReportView;

// The report window: a plain document window around the report view. Its
// activation and deactivation reach the view, which rebuilds the report
// when it comes back from its filter window.
class CReportFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    explicit CReportFrame(CDocument* doc, QWidget* parent = nullptr);
    ~CReportFrame() override;

    CReportView* ReportView() const;

private:
    void OnWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now);
};
