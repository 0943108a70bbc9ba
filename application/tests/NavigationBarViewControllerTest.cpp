/*
 * Checks which navigation buttons the bar builds from a written customisation, where it places
 * them under the logo, and how selecting one restyles every button. Each case writes a
 * customisation into a temporary directory and builds the bar from the resulting CustomInfo. It
 * then reads the buttons back through navigationBarItems, tagOf and buttonWithTag, so one case
 * checks presence, order and position together.
 */
#include "Fixtures.h"
#include "TemporaryDocuments.h"

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/NavigationBarViewController.h"
#include "Platform/BundleImage.h"
#include "Public/CustomInfo.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Collects the tags in the order navigationBarItems returns the buttons, so an expected list
// checks both which buttons exist and their top-to-bottom order.
QList<int> tagsOf(const NavigationBarViewController& bar)
{
    QList<int> tags;
    for (QVButton* button : bar.navigationBarItems())
        tags.append(bar.tagOf(button));
    return tags;
}

// Compares decoded image data rather than pixmap objects, so a button's pixmap matches a
// separately loaded copy of the same named bundle image.
bool sameImage(const QPixmap& shown, const QString& name)
{
    return shown.toImage() == BundleImage::named(name).toImage();
}

} // namespace

TEST(NavigationBarViewController, ShownButtonsFollowTheBuildAndItsFlags)
{
    struct Case
    {
        const char* name;
        bool broker;
        QVariantMap flags;
        QList<int> tags;
    };
    const QVariantMap allFalse{{"HIDELX", false}, {"HIDEZX", false}, {"HIDEQZ", false}, {"HIDEYY", false}};
    const QVariantMap allTrue{{"HIDELX", true}, {"HIDEZX", true}, {"HIDEQZ", true}, {"HIDEYY", true}};
    // In a broker build tags 0 to 3 always show, and each of 4 to 7 shows only when its flag reads
    // false. A missing flag hides its button, and texts count too: "NO" and "0" read as false,
    // "YES" as true. A maker build shows all eight whatever the flags say.
    const Case cases[] = {
        {"maker build, no flags", false, {}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"maker build, every flag hides", false, allTrue, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"broker build, no flags", true, {}, {0, 1, 2, 3}},
        {"broker build, only community shown", true, {{"HIDEQZ", false}}, {0, 1, 2, 3, 6}},
        {"broker build, flags as texts", true, {{"HIDELX", "NO"}, {"HIDEYY", "0"}, {"HIDEZX", "YES"}}, {0, 1, 2, 3, 4, 7}},
        {"broker build, every flag false", true, allFalse, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDocuments documents;
        QTemporaryDir dir;
        const auto info = writtenCustomisation(dir.path(), c.broker, c.flags);
        NavigationBarViewController bar(info.get());
        // A height of 700 leaves room for all eight slots, the last ending at 48 + 65 × 8 = 568.
        bar.view()->resize(NavigationBarViewController::Width, 700);
        EXPECT_EQ(tagsOf(bar), c.tags);
        // Contiguous 65-point slots under the logo, whatever is left out.
        for (int i = 0; i < bar.navigationBarItems().size(); ++i) {
            const QVButton* button = bar.navigationBarItems().at(i);
            // Slot i starts at y = 48 + 65 i, so later buttons move up past a hidden one; in the
            // 0, 1, 2, 3, 6 case, tag 6 is the fifth button and sits at y = 48 + 65 × 4 = 308.
            EXPECT_EQ(button->geometry(), QRect(0, 48 + 65 * i, 65, 65)) << "slot " << i;
            EXPECT_EQ(button->imageTitleTF()->text(), NavigationBarViewController::items()[bar.tagOf(button)].title);
            EXPECT_EQ(button->parentWidget(), bar.view());
        }
        // A tag without a button must give null from buttonWithTag, not some other button.
        for (int tag = 0; tag < 8; ++tag)
            EXPECT_EQ(bar.buttonWithTag(tag) != nullptr, c.tags.contains(tag)) << "tag " << tag;
    }
}

TEST(NavigationBarViewController, LogoSitsAtTheTopAndButtonsKeepTheirDistanceWhenTheBarGrows)
{
    const CustomInfo maker(fixturePath(QStringLiteral("dingzhi-maker.plist")));
    NavigationBarViewController bar(&maker);
    bar.view();
    ASSERT_NE(bar.appLogoImageView(), nullptr);
    // The 40-wide logo at x = 13 leaves 12 points on its right in the 65-wide bar.
    EXPECT_EQ(bar.appLogoImageView()->geometry(), QRect(13, 0, 40, 40));
    EXPECT_FALSE(bar.appLogoImageView()->pixmap().isNull());
    EXPECT_EQ(bar.contentView()->backgroundColor(), QColor(30, 50, 65));
    // Growing the bar from 700 to 1200 must leave the first button in its slot 48 below the top
    // and the logo where it was.
    bar.view()->resize(65, 1200);
    EXPECT_EQ(bar.SelfStockBtn()->geometry().topLeft(), QPoint(0, 48));
    EXPECT_EQ(bar.appLogoImageView()->geometry().topLeft(), QPoint(13, 0));
}

TEST(NavigationBarViewController, SelectingSwapsImagesAndTitleColours)
{
    TemporaryDocuments documents;
    QTemporaryDir dir;
    const auto info = writtenCustomisation(dir.path(), false);
    NavigationBarViewController bar(info.get());
    bar.view();
    // True only when the button's selected flag, its image and its title colour all match the
    // requested state; image names end in 1 when selected and 0 otherwise.
    const auto shows = [&](int tag, bool selected) {
        const auto& item = NavigationBarViewController::items()[tag];
        QVButton* button = bar.buttonWithTag(tag);
        const QString image = item.image + (selected ? u'1' : u'0');
        const QColor title = selected ? QColor(0, 150, 255) : QColor(109, 123, 145);
        return button->isSelected() == selected && sameImage(button->bgImageView()->pixmap(), image) &&
               button->imageTitleTF()->palette().color(QPalette::WindowText) == title;
    };
    for (int tag = 0; tag < 8; ++tag)
        EXPECT_TRUE(shows(tag, false)) << "tag " << tag << " before any selection";

    // The second selection leaves only tag 5 selected, so selecting a button also clears the one
    // selected before.
    bar.resetSelectedItem(bar.QuotaBtn());
    for (int tag = 0; tag < 8; ++tag)
        EXPECT_TRUE(shows(tag, tag == 2)) << "tag " << tag;
    bar.resetSelectedItem(bar.NewsBtn());
    for (int tag = 0; tag < 8; ++tag)
        EXPECT_TRUE(shows(tag, tag == 5)) << "tag " << tag;

    // A button the bar does not show selects none.
    QVButton stranger;
    bar.resetSelectedItem(&stranger);
    for (int tag = 0; tag < 8; ++tag)
        EXPECT_TRUE(shows(tag, false)) << "tag " << tag;
    // tagOf answers -1 both for a button the bar does not hold and for null.
    EXPECT_EQ(bar.tagOf(&stranger), -1);
    EXPECT_EQ(bar.tagOf(nullptr), -1);
}

TEST(NavigationBarViewController, ButtonsTrackTheMouseAndKeepTheBarColourWhenSelected)
{
    const CustomInfo maker(fixturePath(QStringLiteral("dingzhi-maker.plist")));
    NavigationBarViewController bar(&maker);
    bar.view();
    // Selected and unselected backgrounds share the bar's colour, so selection shows only through
    // the image and the title colour.
    for (QVButton* button : bar.navigationBarItems()) {
        EXPECT_TRUE(button->shouldTracking());
        EXPECT_TRUE(button->canBeSelected());
        EXPECT_EQ(button->backgroundColor(), QColor(30, 50, 65));
        EXPECT_EQ(button->backgroundColorSelected(), QColor(30, 50, 65));
    }
}
