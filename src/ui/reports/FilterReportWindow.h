#pragma once

class CFilterReportSource;

// A filter window as its report sees it: the filter window (the MDI child of
// a filter document) implements it, usually by holding a
// CFilterWindowReportSource over its document and itself. The report side
// finds it with dynamic_cast from the window.
class IFilterReportWindow {
public:
    virtual ~IFilterReportWindow() = default;
    // What the report is made from: the filter document and what the
    // window's views show. Lives as long as the window.
    virtual CFilterReportSource& GetReportSource() = 0;
};
