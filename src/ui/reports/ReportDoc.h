#pragma once

#include "platform/Document.h"
#include "reports/ReportEngine.h"
#include "reports/ReportTemplates.h"

#include <QPointer>

class CReportView;
class CTarvoDoc;
class QMdiSubWindow;
class QWidget;

// A report: a template filled from one filter window, shown in a report
// window beside it (template 130). It refers to its filter document and
// filter window without owning them; when its window goes, the filter has
// no report again. The filled rich text is shown by the report view, printed
// from it and saved as it was filled.
//
// While the report lives it follows its filter window: it rebuilds when the
// filter document says that its result changed, closes
// first when the filter window is asked to close (and keeps the filter
// window open when it stays), and takes the filter's new title.
class CReportDoc : public CDocument, public CReportEngine {
    Q_OBJECT
public:
    CReportDoc();
    ~CReportDoc() override;

    // (Re)builds the whole report for a filter window (one that implements
    // IFilterReportWindow): title, template, colour table and filling. False,
    // after telling the user, when the template cannot be used; the view
    // then keeps what it showed. Nothing happens without such a window.
    bool InitReport(QMdiSubWindow* filterFrame);
    // Fills the loaded template again, for a new result table.
    bool BuildReport();
    // The filter's result changed (rebuild) or was only reordered: the table
    // is out of date; on a change the report is filled again at once.
    void OnFilterResultChanged(bool rebuild);

    // The new report of a filter document: its window becomes the filter's
    // report window, and the report takes the filter's list of templates.
    void AttachToFilter(CTarvoDoc& filterDoc, QMdiSubWindow* filterFrame);

    // The filter no longer has this report (its window goes).
    void DetachFromFilter();
    // This is the report of that filter document: attached to it and not
    // closing.
    bool IsAttachedTo(const CDocument& filter) const;

    CReportView* GetReportView() const;
    // The report window (the frame of the view), or null.
    QWidget* GetReportFrame() const;

    // Asks for a file ("Save report as", "*.wri") and writes the filled
    // report into it. False when cancelled or when writing failed.
    bool SaveReportAs();
    // Writes the filled rich text into path through a file beside it: a
    // failure is reported, writes nothing and leaves an existing file as it
    // was. Saving clears the modified flag.
    bool WriteReport(const QString& path);

    // A filled report that has not been saved asks question 61289: Yes saves
    // (and keeps the report open when that did not happen), No discards,
    // Cancel keeps the report open.
    bool SaveModified() override;

    QPointer<CTarvoDoc> m_pFilterDoc;
    QPointer<QMdiSubWindow> m_pFilterFrame;
    int m_nReports = 0;
    ReportTemplates::TemplateNames m_astrReports;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowFilterDoc(CTarvoDoc* doc);
    void FollowFilterFrame(QMdiSubWindow* frame);
    // The report window is asked to close before its filter window closes.
    bool FilterFrameClosing();
    // The source of the filter window the report follows, or null.
    IReportSource* CurrentSource() const;
    void ShowReport(bool built);

    // Made as the filter's report and not detached since.
    bool m_bAttached = false;
    QMetaObject::Connection m_resultConnection;
    QMetaObject::Connection m_titleConnection;
    QMetaObject::Connection m_activeConnection;
    QMetaObject::Connection m_destroyedConnection;
};
