#include "app/DocTemplates.h"

#include "platform/DocTemplate.h"

std::unique_ptr<CDocTemplate> MakeFilterTemplate()
{
    return nullptr;
}

std::unique_ptr<CDocTemplate> MakeReportTemplate()
{
    return nullptr;
}
