#pragma once

#include <QFont>
#include <QHash>
#include <QString>

class QPaintDevice;

// The widths in pixels of texts in one font on one kind of paint device,
// each measured once: the graph measures its labels at every layout and
// every paint, and the same few texts come back each time. Measuring again
// in another font or on a device of other metrics starts afresh.
class CTextWidths {
public:
    // As QFontMetrics(font, device).horizontalAdvance(text); device may be
    // null for the metrics of the default screen.
    int Width(const QFont& font, const QPaintDevice* device, const QString& text);
    // The widest of the printable ASCII characters.
    int WidestCharacter(const QFont& font, const QPaintDevice* device);

private:
    void Use(const QFont& font, const QPaintDevice* device);

    QFont m_font;
    bool m_bUsed = false;
    int m_nDpiX = 0;
    int m_nDpiY = 0;
    qreal m_dRatio = 0;
    int m_nWidestCharacter = -1;
    QHash<QString, int> m_widths;
};
