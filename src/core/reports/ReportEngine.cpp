#include "reports/ReportEngine.h"

#include "resources/ResourceIds.h"

#include "filter/ElementEntryArray.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/RtfEscape.h"
#include "platform/RtfReader.h"
#include "platform/WaitCursor.h"
#include "reports/ReportSource.h"
#include "reports/RtfTableExport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>

namespace {

constexpr int kMaxDateTimeText = 255;

// The format without its time-zone part ("t"), as the platform's default
// time format has none.
QString WithoutTimeZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('t')) {
            while (i + 1 < format.size() && format[i + 1] == QLatin1Char('t'))
                ++i;
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

QString WithoutAngles(QString text)
{
    text.remove(QLatin1Char('<'));
    text.remove(QLatin1Char('>'));
    return text;
}

// A radio button's caption as a word of the text: no "&", lower case.
QString CaptionText(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption.toLower();
}

} // namespace

CReportEngine::CReportEngine() : m_clock([] { return QDateTime::currentDateTime(); }), m_locale(QLocale::system()) {}

CReportEngine::~CReportEngine() = default;

bool CReportEngine::InitReport(IReportSource* source, QTextDocument* view)
{
    if (!source)
        return false;
    m_pSource = source;
    m_strTitle = source->GetFilterTitle() + QStringLiteral("  ") + LoadResString(IDS_REPORT);
    m_strTemplatePath = source->GetReportTemplatePath();
    if (!LoadTemplate(m_strTemplatePath))
        return false;
    EnsureColorTable();
    BuildReport(view);
    source->ClearReportOutdated();
    return true;
}

bool CReportEngine::LoadTemplate(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        bytes = file.readAll();
        read = file.error() == QFileDevice::NoError;
    }
    if (!read) {
        AfxMessageBox(FormatResString(IDS_TEMPLATE_UNREADABLE, QDir::toNativeSeparators(path), file.errorString()),
                      MB_ICONEXCLAMATION);
        return false;
    }
    // An old binary Write file or a text file under the template's name:
    // filling it would show nothing of use.
    if (!CRtfReader::LooksLikeRtf(bytes)) {
        AfxMessageBox(FormatResString(IDS_TEMPLATE_NOT_RTF, QDir::toNativeSeparators(path)), MB_ICONEXCLAMATION);
        return false;
    }
    m_strTemplateText = bytes;
    m_bTableStale = true;
    return true;
}

bool CReportEngine::EnsureColorTable()
{
    QByteArray& text = m_strTemplateText;
    const qsizetype table = text.indexOf("\\colortbl");
    if (table >= 0) {
        const qsizetype close = text.indexOf('}', table);
        if (close < 0)
            return false;
        m_nColorBase = static_cast<int>(std::count(text.cbegin() + table, text.cbegin() + close, ';'));
        text.insert(close, kTableColours);
        return true;
    }
    const qsizetype rtf = text.indexOf("\\rtf1");
    if (rtf < 0)
        return false;
    const qsizetype next = text.indexOf('\\', rtf + 1);
    if (next < 0)
        return false;
    text.insert(next, QByteArray("{\\colortbl;") + kTableColours + "}");
    m_nColorBase = 1;
    return true;
}

bool CReportEngine::BuildReport(QTextDocument* view)
{
    CWaitCursor wait;
    QByteArray t = m_strTemplateText;
    static const QByteArray kBegin = "<begin>";
    static const QByteArray kEnd = "<end>";
    qsizetype b = m_pSource ? t.indexOf(kBegin) : -1;
    while (b >= 0) {
        const qsizetype e = t.indexOf(kEnd, b);
        // A "<begin>" without an "<end>" after it stays as text; no later one
        // has an "<end>" either.
        if (e < 0)
            break;
        const qsizetype after = e + kEnd.size();
        QByteArray section = t.mid(b, after - b);
        section.replace(kBegin, QByteArray());
        section.replace(kEnd, QByteArray());
        FillSection(section, m_clock());
        t = t.left(b) + section + t.mid(after);
        // Inserted text is not scanned again.
        b = t.indexOf(kBegin, section.isEmpty() ? b : b + section.size() - 1);
    }
    m_strReportText = t;
    if (view)
        CRtfReader::Read(m_strReportText, *view);
    return true;
}

