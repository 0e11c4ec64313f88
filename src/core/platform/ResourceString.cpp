/*
 * Turns string numbers into text, with a message box and a substitute text for an unknown number,
 * and fills in up to two arguments on top of that lookup.
 */
#include "platform/ResourceString.h"

#include "platform/MessageBox.h"
#include "resources/StringResources.h"

QString LoadResString(unsigned id)
{
    if (const char* text = FindResourceString(id))
        return QString::fromUtf8(text);
    TarvoMessageBox(QStringLiteral("Error Loading Resource String"));
    return QStringLiteral("This string (%1) not found in resource: ").arg(id);
}

QString FormatResString(unsigned id, const QString& arg1, const QString& arg2)
{
    QString text = LoadResString(id);
    // Replace both markers in one pass so that an argument holding "%2" is
    // not expanded again.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // A lone "%" at the end, or "%3", is not a marker and is copied as it stands.
        if (text[i] == QLatin1Char('%') && i + 1 < text.size() &&
            (text[i + 1] == QLatin1Char('1') || text[i + 1] == QLatin1Char('2'))) {
            out += text[i + 1] == QLatin1Char('1') ? arg1 : arg2;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
