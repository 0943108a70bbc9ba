#include "Platform/BundleImage.h"

#include "BundleImageFolder.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <QTemporaryDir>

TEST(BundleImage, FindsAnImageWithOrWithoutItsEnding)
{
    const QPixmap bare = BundleImage::named(QStringLiteral("account"), 1);
    ASSERT_FALSE(bare.isNull());
    EXPECT_EQ(bare.size(), QSize(16, 18));
    EXPECT_EQ(BundleImage::named(QStringLiteral("account.png"), 1).toImage(), bare.toImage());
}

TEST(BundleImage, TakesTheDoubleRenderingAboveRatioOneWhereThereIsOne)
{
    struct Case
    {
        const char* name;
        qreal ratio;
        QSize pixels;
        qreal shownRatio;
    };
    for (const Case c : {Case{"account.png", 2, {32, 36}, 2}, Case{"account.png", 1, {16, 18}, 1},
                         Case{"search.png", 2, {24, 20}, 1}}) {
        const QPixmap image = BundleImage::named(QString::fromLatin1(c.name), c.ratio);
        EXPECT_EQ(image.size(), c.pixels) << c.name << " " << c.ratio;
        EXPECT_EQ(image.devicePixelRatio(), c.shownRatio) << c.name << " " << c.ratio;
    }
}

TEST(BundleImage, MissingImageIsNullAndLogged)
{
    QTemporaryDir empty;
    const BundleImageFolder folder(empty.path());
    const LogCapture log;

    EXPECT_TRUE(BundleImage::named(QStringLiteral("account.png"), 2).isNull());
    EXPECT_TRUE(log.contains(QStringLiteral("the bundle has no image \"account.png\"")));
}

TEST(BundleImage, AlertNamesGiveTheStylesIconsWhateverTheBundleHolds)
{
    QTemporaryDir empty;
    const BundleImageFolder folder(empty.path());

    const QPixmap info = BundleImage::named(QStringLiteral("NSInfo"), 1);
    const QPixmap caution = BundleImage::named(QStringLiteral("NSCaution"), 1);

    ASSERT_FALSE(info.isNull());
    ASSERT_FALSE(caution.isNull());
    const QStyle* style = QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    EXPECT_EQ(info.toImage(), style->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(side, side).toImage());
    EXPECT_EQ(caution.toImage(), style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side).toImage());
    EXPECT_NE(info.toImage(), caution.toImage());
}

TEST(BundleImage, OtherUnknownNamesStayNull)
{
    for (const char* name : {"NSWarning", "nsinfo", "JYThemes_White_NoSuchImage"})
        EXPECT_TRUE(BundleImage::named(QString::fromLatin1(name), 1).isNull()) << name;
}
