// The remembered widths and layouts of the graph's labels.
#include "plot/LabelTexts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
QFont SansOfPixels(int pixels)
{
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(pixels);
    return font;
}
} // namespace

TEST(LabelTexts, EachWidthIsTheFontsOwnAndFollowsTheFontAndTheDevice)
{
    CLabelTexts widths;
    const QFont small = SansOfPixels(11);
    const QFont large = SansOfPixels(30);
    QImage normal(10, 10, QImage::Format_RGB32);
    QImage dense(10, 10, QImage::Format_RGB32);
    dense.setDotsPerMeterX(dense.dotsPerMeterX() * 2);
    dense.setDotsPerMeterY(dense.dotsPerMeterY() * 2);
    QFont points(QStringLiteral("Sans"), 9);

    const QString text = QStringLiteral("3000.25");
    struct Case {
        const char* what;
        const QFont& font;
        const QPaintDevice* device;
    };
    // Asked twice each, in turns, so that a width kept for one font or
    // device would show under another.
    const Case cases[] = {{"small on the screen", small, nullptr}, {"small on an image", small, &normal},
                          {"large on an image", large, &normal},   {"small again", small, &normal},
                          {"points on an image", points, &normal}, {"points on a denser image", points, &dense}};
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            const QFontMetrics fm = c.device ? QFontMetrics(c.font, c.device) : QFontMetrics(c.font);
            EXPECT_EQ(widths.Width(c.font, c.device, text), fm.horizontalAdvance(text)) << c.what;
            EXPECT_EQ(widths.Width(c.font, c.device, QStringLiteral("nm")), fm.horizontalAdvance(QStringLiteral("nm")))
                << c.what;
            int widest = 0;
            for (char16_t ch = 0x20; ch < 0x7f; ++ch)
                widest = std::max(widest, fm.horizontalAdvance(QChar(ch)));
            EXPECT_EQ(widths.WidestCharacter(c.font, c.device), widest) << c.what;
        }
    EXPECT_GT(widths.Width(large, &normal, text), widths.Width(small, &normal, text));
}

TEST(LabelTexts, ALabelIsDrawnAsTheFontDrawsItEvenAfterTheFontOrTheTransformationChanged)
{
    CLabelTexts texts;
    const QFont small = SansOfPixels(11);
    const QFont large = SansOfPixels(23);
    const QStringList labels{QStringLiteral("3000.1"), QStringLiteral("1000000000"), QStringLiteral("\u00c5")};
    struct Case {
        const char* what;
        const QFont& font;
        QTransform transform;
    };
    // Each twice in turn, so that a layout kept for one font or place would
    // show under the next.
    const Case cases[] = {{"small", small, QTransform()},
                          {"large", large, QTransform()},
                          {"small scaled", small, QTransform::fromScale(1.5, 1.5)},
                          {"small again", small, QTransform()}};
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            QImage expected(300, 60, QImage::Format_RGB32);
            expected.fill(Qt::white);
            QImage drawn = expected;
            for (QImage* image : {&expected, &drawn}) {
                QPainter painter(image);
                painter.setFont(c.font);
                painter.setTransform(c.transform);
                int x = 5;
                for (const QString& label : labels) {
                    if (image == &expected)
                        painter.drawText(x, 40, label);
                    else
                        texts.Draw(painter, x, 40, label);
                    x += 90;
                }
            }
            EXPECT_EQ(drawn, expected) << c.what;
        }
}
