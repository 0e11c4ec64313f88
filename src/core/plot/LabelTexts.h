#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QPaintDevice;
class QPainter;

// The graph's label texts in one font on one kind of paint device, each
// measured and laid out once: the graph measures its labels at every layout
// and draws them at every paint, and the same few texts come back each
// time. Measuring again in another font or on a device of other metrics
// starts afresh.
class CLabelTexts {
public:
    // As QFontMetrics(font, device).horizontalAdvance(text); device may be
    // null for the metrics of the default screen.
    int Width(const QFont& font, const QPaintDevice* device, const QString& text);
    // The widest of the printable ASCII characters.
    int WidestCharacter(const QFont& font, const QPaintDevice* device);
    // Draws text in the painter's font with its baseline's left end at
    // (x, baseline), as QPainter::drawText(x, baseline, text) draws it. On a
    // raster device without a transformation the text's layout is kept for
    // the next paint; elsewhere (pictures of other kinds, printing) it is
    // drawn as text.
    void Draw(QPainter& painter, int x, int baseline, const QString& text);

private:
    void Use(const QFont& font, const QPaintDevice* device);

    QFont m_font;
    bool m_bUsed = false;
    int m_nDpiX = 0;
    int m_nDpiY = 0;
    qreal m_dRatio = 0;
    int m_nWidestCharacter = -1;
    QHash<QString, int> m_widths;
    QHash<QString, QStaticText> m_laidOut;
};
