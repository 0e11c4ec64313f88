#pragma once

#include <memory>

class CDocTemplate;

// Template 129 (filter documents in filter windows) and template 130
// (reports in plain MDI windows); null while the kind is not built.
std::unique_ptr<CDocTemplate> MakeFilterTemplate();
std::unique_ptr<CDocTemplate> MakeReportTemplate();
