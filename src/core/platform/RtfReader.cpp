/*
 * Parses RTF bytes in one forward pass and writes them into a QTextDocument through a cursor.
 * Braces push and pop a stack of group states, control words change the top state, and that
 * state's destination decides whether bytes become text, font names, colours or nothing. Text
 * passes through two buffers: raw bytes gather in m_bytes until they are decoded into m_run, and
 * FlushRun inserts m_run with the formats of the top state. Pending text must therefore be flushed
 * before a format changes. Fonts and colours are looked up when a run is inserted, so their tables
 * have to come before the text that uses them.
 */
#include "platform/RtfReader.h"

#include "platform/CodePages.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Where the bytes of a group go. A nested group starts with its parent's value, so everything
// inside a skipped group is skipped too, until the brace that closes it.
enum class Dest { Text, Skip, FontTable, FontAltName, ColorTable };

// The defaults are what \plain returns to.
struct CharState {
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int vertical = 0; // 1 superscript, -1 subscript
    int colour = 0;
    int highlight = 0;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0; // twips
    QList<QTextOption::Tab> tabs;
    // Set by \tqr, \tqc or \tqdec for the next \tx only, which puts it back to a left tab.
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

struct GroupState {
    Dest dest = Dest::Text;
    CharState ch;
    ParaState para;
    int uc = 1;
};

struct FontEntry {
    QString name;
    QString altName;
    // -1 means the entry names no code page, and the document's default is used.
    int codePage = -1;
};

struct ColourEntry {
    // Stays true for an entry without colour values, such as the empty first one of
    // "{\colortbl;...}"; CharFormat then sets no colour at all.
    bool automatic = true;
    QColor colour;
};

constexpr int kMaxWordLength = 32;
// The largest int, so that a limited parameter still fits the cast to int, with either sign.
constexpr long long kParamLimit = 0x7FFFFFFF;
constexpr int kMaxTwips = 31680; // 22 inches
constexpr int kMaxHalfPoints = 3276;

bool IsAlpha(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(unsigned char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int Clamp(long long v, long long lo, long long hi)
{
    return static_cast<int>(std::clamp(v, lo, hi));
}

// Destinations whose text is not part of the shown document.
bool IsSkippedDestination(const char* w)
{
    // Names are compared whole and with their case. The list matters for words written without \*,
    // since Word skips a starred word it does not know anyway.
    static const char* const kSkipped[] = {
        "info",
        "stylesheet",
        "pict",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "fldinst",
        "object",
        "listtable",
        "listoverridetable",
        "revtbl",
        "rsidtbl",
        "generator",
        "xmlnstbl",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "filetbl",
        "pn",
        "pgdsctbl",
        "annotation",
        "atnid",
        "atnauthor",
        "bkmkstart",
        "bkmkend",
        "txe",
        "xe",
        "tc",
        "private",
        "nonshppict",
        "userprops",
        "docvar",
        "shpinst",
        "sp",
        "sn",
        "sv",
        "picprop",
        "blipuid",
        "objdata",
        "fchars",
        "lchars",
        "template",
        "ftncn",
        "ftnsep",
        "ftnsepc",
        "aftncn",
        "aftnsep",
        "aftnsepc",
        "mmathPr",
        "oldcprops",
        "oldpprops",
        "oldtprops",
        "oldsprops",
        "protusertbl",
        "passwordhash",
        "wgrffmtfilter",
        "formfield",
    };
    for (const char* s : kSkipped)
        if (std::strcmp(s, w) == 0)
            return true;
    return false;
}

class Parser {
public:
    // Only a reference to the bytes is kept, so they must outlive the parser. The first state
    // pushed here belongs to no brace and is never popped, which keeps St() valid.
    Parser(const QByteArray& rtf, QTextDocument& doc) : m_in(rtf), m_cursor(&doc) { m_stack.emplace_back(); }

    void Run()
    {
        m_cursor.beginEditBlock();
        const qsizetype n = m_in.size();
        while (m_pos < n) {
            const auto c = static_cast<unsigned char>(m_in[m_pos++]);
            switch (c) {
            case '{':
                m_skipChars = 0;
                OpenGroup();
                break;
            case '}':
                m_skipChars = 0;
                CloseGroup();
                break;
            case '\\':
                ControlSequence();
                break;
            case '\r':
            // Raw line breaks only wrap the source; breaks in the text come from control words.
            case '\n':
                break;
            case '\t':
                if (!SkipOne())
                    Unicode(u'\t');
                break;
            default:
                if (!SkipOne())
                    TextByte(c);
                break;
            }
        }
        FlushRun();
        // A last paragraph without text has had no format set by FlushRun. Its block would
        // otherwise keep the format insertBlock copied from the paragraph before, table mark
        // included.
        if (!m_bBlockTouched)
            m_cursor.setBlockFormat(BlockFormat());
        m_cursor.endEditBlock();
    }

private:
    // The reference is into a vector, so it must not be held across OpenGroup or CloseGroup.
    GroupState& St() { return m_stack.back(); }

    bool SkipOne()
    {
        if (m_skipChars <= 0)
            return false;
        --m_skipChars;
        return true;
    }

    void OpenGroup()
    {
        m_bStar = false;
        FlushRun();
        // At the depth limit braces are only counted. CloseGroup takes the same number off again
        // before it pops, so the outer groups still close at their own braces.
        if (m_stack.size() >= static_cast<size_t>(CRtfReader::kMaxDepth)) {
            ++m_nOverflow;
            return;
        }
        m_stack.push_back(m_stack.back());
    }

    void CloseGroup()
    {
        m_bStar = false;
        // Must come before the pop, or the group's text would be inserted with the formats of its
        // parent.
        FlushRun();
        if (m_nOverflow > 0) {
            --m_nOverflow;
            return;
        }
        if (m_stack.size() <= 1)
            return; // a stray closing brace: keep reading
        const Dest closing = St().dest;
        m_stack.pop_back();
        if (closing == Dest::FontTable)
            CommitFont(); // an entry without its ";"
    }

    // After a backslash.
    void ControlSequence()
    {
        // A control word is letters, an optional signed number and at most one space. Anything
        // else after the backslash is a control symbol of a single character, except \'hh with its
        // two hex digits.
        const qsizetype n = m_in.size();
        if (m_pos >= n)
            return;
        const auto c = static_cast<unsigned char>(m_in[m_pos]);
        if (IsAlpha(c)) {
            char word[kMaxWordLength + 1];
            int len = 0;
            bool tooLong = false;
            while (m_pos < n && IsAlpha(static_cast<unsigned char>(m_in[m_pos]))) {
                if (len < kMaxWordLength)
                    word[len++] = m_in[m_pos];
                else
                    tooLong = true;
                ++m_pos;
            }
            word[len] = '\0';
            bool hasParam = false;
            long long param = 0;
            bool negative = false;
            // The minus belongs to the number only when a digit follows; otherwise it stays in the
            // input and is read as text.
            if (m_pos + 1 < n && m_in[m_pos] == '-' && IsDigit(static_cast<unsigned char>(m_in[m_pos + 1]))) {
                negative = true;
                ++m_pos;
            }
            while (m_pos < n && IsDigit(static_cast<unsigned char>(m_in[m_pos]))) {
                hasParam = true;
                // Held at the limit in each round, so a long row of digits cannot overflow the
                // product.
                param = std::min(param * 10 + (m_in[m_pos] - '0'), kParamLimit);
                ++m_pos;
            }
            if (negative)
                param = -param;
            // Just one space ends the word: in "\b  x" the second space is text.
            if (m_pos < n && m_in[m_pos] == ' ')
                ++m_pos;
            // Tested only now, so that the number and space of an overlong word are consumed with
            // it instead of showing up as text.
            if (tooLong)
                return;
            // \bin is let through even inside a fallback, because its raw bytes have to be jumped
            // over rather than parsed.
            if (m_skipChars > 0 && std::strcmp(word, "bin") != 0) {
                --m_skipChars;
                return;
            }
            Word(word, hasParam, static_cast<int>(param));
            return;
        }
        ++m_pos;
        if (c != '*')
            m_bStar = false;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_pos < n && IsHexDigit(static_cast<unsigned char>(m_in[m_pos]))) {
                const char h = m_in[m_pos++];
                // Setting bit 0x20 turns an upper-case letter into lower case, so \'E9 and \'e9
                // both give 14 * 16 + 9 = 233.
                value = value * 16 + (IsDigit(static_cast<unsigned char>(h)) ? h - '0' : (h | 0x20) - 'a' + 10);
                ++digits;
            }
            // SkipOne comes first so that an incomplete escape also counts as a fallback unit.
            if (SkipOne() || digits < 2)
                return;
            TextByte(static_cast<unsigned char>(value));
            return;
        }
        if (SkipOne())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            TextByte(c);
            break;
        case '~':
            Unicode(0x00A0);
            break;
        case '_':
            Unicode(0x2011);
            break;
        case '*':
            m_bStar = true;
            break;
        // A backslash before a line break acts as \par. With CR LF the CR makes the paragraph, and
        // Run then ignores the LF.
        case '\r':
        case '\n':
            Paragraph();
            break;
        case '\t':
            Unicode(u'\t');
            break;
        default: // \- optional hyphen, \: index subentry, \| formula and the rest
            break;
        }
    }

