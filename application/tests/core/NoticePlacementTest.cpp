#include "GUI_Layer/WindowController/NoticePlacement.h"

#include <gtest/gtest.h>

#include "QStringPrinting.h"

namespace {
constexpr int Gap = 40;
const QSize Notice(480, 320);
} // namespace

TEST(NoticePlacement, EachNoticeLiesWhollyOnTheScreenAndClearOfTheOthersWhereThereIsRoom)
{
    struct Case
    {
        const char* name;
        QRect first;
        QList<QRect> taken;
        QRect area;
        QPoint expected;
    };
    const QRect wide(0, 0, 2560, 1440);
    const QRect laptop(0, 0, 1440, 900);
    const QRect centredOnLaptop(QPoint(480, 290), Notice);
    const Case cases[] = {
        {"alone, centred", centredOnLaptop, {}, laptop, {480, 290}},
        {"beside the first with the gap, on a wide screen", QRect(QPoint(1040, 560), Notice),
         {QRect(QPoint(1040, 560), Notice)}, wide, {1040 + 480 + Gap, 560}},
        // The survey beside the version notice on 1440 pixels: no room for the gap, so it stands
        // against the first instead of past the screen's edge.
        {"beside the first without the gap, on a small screen", centredOnLaptop, {centredOnLaptop}, laptop, {960, 290}},
        {"a first place past the right and bottom edges", QRect(QPoint(1200, 700), Notice), {}, laptop, {960, 580}},
        {"a first place past the left and top edges", QRect(QPoint(-100, -50), Notice), {}, laptop, {0, 0}},
        {"a screen with a panel at the top", QRect(QPoint(480, 0), Notice), {}, QRect(0, 32, 1440, 868), {480, 32}},
        {"no bound without a screen", QRect(QPoint(2000, 2000), Notice), {}, QRect(), {2000, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect place = NoticePlacement::place(c.first, c.taken, c.area, Gap);
        EXPECT_EQ(place.topLeft(), c.expected);
        EXPECT_EQ(place.size(), Notice);
        EXPECT_TRUE(!c.area.isValid() || c.area.contains(place));
        for (const QRect& other : c.taken)
            EXPECT_FALSE(other.intersects(place));
    }
}

TEST(NoticePlacement, WhenEveryPlaceIsCoveredTheNoticeStillLiesOnTheScreen)
{
    const QRect small(0, 0, 800, 600);
    const QRect first(QPoint(160, 140), Notice);
    const QList<QRect> taken{first, QRect(QPoint(0, 0), Notice), QRect(QPoint(320, 280), Notice)};
    const QRect place = NoticePlacement::place(first, taken, small, Gap);
    EXPECT_TRUE(small.contains(place));
    EXPECT_EQ(place.size(), Notice);
}

TEST(NoticePlacement, PushingMovesWithoutResizingAndKeepsTheTopLeftOfALargerWindow)
{
    const QRect area(0, 0, 800, 600);
    EXPECT_EQ(NoticePlacement::pushedInto(QRect(700, 500, 200, 200), area), QRect(600, 400, 200, 200));
    EXPECT_EQ(NoticePlacement::pushedInto(QRect(10, 10, 100, 100), area), QRect(10, 10, 100, 100));
    EXPECT_EQ(NoticePlacement::pushedInto(QRect(50, 50, 1000, 700), area), QRect(0, 0, 1000, 700));
}
