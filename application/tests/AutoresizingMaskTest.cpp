/*
 * Checks that each autoresizing mask moves or stretches a child view by its parent's growth,
 * placing and reading frames with y up through FrameConversion, once with the parent shown before
 * it grows and once with it growing while hidden.
 */
#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace Mask = AutoresizingMask;

// Each mask against a parent that grows by 100 x 50 (frames with y up), also when the parent
// grew while hidden.
TEST(AutoresizingMask, ViewsFollowTheirParentsGrowthByTheirMasks)
{
    struct Case
    {
        unsigned mask;
        QRectF after;
    };
    const QRectF start(10, 20, 100, 40);
    // The parent grows by 100 wide and 50 high, so FlexibleWidth gives 100 + 100 = 200,
    // FlexibleHeight 40 + 50 = 90, FlexibleLeftMargin x 10 + 100 = 110, and, with y up,
    // FlexibleBottomMargin lifts y from 20 to 70.
    const Case cases[] = {
        {Mask::None, start},
        {Mask::FlexibleWidth, QRectF(10, 20, 200, 40)},
        {Mask::FlexibleHeight, QRectF(10, 20, 100, 90)},
        {Mask::FlexibleLeftMargin, QRectF(110, 20, 100, 40)},
        {Mask::FlexibleBottomMargin, QRectF(10, 70, 100, 40)},
        {Mask::FillParent, QRectF(10, 20, 200, 90)},
    };
    for (const bool shownFirst : {true, false}) {
        for (const Case& c : cases) {
            QWidget parent;
            parent.resize(400, 300);
            auto* view = new QWidget(&parent);
            FrameConversion::place(view, start);
            Mask::set(view, c.mask);
            if (shownFirst)
                parent.show();
            parent.resize(500, 350);
            parent.show();
            // fromQt takes the parent's height to turn Qt's y-down geometry back into a y-up frame
            // before comparing.
            EXPECT_EQ(FrameConversion::fromQt(QRectF(view->geometry()), parent.height()), c.after)
                << c.mask << " shown first " << shownFirst;
        }
    }
}
