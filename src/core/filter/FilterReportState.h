#pragma once

#include <QString>
#include <array>

// What a filter keeps for its reports: the templates its Report submenu
// lists, the template of its report and whether the report window shows an
// older result than the filter window. The report side reads and writes it;
// the report window itself is known to the report side only.
struct FilterReportState {
    static constexpr int kMaxReports = 10;

    // The submenu has been filled from the templates folder once.
    bool m_bReportMenuBuilt = false;
    // The report is rebuilt when its window is next activated.
    bool m_bReportOutdated = false;
    QString m_strReportTemplate = QStringLiteral("e:\\Document10.wri");
    int m_nReports = 0;
    std::array<QString, kMaxReports> m_astrReports;
};
