#include "BenchWindow.h"

#include "filter/TarvoDoc.h"

void BenchWindow::Attach(CTarvoDoc& doc)
{
    list.SetDocument(&doc);
    form.SetDocument(&doc);
    local.SetDocument(&doc);
    table.SetDocument(&doc);
    graph.SetDocument(&doc);
}
