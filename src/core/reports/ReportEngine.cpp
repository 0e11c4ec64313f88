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

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <cstring>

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
    const QByteArray& t = m_strTemplateText;
    static const QByteArray kBegin = "<begin>";
    static const QByteArray kEnd = "<end>";
    QByteArray out;
    out.reserve(t.size() + (m_pSource ? m_strTable.size() + 4096 : 0));
    qsizetype done = 0;
    while (m_pSource) {
        const qsizetype b = t.indexOf(kBegin, done);
        if (b < 0)
            break;
        const qsizetype e = t.indexOf(kEnd, b + kBegin.size());
        // A "<begin>" without an "<end>" after it stays as text; no later one
        // has an "<end>" either.
        if (e < 0)
            break;
        out.append(t.constData() + done, b - done);
        FillSection(t, b + kBegin.size(), e, out, m_clock());
        done = e + kEnd.size();
    }
    out.append(t.constData() + done, t.size() - done);
    m_strReportText = out;
    if (view)
        CRtfReader::Read(m_strReportText, *view);
    return true;
}

namespace {

constexpr QByteArrayView kPar("\\par");
constexpr QByteArrayView kInlineEnd("<?>");
// No tag is longer than this, its angle brackets included.
constexpr qsizetype kMaxTagLength = 40;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "\par" at pos of t is the control word that ends a paragraph: not the
// start of a longer word ("\pard" begins a paragraph's formatting) and not
// text ("\\par" is a backslash and "par").
bool IsParWord(const QByteArray& t, qsizetype pos, qsizetype from, qsizetype to)
{
    const qsizetype after = pos + kPar.size();
    if (after < to && IsLetter(t[after]))
        return false;
    qsizetype backslashes = 0;
    for (qsizetype i = pos - 1; i >= from && t[i] == '\\'; --i)
        ++backslashes;
    return backslashes % 2 == 0;
}

// The first "\par" word at or after a position of the section, found by a
// search that only ever moves forward: asked for positions that never
// decrease, it reads each byte of the section about once.
class NextPar {
public:
    NextPar(const QByteArray& t, qsizetype from, qsizetype to) : m_t(t), m_from(from), m_to(to) {}

    // The position, or -1 when there is none before the section's end.
    qsizetype From(qsizetype pos)
    {
        if (m_found >= pos || (m_found < 0 && m_searchedFrom >= 0 && m_searchedFrom <= pos))
            return m_found;
        m_searchedFrom = pos;
        const QByteArrayView section(m_t.constData(), m_to);
        for (qsizetype at = section.indexOf(kPar, pos); at >= 0; at = section.indexOf(kPar, at + 1)) {
            if (IsParWord(m_t, at, m_from, m_to))
                return m_found = at;
        }
        return m_found = -1;
    }

private:
    const QByteArray& m_t;
    qsizetype m_from;
    qsizetype m_to;
    qsizetype m_found = -1;
    qsizetype m_searchedFrom = -1; // -1: not searched yet
};

// The same for "<?>".
class NextInlineEnd {
public:
    NextInlineEnd(const QByteArray& t, qsizetype to) : m_t(t), m_to(to) {}

    qsizetype From(qsizetype pos)
    {
        if (m_found >= pos || (m_found < 0 && m_searchedFrom >= 0 && m_searchedFrom <= pos))
            return m_found;
        m_searchedFrom = pos;
        return m_found = QByteArrayView(m_t.constData(), m_to).indexOf(kInlineEnd, pos);
    }

private:
    const QByteArray& m_t;
    qsizetype m_to;
    qsizetype m_found = -1;
    qsizetype m_searchedFrom = -1;
};

struct FieldValue {
    QByteArray escaped;
    qsizetype width = 0; // characters of the value as shown
};

// The last byte of out opens a group: a "{" not escaped by a backslash.
bool EndsWithOpeningBrace(const QByteArray& out)
{
    if (!out.endsWith('{'))
        return false;
    qsizetype backslashes = 0;
    for (qsizetype i = out.size() - 2; i >= 0 && out[i] == '\\'; --i)
        ++backslashes;
    return backslashes % 2 == 0;
}

} // namespace