    // Acts on one control word. The order of the tests matters: \bin works everywhere, a starred
    // word opens or skips a destination, a skipped group ignores the rest, and table destinations
    // take their own words and return before document formatting is reached.
    void Word(const char* w, bool hasParam, int p)
    {
        FlushBytes();
        const bool star = m_bStar;
        m_bStar = false;
        GroupState& s = St();
        // Words are compared with their case and in full, so "f" does not catch "fs".
        auto is = [w](const char* name) { return std::strcmp(w, name) == 0; };
        // Toggle words are on without a number or with a non-zero one: \b and \b1 switch bold on,
        // \b0 switches it off.
        auto on = [hasParam, p] { return !hasParam || p != 0; };

        // Handled ahead of the Skip test, as binary data in a skipped picture may hold braces and
        // backslashes that would upset the group stack.
        if (is("bin")) {
            FlushRun();
            m_skipChars = 0;
            const qsizetype count = hasParam && p > 0 ? p : 0;
            // A count that reaches past the input stops at its end; a missing or negative count
            // jumps over nothing.
            m_pos = std::min(m_in.size(), m_pos + count);
            return;
        }
        if (star) {
            if (s.dest == Dest::FontTable && is("fname")) {
                FlushRun();
                s.dest = Dest::FontAltName;
                m_altName.clear();
            } else if (s.dest == Dest::Text && (is("tvtablehead") || is("tvtablerow"))) {
                FlushRun();
                // The mark belongs to the paragraph being read, not to its own group, so it is
                // kept in the parser until Paragraph() clears it. The group itself is then
                // skipped.
                m_nTableLine = is("tvtablehead") ? CRtfReader::TableHeading : CRtfReader::TableBody;
                s.dest = Dest::Skip;
            } else {
                FlushRun();
                s.dest = Dest::Skip;
            }
            return;
        }
        // From here on nothing inside a skipped group can change a table, a default or a format.
        if (s.dest == Dest::Skip)
            return;
        if (is("fonttbl")) {
            FlushRun();
            s.dest = Dest::FontTable;
            // With index -1 CommitFont stores nothing, so text ahead of the first \f is dropped.
            StartFont(-1);
            return;
        }
        if (is("colortbl")) {
            FlushRun();
            s.dest = Dest::ColorTable;
            m_colours.clear();
            m_pending = ColourEntry{};
            m_pendingSet = false;
            return;
        }
        if (IsSkippedDestination(w)) {
            FlushRun();
            s.dest = Dest::Skip;
            return;
        }
        if (s.dest == Dest::ColorTable) {
            const int v = Clamp(p, 0, 255);
            if (is("red") || is("green") || is("blue")) {
                // Components not given count as 0: \red255 alone makes 255, 0, 0.
                if (!m_pendingSet)
                    m_pending.colour = QColor(0, 0, 0);
                m_pendingSet = true;
                m_pending.automatic = false;
                if (is("red"))
                    m_pending.colour.setRed(v);
                else if (is("green"))
                    m_pending.colour.setGreen(v);
                else
                    m_pending.colour.setBlue(v);
            }
            return;
        }
        if (s.dest == Dest::FontTable || s.dest == Dest::FontAltName) {
            if (is("f") && s.dest == Dest::FontTable) {
                // In a table without inner groups the next \f is also what ends an entry lacking
                // its ";".
                CommitFont();
                StartFont(hasParam ? p : -1);
            } else if (is("fcharset")) {
                const int cp = CodePageOfCharset(p);
                // A character set without a code page of its own leaves the value found so far.
                if (cp > 0)
                    m_fontCodePage = cp;
            } else if (is("cpg") && p > 0) {
                m_fontCodePage = p;
            }
            return;
        }

        // Document-wide settings.
        if (is("ansicpg")) {
            if (p > 0)
                m_nDefaultCodePage = p;
        } else if (is("ansi")) {
            // The last of these words wins, so in "\ansi\ansicpg1251" the default ends as 1251.
            m_nDefaultCodePage = 1252;
        } else if (is("mac")) {
            m_nDefaultCodePage = 10000;
        } else if (is("pc")) {
            m_nDefaultCodePage = 437;
        } else if (is("pca")) {
            m_nDefaultCodePage = 850;
        } else if (is("deff")) {
            // Kept as a number and looked up at use, because \deff usually stands before the font
            // table.
            m_nDefaultFont = p;
        }
        // Special characters and breaks.
        else if (is("par") || is("sect") || is("page") || is("row")) {
            Paragraph();
        } else if (is("line")) {
            // A line separator breaks the line but stays inside the block, so the paragraph keeps
            // one format.
            Unicode(QChar::LineSeparator);
        } else if (is("tab") || is("cell")) {
            Unicode(u'\t');
        } else if (is("emdash")) {
            Unicode(0x2014);
        } else if (is("endash")) {
            Unicode(0x2013);
        } else if (is("bullet")) {
            Unicode(0x2022);
        } else if (is("lquote")) {
            Unicode(0x2018);
        } else if (is("rquote")) {
            Unicode(0x2019);
        } else if (is("ldblquote")) {
            Unicode(0x201C);
        } else if (is("rdblquote")) {
            Unicode(0x201D);
        } else if (is("emspace")) {
            Unicode(0x2003);
        } else if (is("enspace")) {
            Unicode(0x2002);
        } else if (is("qmspace")) {
            Unicode(0x2005);
        } else if (is("u") && hasParam) {
            UnicodeParam(p);
            m_skipChars = s.uc;
        } else if (is("uc")) {
            s.uc = Clamp(p, 0, 16);
        }
        // Character formatting.
        else if (is("plain")) {
            FlushRun();
            s.ch = CharState{};
        } else if (is("f")) {
            FlushRun();
            s.ch.font = hasParam ? p : -1;
        } else if (is("fs")) {
            FlushRun();
            // Without a positive size the default of 24 half-points, 12 points, applies.
            s.ch.halfPoints = hasParam && p > 0 ? Clamp(p, 1, kMaxHalfPoints) : 24;
        } else if (is("b")) {
            FlushRun();
            s.ch.bold = on();
        } else if (is("i")) {
            FlushRun();
            s.ch.italic = on();
        } else if (is("ul") || is("uld") || is("uldb") || is("ulw") || is("ulth") || is("uldash") || is("uldashd") ||
                   is("uldashdd") || is("ulwave") || is("ulhwave") || is("ulldash") || is("ulthd") || is("ulthdash") ||
                   is("ululdbwave")) {
            FlushRun();
            s.ch.underline = on();
        } else if (is("ulnone")) {
            FlushRun();
            s.ch.underline = false;
        } else if (is("strike") || is("striked")) {
            FlushRun();
            s.ch.strike = on();
        } else if (is("v")) {
            FlushRun();
            s.ch.hidden = on();
        } else if (is("super")) {
            FlushRun();
            s.ch.vertical = 1;
        } else if (is("sub")) {
            FlushRun();
            s.ch.vertical = -1;
        } else if (is("nosupersub")) {
            FlushRun();
            s.ch.vertical = 0;
        } else if (is("cf")) {
            FlushRun();
            // Negative numbers become 0, which CharFormat treats as no colour.
            s.ch.colour = std::max(0, p);
        } else if (is("highlight") || is("cb")) {
            FlushRun();
            s.ch.highlight = std::max(0, p);
        }
        // Paragraph formatting.
        else if (is("pard")) {
            FlushRun();
            s.para = ParaState{};
        } else if (is("ql")) {
            FlushRun();
            s.para.align = Qt::AlignLeft;
        } else if (is("qr")) {
            FlushRun();
            s.para.align = Qt::AlignRight;
        } else if (is("qc")) {
            FlushRun();
            s.para.align = Qt::AlignHCenter;
        } else if (is("qj")) {
            FlushRun();
            s.para.align = Qt::AlignJustify;
        } else if (is("li")) {
            FlushRun();
            // Indents may be negative, as in a hanging first line, while the spacing before and
            // after may not.
            s.para.left = Clamp(p, -kMaxTwips, kMaxTwips);
        } else if (is("ri")) {
            FlushRun();
            s.para.right = Clamp(p, -kMaxTwips, kMaxTwips);
        } else if (is("fi")) {
            FlushRun();
            s.para.first = Clamp(p, -kMaxTwips, kMaxTwips);
        } else if (is("sb")) {
            FlushRun();
            s.para.before = Clamp(p, 0, kMaxTwips);
        } else if (is("sa")) {
            FlushRun();
            s.para.after = Clamp(p, 0, kMaxTwips);
        } else if (is("tqr")) {
            s.para.nextTabType = QTextOption::RightTab;
        } else if (is("tqc")) {
            s.para.nextTabType = QTextOption::CenterTab;
        } else if (is("tqdec")) {
            s.para.nextTabType = QTextOption::DelimiterTab;
        } else if (is("tx")) {
            FlushRun();
            // Past the limit the stop is dropped, but the pending tab type is still reset below.
            if (s.para.tabs.size() < CRtfReader::kMaxTabStops) {
                const QTextOption::TabType type = s.para.nextTabType;
                s.para.tabs.append(
                    QTextOption::Tab(static_cast<qreal>(Clamp(p, 0, kMaxTwips)) / CRtfReader::kTwipsPerPixel, type,
                                     type == QTextOption::DelimiterTab ? QChar(u'.') : QChar()));
            }
            s.para.nextTabType = QTextOption::LeftTab;
        }
    }

