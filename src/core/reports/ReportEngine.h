#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

class IReportSource;
class QTextDocument;

// Fills a report template from a filter window. Templates are rich-text
// bytes; only the text between "<begin>" and "<end>" is processed: the
// conditional tags "<?name>" keep or drop a paragraph or an inline region
// ending with "<?>", the field tags "<name>" and "<%name>" (padded to the
// blanks behind it) are replaced by values, and "<table>" by the result table
// as rich text. Everything is matched as bytes, exactly; text outside the
// sections is never changed. A dropped paragraph reaches from just after the
// "\par" control word before its tag through the one after it ("\pard",
// which begins a paragraph's formatting, and an escaped "\\par" end none);
// an inline region ends at the first "<?>" after its tag (regions do not
// nest). "<table>" brings the group of the table whole; "{<table>" in the
// RTF source, as older templates write it, gives the same.
//
// A section is filled in one pass over the template's text that builds the
// output: every tag is found in the template as written, and no inserted
// value is ever scanned again, so a value that reads like a tag stays text.
// Values are escaped, so no value can change the document's structure. The
// time the fill takes grows with the template's size, whatever it holds.
//
// The report document uses this engine for its template, its filled text
// and its view's content; it holds no window.
class CReportEngine {
public:
    // The four colours the result table uses, added to the template's colour
    // table: black, red, dark green, blue.
    static constexpr const char* kTableColours =
        "\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green110\\blue0;\\red0\\green0\\blue255;";

    CReportEngine();
    virtual ~CReportEngine();
    CReportEngine(const CReportEngine&) = delete;
    CReportEngine& operator=(const CReportEngine&) = delete;

    // (Re)builds the whole report for a filter window: title, template path,
    // template, colour table, filling; the filled report replaces view's
    // content when view is given; then the filter's report is up to date.
    // Nothing happens without a source. False when the template could not be
    // used: the user has been told why and the view keeps what it showed.
    bool InitReport(IReportSource* source, QTextDocument* view);
    // Reads the template file as bytes. A file that cannot be read, or that
    // is not rich text, is reported and leaves the template as it was.
    bool LoadTemplate(const QString& path);
    // Adds the table colours to the template's colour table, or a colour table
    // after "\rtf1" when it has none; sets m_nColorBase. False when the
    // template offers no place for one; it is then unchanged.
    bool EnsureColorTable();
    // Fills the template into m_strReportText and loads that into view (when
    // given), replacing its content.
    bool BuildReport(QTextDocument* view);
    void MarkTableStale() { m_bTableStale = true; }
    // Rebuilds m_strTable from the result table when it is stale.
    void UpdateTable();

    // The time and date fields in the locale's formats: the default time
    // format with seconds and without time zone, the short date format.
    static QString FormatTime(const QTime& time, const QLocale& locale);
    static QString FormatDate(const QDate& date, const QLocale& locale);
    // The local clock and the user's locale unless set otherwise (tests).
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void SetLocale(const QLocale& locale) { m_locale = locale; }

    // The template's bytes, then with its colour table completed.
    QByteArray m_strTemplateText;
    QString m_strTemplatePath;
    // The filter window the report is made from; not owned.
    IReportSource* m_pSource = nullptr;
    // Index of the black one of the four table colours in the colour table.
    int m_nColorBase = 0;
    QByteArray m_strTable;
    bool m_bTableStale = true;
    // The report's title: the filter's title, two blanks, "REPORT".
    QString m_strTitle;
    // The filled report as rich-text bytes, as shown and as saved.
    QByteArray m_strReportText;

private:
    // Appends the filled text of the section t[from, to) to out.
    void FillSection(const QByteArray& t, qsizetype from, qsizetype to, QByteArray& out, const QDateTime& now);

    std::function<QDateTime()> m_clock;
    QLocale m_locale;
};
