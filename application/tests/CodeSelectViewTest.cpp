#include "Trade/GUI_Layer/Controls/CodeSelectView.h"

#include "WidgetPixels.h"

#include <gtest/gtest.h>

TEST(CodeSelectView, AWhiteRoundedBackgroundWithOpenCorners)
{
    CodeSelectView view;
    view.resize(80, 24);

    const QImage shown = snapshot(view);

    EXPECT_EQ(pixelAt(shown, 40, 12), QColor(Qt::white));
    EXPECT_EQ(pixelAt(shown, 3, 0), QColor(Qt::white)) << "the straight edge reaches the bounds";
    EXPECT_LT(pixelAt(shown, 0, 0).alpha(), 32) << "only the curve's edge reaches the corner pixel";
    EXPECT_LT(pixelAt(shown, 79, 23).alpha(), 32);
}