    // --- text ---

    int CurrentCodePage() const
    {
        const GroupState& s = m_stack.back();
        if (s.dest == Dest::FontTable || s.dest == Dest::FontAltName)
            return m_fontCodePage > 0 ? m_fontCodePage : m_nDefaultCodePage;
        const int font = s.ch.font >= 0 ? s.ch.font : m_nDefaultFont;
        auto it = m_fonts.constFind(font);
        if (it != m_fonts.constEnd() && it->codePage > 0)
            return it->codePage;
        return m_nDefaultCodePage;
    }

    // Sends one byte, plain or from an escape, to the destination of the current group.
    void TextByte(unsigned char b)
    {
        m_bStar = false;
        GroupState& s = St();
        switch (s.dest) {
        case Dest::Skip:
            return;
        case Dest::ColorTable:
            // The semicolon completes an entry, so numbers follow the count of semicolons: in
            // "{\colortbl;\red255;}" entry 0 is automatic and \cf1 is red.
            if (b == ';') {
                m_colours.append(m_pending);
                m_pending = ColourEntry{};
                m_pendingSet = false;
            }
            return;
        case Dest::FontTable:
            if (b == ';') {
                CommitFont();
                // Clears the names and code page but keeps the index, so that the closing brace
                // finds nothing left to store.
                StartFont(m_nFont);
            } else {
                m_fontName += static_cast<char>(b);
            }
            return;
        case Dest::FontAltName:
            if (b != ';')
                m_altName += static_cast<char>(b);
            return;
        case Dest::Text:
            if (s.ch.hidden || b < 0x20 || b == 0x7F)
                return;
            const int cp = CurrentCodePage();
            if (cp != m_nBytesCodePage)
                FlushBytes();
            // m_bytes holds bytes of a single code page, remembered here for the decoding.
            m_nBytesCodePage = cp;
            m_bytes += static_cast<char>(b);
            return;
        }
    }

