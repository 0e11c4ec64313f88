#pragma once

#include <memory>

class CDocTemplate;
class ILinesContext;
class IReportHost;

// Template 129 (filter documents over the context in filter windows) and
// template 130 (reports in plain MDI windows); the report side of both
// works through the host. Null while the kind is not built.
std::unique_ptr<CDocTemplate> MakeFilterTemplate(ILinesContext& context, IReportHost& reports);
std::unique_ptr<CDocTemplate> MakeReportTemplate(IReportHost& reports);