void CReportEngine::FillSection(const QByteArray& t, qsizetype from, qsizetype to, QByteArray& out,
                                const QDateTime& now)
{
    IReportSource& src = *m_pSource;
    const QString localWindows = src.GetLocalWindowsText();
    IRtfTableSource& table = src.GetResultTable();

    const QHash<QByteArray, bool> conditions = {
        {"flt_linter", src.IsLinesExtension()},       {"flt_linetbl", !src.IsByWavelengths()},
        {"flt_wavetbl", src.IsResultByWavelengths()}, {"flt_locwaves", !localWindows.isEmpty()},
        {"flt_activetbl", table.IsTableEnabled()},
    };

    auto control = [&src](int id) { return src.GetCriteriaControlText(id); };
    QStringList elements;
    const CElementEntryArray& entries = src.GetFilterElements();
    for (int i = 0; i < entries.GetSize(); ++i)
        if (entries[i]->m_bChecked)
            elements << entries[i]->m_strSymbol;
    const int found = table.GetRowCount();
    const QList<QPair<QByteArray, QString>> values = {
        {"username", src.GetUserName()},
        {"flt_table", LoadResString(src.IsByWavelengths() ? IDS_TABLE_WAVELENGTHS : IDS_TABLE_ELEMENT_LINES)},
        {"flt_type", LoadResString(src.IsInclusive() ? IDS_INCLUSIVE : IDS_EXCLUSIVE)},
        {"time", FormatTime(now.time(), m_locale)},
        {"date", FormatDate(now.date(), m_locale)},
        {"flt_wavemin", control(1010)},
        {"flt_wavemax", control(1011)},
        {"flt_waveunits", CaptionText(control(src.IsNanometres() ? 1020 : 1021))},
        {"flt_source", WithoutAngles(control(1018))},
        {"flt_ionmin", WithoutAngles(control(1016))},
        {"flt_ionmax", WithoutAngles(control(1017))},
        {"flt_lintertype", CaptionText(control(src.IsOverlapping() ? 1041 : 1042))},
        {"flt_linterdelta", control(1019)},
        {"flt_excitmin", control(1014)},
        {"flt_excitmax", control(1015)},
        {"flt_arcmin", control(1022)},
        {"flt_arcmax", control(1023)},
        {"flt_sparkmin", control(1024)},
        {"flt_sparkmax", control(1025)},
        {"flt_elements", elements.join(QStringLiteral(", "))},
        {"flt_locwaves", localWindows},
        {"flt_linesfound", QString::number(found)},
        {"flt_lineslisted", QString::number(std::min(found, kRtfTableMaxRows))},
    };
    QHash<QByteArray, FieldValue> fields;
    for (const auto& [name, value] : values)
        fields.insert(name, FieldValue{RtfEscape(value), value.size()});
    UpdateTable();

    NextPar nextPar(t, from, to);
    NextInlineEnd nextInlineEnd(t, to);
    // Where the output of the paragraph the scan is in starts: just after the
    // last "\par" of the template's text (values do not count), or the
    // section's start. A dropped paragraph cuts the output back to it.
    qsizetype paragraphStart = out.size();
    const char* const data = t.constData();
    qsizetype i = from;
    while (i < to) {
        const auto* lt = static_cast<const char*>(std::memchr(data + i, '<', static_cast<size_t>(to - i)));
        const qsizetype tagStart = lt ? lt - data : to;
        if (tagStart > i) {
            const QByteArrayView chunk(data + i, tagStart - i);
            qsizetype par = chunk.lastIndexOf(kPar);
            while (par >= 0 && !IsParWord(t, i + par, from, to))
                par = par > 0 ? chunk.lastIndexOf(kPar, par - 1) : -1;
            out.append(chunk.data(), chunk.size());
            if (par >= 0)
                paragraphStart = out.size() - (chunk.size() - par - kPar.size());
        }
        if (tagStart >= to)
            break;

        const QByteArrayView ahead(data + tagStart + 1, std::min(kMaxTagLength, to - tagStart - 1));
        const qsizetype close = ahead.indexOf('>');
        if (close < 0) {
            out.append('<');
            i = tagStart + 1;
            continue;
        }
        const QByteArray name = ahead.first(close).toByteArray();
        const qsizetype tagEnd = tagStart + 1 + close + 1;
        const auto literalTag = [&] {
            out.append(data + tagStart, tagEnd - tagStart);
            i = tagEnd;
        };

        if (name == "?" || name == "begin") {
            // The end of an inline region, and a "<begin>" inside a section,
            // disappear.
            i = tagEnd;
        } else if (name.startsWith('?')) {
            const auto condition = conditions.constFind(name.mid(1));
            if (condition == conditions.constEnd()) {
                out.append('<');
                i = tagStart + 1;
            } else if (condition.value()) {
                i = tagEnd;
            } else {
                const qsizetype par = nextPar.From(tagEnd);
                const qsizetype inlineEnd = nextInlineEnd.From(tagEnd);
                if (inlineEnd >= 0 && (par < 0 || inlineEnd < par)) {
                    i = inlineEnd + kInlineEnd.size();
                } else if (par >= 0) {
                    // The tag's paragraph goes with its "\par"; the one before
                    // stays whole.
                    out.truncate(paragraphStart);
                    i = par + kPar.size();
                } else {
                    literalTag();
                }
            }
        } else if (name.startsWith('%')) {
            const auto field = fields.constFind(name.mid(1));
            if (field == fields.constEnd()) {
                out.append('<');
                i = tagStart + 1;
                continue;
            }
            // The value in the width of the tag and the blanks behind it.
            const qsizetype tagLength = tagEnd - tagStart;
            const qsizetype width = std::max(tagLength, field->width);
            const qsizetype blanksNeeded = width - tagLength;
            qsizetype blanks = 0;
            while (blanks < blanksNeeded && tagEnd + blanks < to && data[tagEnd + blanks] == ' ')
                ++blanks;
            if (blanks < blanksNeeded) {
                literalTag();
                continue;
            }
            out.append(field->escaped);
            out.append(QByteArray(width - field->width, ' '));
            i = tagEnd + blanks;
        } else if (name == "table") {
            // The table's text brings its closing brace; the opening one is
            // the template's when it has it (written "{<table>" in the RTF
            // source), else supplied here, as for a tag typed in a word
            // processor.
            if (!EndsWithOpeningBrace(out))
                out.append('{');
            out.append(m_strTable);
            i = tagEnd;
        } else if (const auto field = fields.constFind(name); field != fields.constEnd()) {
            out.append(field->escaped);
            i = tagEnd;
        } else {
            out.append('<');
            i = tagStart + 1;
        }
    }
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
