#pragma once

#include "LineRecord.h"

#include <vector>

// Collects the lines an importer delivers.
struct CollectedLines {
    std::vector<LineRecord> lines;
    ImportReport report;
    LineSink Sink()
    {
        return [this](const LineRecord& line) {
            lines.push_back(line);
            return true;
        };
    }
};
