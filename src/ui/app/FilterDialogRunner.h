#pragma once

#include "filter/FilterDialogs.h"

#include <QString>
#include <functional>

class CMainFrame;
class ILinesContext;
class IReportHost;
class QWidget;

// The filter documents' dialogs and filter-window services of the running
// program: the three filter dialogs run modally over the main window, and
// the main window finds filter windows.
class CFilterDialogRunner : public IFilterDialogs {
public:
    // mainFrame gives the main window (null while there is none); the
    // reports host finds a filter's report window.
    CFilterDialogRunner(ILinesContext& context, std::function<CMainFrame*()> mainFrame, IReportHost* reports);

    bool RunFilterCreation(FilterCreationChoice& choice) override;
    bool RunOpenFilter(OpenFilterChoice& choice) override;
    bool RunFilterSaving(QString& name) override;
    bool ActivateFilterWindow(const QString& title, const CDocument* asking) override;
    bool CloseReportWindow(const CDocument& filter) override;

private:
    QWidget* Owner() const;
    // Groups changed from the dialog's Groups button reach the main frame's
    // filter windows through its event queue, as from command 32771.
    template <class Dialog> void FollowGroupChanges(Dialog& dlg) const;

    ILinesContext& m_context;
    std::function<CMainFrame*()> m_mainFrame;
    IReportHost* m_reports;
};
