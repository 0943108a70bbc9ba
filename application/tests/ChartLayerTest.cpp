/*
 * Tests ChartLayer drawing its background under a border inside its frame, hiding, and announcing
 * each real change once. It also tests that ChartBorderedLayer draws its fill and border line.
 * painted renders a layer at its own size into a fresh transparent image.
 */
#include "Platform/ChartLayer.h"

#include "Platform/ChartBorderedLayer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

QImage painted(const ChartLayer& layer)
{
    QImage image(layer.size().toSize(), QImage::Format_ARGB32);
    // Starts transparent, so a hidden layer leaves alpha 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layer.paint(&painter);
    return image;
}

} // namespace

TEST(ChartLayer, DrawsBackgroundUnderAnInsideBorder)
{
    ChartLayer layer(QRectF(0, 0, 40, 20));
    layer.setBackgroundColor(QColor(212, 229, 250));
    layer.setBorderWidth(2);
    layer.setBorderColor(QColor(214, 221, 227));

    const QImage image = painted(layer);

    EXPECT_EQ(image.pixelColor(20, 10), QColor(212, 229, 250));
    // The border lies inside the frame, so the edge pixels at 0 and at (39, 19) take its colour.
    EXPECT_EQ(image.pixelColor(0, 10), QColor(214, 221, 227));
    EXPECT_EQ(image.pixelColor(39, 19), QColor(214, 221, 227));

    layer.setHidden(true);
    EXPECT_EQ(painted(layer).pixelColor(20, 10).alpha(), 0);
}

TEST(ChartLayer, ChangesAnnounceThemselvesOnce)
{
    ChartLayer layer(QRectF(0, 0, 40, 20));
    int changes = 0;
    QObject::connect(&layer, &ChartLayer::changed, [&changes] { ++changes; });

    layer.setBackgroundColor(QColor(1, 2, 3));
    // Setting the same colour again emits nothing; the resize is the second change.
    layer.setBackgroundColor(QColor(1, 2, 3));
    layer.setSize(QSizeF(50, 20));

    EXPECT_EQ(changes, 2);
    // Resizing keeps the frame's origin.
    EXPECT_EQ(layer.frame(), QRectF(0, 0, 50, 20));
}

TEST(ChartBorderedLayer, DrawsItsFillAndBorderLine)
{
    ChartBorderedLayer layer(QRectF(0, 0, 40, 20));
    layer.setFill(QColor(248, 249, 251));
    layer.setBorderLineStyle(ChartLineStyle::solid(2, QColor(212, 221, 226)));

    const QImage image = painted(layer);

    EXPECT_EQ(image.pixelColor(20, 10), QColor(248, 249, 251));
    EXPECT_EQ(image.pixelColor(0, 10), QColor(212, 221, 226));
    EXPECT_EQ(image.pixelColor(20, 19), QColor(212, 221, 226));
}
