/*
 * Walks the text one UTF-16 unit at a time and writes RTF, with one flag recording whether a
 * Unicode group is open.
 */
#include "platform/RtfEscape.h"

QByteArray RtfEscape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    bool inUnicode = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            if (!inUnicode)
                out += "{\\uc1";
            inUnicode = true;
            // \u takes a signed 16-bit number; surrogates of a pair go one by one.
            out += "\\u" + QByteArray::number(static_cast<int16_t>(c)) + '?';
            continue;
        }
        if (inUnicode)
            out += '}';
        inUnicode = false;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            out += '\\';
            out += static_cast<char>(c);
            break;
        case '\t':
            out += "\\tab ";
            break;
        case '\r':
            // A CR LF pair is one break, so the LF is stepped over; a CR alone counts too.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += "\\line ";
            break;
        case '\n':
            out += "\\line ";
            break;
        default:
            if (c >= 0x20 && c != 0x7F)
                out += static_cast<char>(c);
            break;
        }
    }
    if (inUnicode)
        out += '}';
    return out;
}