void CReportEngine::FillSection(QByteArray& s, const QDateTime& now)
{
    IReportSource& src = *m_pSource;
    const QString localWindows = src.GetLocalWindowsText();

    ProcessConditional("<?flt_linter>", src.IsLinesExtension(), s);
    ProcessConditional("<?flt_linetbl>", !src.IsByWavelengths(), s);
    ProcessConditional("<?flt_wavetbl>", src.IsResultByWavelengths(), s);
    ProcessConditional("<?flt_locwaves>", !localWindows.isEmpty(), s);
    ProcessConditional("<?flt_activetbl>", src.GetResultTable().IsTableEnabled(), s);
    s.replace("<?>", QByteArray());

    auto control = [&src](int id) { return src.GetCriteriaControlText(id); };
    QStringList elements;
    const CElementEntryArray& entries = src.GetFilterElements();
    for (int i = 0; i < entries.GetSize(); ++i)
        if (entries[i]->m_bChecked)
            elements << entries[i]->m_strSymbol;

    SubstituteField("username", src.GetUserName(), s);
    SubstituteField("flt_table", LoadResString(src.IsByWavelengths() ? IDS_TABLE_WAVELENGTHS : IDS_TABLE_ELEMENT_LINES),
                    s);
    SubstituteField("flt_type", LoadResString(src.IsInclusive() ? IDS_INCLUSIVE : IDS_EXCLUSIVE), s);
    SubstituteField("time", FormatTime(now.time(), m_locale), s);
    SubstituteField("date", FormatDate(now.date(), m_locale), s);
    SubstituteField("flt_wavemin", control(1010), s);
    SubstituteField("flt_wavemax", control(1011), s);
    SubstituteField("flt_waveunits", CaptionText(control(src.IsNanometres() ? 1020 : 1021)), s);
    SubstituteField("flt_source", WithoutAngles(control(1018)), s);
    SubstituteField("flt_ionmin", WithoutAngles(control(1016)), s);
    SubstituteField("flt_ionmax", WithoutAngles(control(1017)), s);
    SubstituteField("flt_lintertype", CaptionText(control(src.IsOverlapping() ? 1041 : 1042)), s);
    SubstituteField("flt_linterdelta", control(1019), s);
    SubstituteField("flt_excitmin", control(1014), s);
    SubstituteField("flt_excitmax", control(1015), s);
    SubstituteField("flt_arcmin", control(1022), s);
    SubstituteField("flt_arcmax", control(1023), s);
    SubstituteField("flt_sparkmin", control(1024), s);
    SubstituteField("flt_sparkmax", control(1025), s);
    SubstituteField("flt_elements", elements.join(QStringLiteral(", ")), s);
    SubstituteField("flt_locwaves", localWindows, s);

    UpdateTable();
    s.replace("<table>", m_strTable);
}

void CReportEngine::ProcessConditional(const QByteArray& tag, bool keep, QByteArray& s)
{
    if (tag.isEmpty())
        return;
    if (keep) {
        s.replace(tag, QByteArray());
        return;
    }
    static const QByteArray kPar = "\\par";
    static const QByteArray kInlineEnd = "<?>";
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = s.indexOf(tag, from);
        if (p < 0)
            return;
        const qsizetype par = s.indexOf(kPar, p + tag.size());
        const qsizetype inlineEnd = s.indexOf(kInlineEnd, p + tag.size());
        if (inlineEnd >= 0 && (par < 0 || inlineEnd < par)) {
            s.remove(p, inlineEnd + kInlineEnd.size() - p);
            from = p;
        } else if (par >= 0) {
            // From just after the "\par" that ends the paragraph before.
            const qsizetype before = p >= kPar.size() ? s.lastIndexOf(kPar, p - kPar.size()) : -1;
            const qsizetype start = before >= 0 ? before + kPar.size() : 0;
            s.remove(start, par + kPar.size() - start);
            from = start;
        } else {
            // Left in place; with neither marker after it, the same holds for
            // every later occurrence.
            return;
        }
    }
}

void CReportEngine::SubstituteField(const QByteArray& name, const QString& value, QByteArray& s)
{
    const QByteArray tag = "<%" + name + ">";
    const qsizetype width = std::max(tag.size(), value.size());
    const QByteArray escaped = RtfEscape(value);
    const QByteArray paddedTag = tag + QByteArray(width - tag.size(), ' ');
    const QByteArray paddedValue = escaped + QByteArray(width - value.size(), ' ');
    s.replace(paddedTag, paddedValue);
    s.replace("<" + name + ">", escaped);
}

void CReportEngine::UpdateTable()
{
    if (!m_bTableStale || !m_pSource)
        return;
    BuildRtfDocument(m_pSource->GetResultTable(), m_strTable, m_nColorBase);
    m_bTableStale = false;
}

QString CReportEngine::FormatTime(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat))).left(kMaxDateTimeText);
}

QString CReportEngine::FormatDate(const QDate& date, const QLocale& locale)
{
    return locale.toString(date, QLocale::ShortFormat).left(kMaxDateTimeText);
}
