// Filling a report template, for templates of 100 kB and of 1 MB of the same
// paragraphs: a run of conditional paragraphs that the filter drops (the
// lines extension is off), and a run of paragraphs with fields and the result
// table. Each is filled into the report's text alone and, as the user waits
// for it, into the report window's document too. The fill grows with the
// template, so the 1 MB fill takes about ten times the 100 kB one.
#include "filter/ElementEntryArray.h"
#include "reports/ReportEngine.h"
#include "reports/ReportSource.h"
#include "reports/RtfTableSource.h"

#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr qsizetype kSmall = 100 * 1024;
constexpr qsizetype kLarge = 1024 * 1024;

// A result table of a hundred lines by wavelength.
class BenchTable : public IRtfTableSource {
public:
    bool IsTableEnabled() const override { return true; }
    bool IsResultByWavelengths() const override { return true; }
    int GetColumnCount() const override { return 5; }
    int GetLayoutIndex(int column) const override { return column; }
    QString GetColumnCaption(int column) const override
    {
        static const char* const kCaptions[] = {"Element", "Wave", "Ionisation", "Arc", "Spark"};
        return QLatin1String(kCaptions[column]);
    }
    int GetColumnWidth(int) const override { return 80; }
    int GetRowCount() const override { return 100; }
    QString GetCellText(int row, int column, ResultColumns::CellColour& colour) override
    {
        colour = ResultColumns::CellColour::Black;
        switch (column) {
        case 0:
            return QStringLiteral("Fe");
        case 1:
            return QString::number(3000.0 + row, 'f', 2);
        case 2:
            return QStringLiteral("I");
        default:
            return QString::number(10 * row);
        }
    }
};

// A filter window as the report sees it: lines by wavelength, Cu and Fe
// ticked, the lines extension off.
class BenchSource : public IReportSource {
public:
    BenchSource()
    {
        for (const char* symbol : {"Cu", "Fe"}) {
            auto e = std::make_unique<ElementEntry>();
            e->m_strSymbol = QLatin1String(symbol);
            e->m_bChecked = true;
            m_elements.Add(std::move(e));
        }
    }
    QString GetFilterTitle() const override { return QStringLiteral("Filter1"); }
    QString GetReportTemplatePath() const override { return QString(); }
    void ClearReportOutdated() override {}
    bool IsInclusive() const override { return true; }
    bool IsByWavelengths() const override { return true; }
    bool IsResultByWavelengths() const override { return true; }
    bool IsLinesExtension() const override { return false; }
    bool IsOverlapping() const override { return true; }
    bool IsNanometres() const override { return false; }
    const CElementEntryArray& GetFilterElements() const override { return m_elements; }
    QString GetUserName() const override { return QStringLiteral("Admin"); }
    QString GetCriteriaControlText(int id) const override { return QString::number(id); }
    QString GetLocalWindowsText() const override { return QString(); }
    IRtfTableSource& GetResultTable() override { return m_table; }

private:
    CElementEntryArray m_elements;
    BenchTable m_table;
};

// A template of about size bytes: one section of the paragraph repeated.
QByteArray Template(const QByteArray& paragraph, qsizetype size)
{
    const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 <begin>";
    const QByteArray tail = "<end>}";
    const qsizetype copies = (size - head.size() - tail.size()) / paragraph.size();
    return head + paragraph.repeated(copies) + tail;
}

void Fill(benchmark::State& state, const QByteArray& paragraph, qsizetype size, bool intoView)
{
    BenchSource source;
    CReportEngine engine;
    engine.m_pSource = &source;
    engine.m_strTemplateText = Template(paragraph, size);
    engine.EnsureColorTable();
    QTextDocument view;
    for (auto _ : state) {
        engine.BuildReport(intoView ? &view : nullptr);
        benchmark::DoNotOptimize(engine.m_strReportText.size());
    }
    state.counters["template_bytes"] = static_cast<double>(engine.m_strTemplateText.size());
    state.counters["report_bytes"] = static_cast<double>(engine.m_strReportText.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * engine.m_strTemplateText.size());
}

// Paragraphs the filter drops: every one asks where its paragraph ends.
const QByteArray kDropped = "<?flt_linter>drop me\\par ";
// Paragraphs that stay, with fields; every fiftieth holds the result table.
QByteArray Kept()
{
    QByteArray p;
    for (int i = 0; i < 49; ++i)
        p += "<username>: <flt_elements>, <flt_wavemin> - <flt_wavemax> <flt_waveunits>\\par ";
    return p + "<?flt_wavetbl>Lines:\\par <table>\\par ";
}

void BM_ReportFillLarge(benchmark::State& state)
{
    const bool dropped = state.range(0) == 0;
    const bool intoView = state.range(2) != 0;
    Fill(state, dropped ? kDropped : Kept(), state.range(1) ? kLarge : kSmall, intoView);
    state.SetLabel(std::string(dropped ? "dropped paragraphs" : "fields and tables") + (intoView ? ", view" : ""));
}
BENCHMARK(BM_ReportFillLarge)
    ->ArgNames({"kept", "large", "view"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
