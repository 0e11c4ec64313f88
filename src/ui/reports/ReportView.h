#pragma once

#include "platform/WndView.h"

#include <QPageLayout>
#include <QTextEdit>

class CReportDoc;
class IReportHost;
class QPagedPaintDevice;
class QPrinter;

// The report window's view: the filled report, read-only. The user selects
// and copies text, prints it, previews it, exports it as PDF and saves it;
// typing, cutting and pasting do nothing. Lines break where the printed
// page breaks them, inside the page's margins. The right button opens the
// list of templates; the switch command goes back to the filter window.
// It prints on the program's printer, which its host gives.
class CReportView : public QTextEdit, public CWndView {
    Q_OBJECT
public:
    CReportView(IReportHost& host, QWidget* parent = nullptr);
    ~CReportView() override;

    CReportDoc* GetReportDoc() const;

    void OnInitialUpdate() override;
    // Activated after the filter window was: the report is built again from
    // the filter's current state, out of sight.
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;

    // The document loaded a report into the view: margins and line width
    // for the screen again, no caret.
    void OnReportLoaded();
    void HideCaret();

    // The page the report is printed on: the printer's paper with the
    // printing margins.
    QPageLayout PrintPageLayout() const;
    // Prints onto a printer, a preview's printer or a PDF writer.
    int PrintTo(QPagedPaintDevice& device) const;
    // Writes the report as PDF into path (through a file beside it); a
    // failure is reported and writes nothing.
    bool ExportPdf(const QString& path);

    void OnFilePrint();
    void OnFilePrintPreview();
    void OnExportPdf();
    void OnContextMenu(const QPoint& globalPos);

    // The view wrote the template names into the Report submenu.
    bool m_bMenuBuilt = false;
    // Deactivated since the last rebuild on activation.
    bool m_bWasDeactivated = false;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void BuildMessageMap();
    // Word wrap to the printer's page and the screen margins.
    void ApplyScreenLayout();
    // The printer's page with the printing margins (OnBeginPrinting).
    void OnBeginPrinting(QPrinter& printer);
    void OnEndPrintPreview();
    void EnsureReportMenu();
    void OnReportCommand(int index);
    void OnSwitchToFilter();
    bool HasReport() const;

    // The report menu, the templates folder and the program's printer.
    IReportHost& m_host;
};
