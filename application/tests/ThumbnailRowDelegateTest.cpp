#include "GUI_Layer/ViewController/ThumbnailRowDelegate.h"

#include <QFontMetrics>
#include <QImage>
#include <QModelIndex>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int RowWidth = 240;

// The row as the list paints it, on white, in a 13-pixel font.
QImage paintedRow(const ThumbnailRowCell& cell)
{
    QImage image(RowWidth, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.font.setPixelSize(13);
    option.palette.setColor(QPalette::Base, Qt::white);
    const ThumbnailRowDelegate rows([&cell](qint64) { return cell; });
    QPainter painter(&image);
    rows.paint(&painter, option, QModelIndex());
    return image;
}

enum Ink { Red, Green, Blue };

// The leftmost and rightmost columns where that channel stands out (anti-aliased edges included):
// each text of a row is drawn in one pure colour.
std::pair<int, int> inkColumns(const QImage& image, Ink ink)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            const int channels[] = {pixel.red(), pixel.green(), pixel.blue()};
            if (channels[ink] - qMax(channels[(ink + 1) % 3], channels[(ink + 2) % 3]) > 40) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// Name in blue, code in red, the numbers in green.
ThumbnailRowCell inkedCell(const QString& name, const QString& code)
{
    const QColor price(0, 160, 0);
    return {name, code, u"4.74"_s, u"+4.87"_s, Qt::blue, Qt::red, price, price};
}

} // namespace

// A name too long for its column ends before the code, instead of being cut against it.
TEST(ThumbnailRowDelegate, ALongNameLeavesAGapBeforeTheCode)
{
    const auto [codeStart, codeEnd] = inkColumns(paintedRow(inkedCell(QString(), u"00386"_s)), Red);
    ASSERT_GT(codeStart, 0);
    const QImage row = paintedRow(inkedCell(u"中国石油化工股份有限公司"_s, u"00386"_s));
    const auto [nameStart, nameEnd] = inkColumns(row, Blue);
    ASSERT_GE(nameStart, 0);
    EXPECT_LT(nameEnd, codeStart - 2);
    // The code itself is drawn as before.
    EXPECT_EQ(inkColumns(row, Red), std::make_pair(codeStart, codeEnd));
}

// Without a code (the assistant's lists) a long name uses the code's room, up to the price.
TEST(ThumbnailRowDelegate, WithoutACodeALongNameReachesTowardsThePrice)
{
    const int codeStart = inkColumns(paintedRow(inkedCell(QString(), u"00386"_s)), Red).first;
    const QImage row = paintedRow(inkedCell(u"中国石油化工股份有限公司"_s, QString()));
    const int nameEnd = inkColumns(row, Blue).second;
    const int priceStart = inkColumns(row, Green).first;
    EXPECT_GT(nameEnd, codeStart);
    EXPECT_LT(nameEnd, priceStart - 2);
}

// A name that fits is drawn whole: no ellipsis takes its last character.
TEST(ThumbnailRowDelegate, AShortNameIsDrawnWhole)
{
    const QImage shortName = paintedRow(inkedCell(u"浦发银行"_s, u"600000"_s));
    const QImage sameWithoutCode = paintedRow(inkedCell(u"浦发银行"_s, QString()));
    EXPECT_EQ(inkColumns(shortName, Blue), inkColumns(sameWithoutCode, Blue));
}

namespace {

// Code in red, the price alone in green.
ThumbnailRowCell pricedCell(const QString& code, const QString& price)
{
    return {u"道琼斯工业指数"_s, code, price, QString(), Qt::blue, Qt::red, QColor(0, 160, 0), Qt::black};
}

} // namespace

// A price wider than its column takes the free room before it: no leading digit is cut away.
TEST(ThumbnailRowDelegate, ALongPriceIsDrawnWholeBesideTheCode)
{
    const QImage row = paintedRow(pricedCell(u"DJI"_s, u"37283.380"_s));
    QFont font;
    font.setPixelSize(13);
    const int priceWidth = QFontMetrics(font).horizontalAdvance(u"37283.380"_s);
    const auto [priceStart, priceEnd] = inkColumns(row, Green);
    EXPECT_GE(priceEnd - priceStart + 1, priceWidth - 3);
    EXPECT_GT(priceStart, inkColumns(row, Red).second + 2);
}

// Without that room the price stays clear of the code, and ends where a short price ends.
TEST(ThumbnailRowDelegate, APriceWithoutRoomStaysClearOfTheCode)
{
    const QImage row = paintedRow(pricedCell(u"0123456789"_s, u"37283.380"_s));
    const auto [priceStart, priceEnd] = inkColumns(row, Green);
    ASSERT_GE(priceStart, 0);
    EXPECT_GT(priceStart, inkColumns(row, Red).second + 2);
    EXPECT_LE(priceEnd, inkColumns(paintedRow(pricedCell(u"DJI"_s, u"4.740"_s)), Green).second + 1);
}
