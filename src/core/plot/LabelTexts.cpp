#include "plot/LabelTexts.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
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

void CLabelTexts::Use(const QFont& font, const QPaintDevice* device)
{
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    const qreal ratio = device ? device->devicePixelRatioF() : 0;
    if (m_bUsed && dpiX == m_nDpiX && dpiY == m_nDpiY && ratio == m_dRatio && font == m_font &&
        m_widths.size() < kMaxTexts && m_laidOut.size() < kMaxTexts)
        return;
    m_bUsed = true;
    m_font = font;
    m_nDpiX = dpiX;
    m_nDpiY = dpiY;
    m_dRatio = ratio;
    m_nWidestCharacter = -1;
    m_widths.clear();
    m_laidOut.clear();
}

int CLabelTexts::Width(const QFont& font, const QPaintDevice* device, const QString& text)
{
    Use(font, device);
    const auto it = m_widths.constFind(text);
    if (it != m_widths.constEnd())
        return *it;
    const int width = MetricsOf(font, device).horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

int CLabelTexts::WidestCharacter(const QFont& font, const QPaintDevice* device)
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

void CLabelTexts::Draw(QPainter& painter, int x, int baseline, const QString& text)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter.transform().isIdentity()) {
        painter.drawText(x, baseline, text);
        return;
    }
    const QFont& font = painter.font();
    Use(font, painter.device());
    auto it = m_laidOut.find(text);
    if (it == m_laidOut.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font);
        it = m_laidOut.insert(text, laidOut);
    }
    // A laid-out text is placed by its top, the font's exact ascent above
    // the baseline.
    const qreal ascent = QFontMetricsF(font, painter.device()).ascent();
    painter.drawStaticText(QPointF(x, baseline - ascent), *it);
}