    // Bytes are decoded together rather than one at a time, so that the two bytes of a double-byte
    // character, such as \'82\'a0, reach DecodeCodePage side by side. A control word between them
    // would split them, since Word flushes first.
    void FlushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        m_run += DecodeCodePage(m_nBytesCodePage, m_bytes);
        m_bytes.clear();
    }

    void Unicode(char16_t u)
    {
        // Bytes read earlier have to enter m_run before this character, or the text would change
        // its order.
        FlushBytes();
        const GroupState& s = m_stack.back();
        if (s.dest != Dest::Text || s.ch.hidden)
            return;
        m_run += QChar(u);
    }

    void UnicodeParam(int p)
    {
        if (p < -32768 || p > 65535) {
            Unicode(QChar::ReplacementCharacter);
            return;
        }
        // RTF writes units above 32767 as negative numbers: -10179 + 65536 = 55357, the high
        // surrogate 0xD83D.
        const auto u = static_cast<char16_t>(p < 0 ? p + 65536 : p);
        // Control characters other than tab are dropped, as TextByte does for bytes.
        if (u >= 0x20 || u == u'\t')
            Unicode(u);
    }

    // Unpaired surrogates would make the text invalid.
    static void FixSurrogates(QString& text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
                continue;
            }
            if (c.isSurrogate())
                text[i] = QChar(QChar::ReplacementCharacter);
        }
    }

    // The step where text reaches the document. It uses the state on top of the stack, so every
    // word that changes a character or paragraph format calls it before writing the new value.
    // With nothing pending it leaves the document alone.
    void FlushRun()
    {
        FlushBytes();
        if (m_run.isEmpty())
            return;
        FixSurrogates(m_run);
        // Applies to the whole block, so a later run of the same paragraph replaces what an
        // earlier one set.
        m_cursor.setBlockFormat(BlockFormat());
        m_bBlockTouched = true;
        m_cursor.insertText(m_run, CharFormat());
        m_run.clear();
    }

    void Paragraph()
    {
        // Breaks inside the font or colour table or a skipped group must not add blocks.
        if (St().dest != Dest::Text)
            return;
        FlushRun();
        // Needed besides the call in FlushRun: the paragraph may be empty, or its format may have
        // changed after its last text. The state in force at the break decides.
        m_cursor.setBlockFormat(BlockFormat());
        m_cursor.insertBlock();
        // The new block has only a copied format so far. Run sets the proper one at the end if no
        // text or break does so first.
        m_bBlockTouched = false;
        m_nTableLine = CRtfReader::NoTableLine;
    }

    QTextBlockFormat BlockFormat() const
    {
        const ParaState& p = m_stack.back().para;
        QTextBlockFormat f;
        f.setAlignment(p.align);
        // Twips become pixels: \li720 gives 720 / 15 = 48, and \fi-360 gives -24.
        f.setLeftMargin(static_cast<qreal>(p.left) / CRtfReader::kTwipsPerPixel);
        f.setRightMargin(static_cast<qreal>(p.right) / CRtfReader::kTwipsPerPixel);
        f.setTextIndent(static_cast<qreal>(p.first) / CRtfReader::kTwipsPerPixel);
        f.setTopMargin(static_cast<qreal>(p.before) / CRtfReader::kTwipsPerPixel);
        f.setBottomMargin(static_cast<qreal>(p.after) / CRtfReader::kTwipsPerPixel);
        if (!p.tabs.isEmpty())
            f.setTabPositions(p.tabs);
        if (m_nTableLine != CRtfReader::NoTableLine)
            f.setProperty(CRtfReader::kTableLineProperty, m_nTableLine);
        return f;
    }

    QTextCharFormat CharFormat() const
    {
        const CharState& c = m_stack.back().ch;
        QTextCharFormat f;
        // -1 stands for the \deff font; if that is not in the table either, no family is set and
        // the document's own font shows.
        const int font = c.font >= 0 ? c.font : m_nDefaultFont;
        auto it = m_fonts.constFind(font);
        if (it != m_fonts.constEnd()) {
            QStringList families;
            // The name without its character-set tag ("Arial" of "Arial CYR") is the one fonts are installed under.
            if (!it->altName.isEmpty())
                families << it->altName;
            if (!it->name.isEmpty() && it->name != it->altName)
                families << it->name;
            if (!families.isEmpty())
                f.setFontFamilies(families);
        }
        // Sizes are stored in half-points, so 21 becomes 10.5 points.
        f.setFontPointSize(c.halfPoints / 2.0);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        if (c.vertical != 0)
            f.setVerticalAlignment(c.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                  : QTextCharFormat::AlignSubScript);
        // Entry 0 and numbers beyond the table leave the default colour in place; the range test
        // also guards the list access.
        if (c.colour > 0 && c.colour < m_colours.size() && !m_colours[c.colour].automatic)
            f.setForeground(m_colours[c.colour].colour);
        if (c.highlight > 0 && c.highlight < m_colours.size() && !m_colours[c.highlight].automatic)
            f.setBackground(m_colours[c.highlight].colour);
        return f;
    }

    // --- font table ---

    void StartFont(int index)
    {
        m_nFont = index;
        m_fontName.clear();
        m_altName.clear();
        m_fontCodePage = -1;
    }

    void CommitFont()
    {
        // No \f has been read yet, or it came without a number.
        if (m_nFont < 0)
            return;
        // Names are decoded only now, because the entry's \fcharset or \cpg decides how their
        // bytes are read.
        const int cp = m_fontCodePage > 0 ? m_fontCodePage : m_nDefaultCodePage;
        const QString name = DecodeCodePage(cp, m_fontName).trimmed();
        const QString alt = DecodeCodePage(cp, m_altName).trimmed();
        // After a ";" the names are empty and the code page is -1, so the call from the closing
        // brace ends here and leaves the stored entry as it is.
        if (name.isEmpty() && alt.isEmpty() && m_fontCodePage <= 0)
            return;
        FontEntry& e = m_fonts[m_nFont];
        e.name = name;
        e.altName = alt;
        e.codePage = m_fontCodePage;
        m_fontName.clear();
        m_altName.clear();
    }

    const QByteArray& m_in;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    std::vector<GroupState> m_stack;
    // Open groups beyond kMaxDepth, which have no state of their own on the stack.
    int m_nOverflow = 0;
    // True between \* and whatever follows it; only a control word right after it is treated as
    // starred.
    bool m_bStar = false;
    int m_skipChars = 0;
    bool m_bBlockTouched = false;
    // Kept outside ParaState, so a \pard or a closing brace after the mark does not lose it.
    int m_nTableLine = CRtfReader::NoTableLine; // of the paragraph being read

    int m_nDefaultCodePage = 1252;
    int m_nDefaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_nFont = -1;
    QByteArray m_fontName;
    QByteArray m_altName;
    int m_fontCodePage = -1;
    // The position in the list is the number used by \cf and \highlight.
    QList<ColourEntry> m_colours;
    ColourEntry m_pending;
    bool m_pendingSet = false;

    QByteArray m_bytes;
    int m_nBytesCodePage = 1252;
    // Decoded text not yet inserted, all of one character format.
    QString m_run;
};

} // namespace

bool CRtfReader::LooksLikeRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    // A UTF-8 byte order mark takes three bytes and is passed over.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    // mid() gives fewer bytes, or none, near the end of the input, so short or empty data simply
    // compares unequal.
    return bytes.mid(i, 5) == "{\\rtf";
}

bool CRtfReader::Read(const QByteArray& rtf, QTextDocument& doc)
{
    // Loading is not an edit to undo; one edit block lets a view lay the
    // text out once.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    // The parser's cursor then starts in a single empty block, which becomes the first paragraph.
    doc.clear();
    {
        Parser parser(rtf, doc);
        parser.Run();
    }
    // The earlier setting comes back only after the parser has closed its edit block, so the load
    // leaves no undo step.
    doc.setUndoRedoEnabled(undo);
    return LooksLikeRtf(rtf);
}
