#pragma once

#include <QString>
#include <QStringList>

class CDocTemplate;
class CFrameWnd;
class QMenu;
class QPrinter;
class QWidget;

// What the report side needs of the running program: where the templates
// are listed from, the main window's Report submenu, switch button and
// active child window, the report windows' template and the printer. The
// application object gives its own; tests may give another.
class IReportHost {
public:
    virtual ~IReportHost() = default;

    // The folders the templates are listed from, the one that wins a title
    // first (ReportTemplates::List).
    virtual QStringList ReportsFolders() const = 0;
    // The File menu's "&Report" submenu; null without a main window.
    virtual QMenu* ReportMenu() const = 0;
    // The toolbar's button of the switch command; null without one.
    virtual QWidget* SwitchButton() const = 0;
    // The active child window's frame; null without one.
    virtual CFrameWnd* ActiveChildFrame() const = 0;
    // Template 130; null while it is not registered.
    virtual CDocTemplate* ReportTemplate() const = 0;
    // The printer reports print on; Printer Settings changes it.
    virtual QPrinter& Printer() = 0;
};
