#pragma once

#include "BenchGraphView.h"
#include "BenchTableView.h"
#include "platform/View.h"

class CTarvoDoc;

// The views of a filter window in the document's order, for the benchmarks:
// the result table and the graph as the user sees them, and windowless
// stand-ins for the three panes above them.
struct BenchWindow {
    CView list;
    CView form;
    CView local;
    CBenchTableView table;
    CBenchGraphView graph;

    void Attach(CTarvoDoc& doc);
};
