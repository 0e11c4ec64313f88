#include "plot/TextWidths.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <algorithm>

namespace {
// The labels of a session are few; a cache that grew past this many texts
// (axes zoomed through many ranges) starts again.
constexpr qsizetype kMaxTexts = 1024;

QFontMetrics MetricsOf(const QFont& font, const QPaintDevice* device)
{
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}
} // namespace

void CTextWidths::Use(const QFont& font, const QPaintDevice* device)
{
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    const qreal ratio = device ? device->devicePixelRatioF() : 0;
    if (m_bUsed && dpiX == m_nDpiX && dpiY == m_nDpiY && ratio == m_dRatio && font == m_font &&
        m_widths.size() < kMaxTexts)
        return;
    m_bUsed = true;
    m_font = font;
    m_nDpiX = dpiX;
    m_nDpiY = dpiY;
    m_dRatio = ratio;
    m_nWidestCharacter = -1;
    m_widths.clear();
}

int CTextWidths::Width(const QFont& font, const QPaintDevice* device, const QString& text)
{
    Use(font, device);
    const auto it = m_widths.constFind(text);
    if (it != m_widths.constEnd())
        return *it;
    const int width = MetricsOf(font, device).horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

int CTextWidths::WidestCharacter(const QFont& font, const QPaintDevice* device)
{
    Use(font, device);
    if (m_nWidestCharacter < 0) {
        const QFontMetrics fm = MetricsOf(font, device);
        int widest = 0;
        for (char16_t c = 0x20; c < 0x7f; ++c)
            widest = std::max(widest, fm.horizontalAdvance(QChar(c)));
        m_nWidestCharacter = widest;
    }
    return m_nWidestCharacter;
}
