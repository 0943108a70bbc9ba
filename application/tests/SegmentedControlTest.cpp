/*
 * Tests a segmented control built from a list of labels. Clicking a segment's button selects it
 * and emits action, and setSelected changes the selection from code. Per-segment labels and widths
 * are kept by index. In the default mode a clicked segment stays selected. In momentary mode the
 * clicked segment counts as selected only while the action signal is being handled.
 */
#include "Platform/SegmentedControl.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

TEST(SegmentedControl, SelectsTheClickedSegmentOnlyAndLetsCodeUnselectIt)
{
    SegmentedControl control({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QList<int> selectedAtAction;
    QObject::connect(&control, &SegmentedControl::action, [&] { selectedAtAction.append(control.selectedSegment()); });
    EXPECT_EQ(control.selectedSegment(), -1);

    control.buttonForSegment(1)->click();
    control.buttonForSegment(2)->click();
    control.buttonForSegment(2)->click();
    // The lambda records selectedSegment at each action, so {1, 2, 2} shows the selection is
    // already updated when the signal fires, and a second click on segment 2 keeps it selected and
    // still emits.
    EXPECT_EQ(selectedAtAction, QList<int>({1, 2, 2}));
    EXPECT_TRUE(control.isSelectedForSegment(2));
    EXPECT_FALSE(control.isSelectedForSegment(1));

    control.setSelected(false, 2);
    EXPECT_EQ(control.selectedSegment(), -1);
    control.setSelected(true, 0);
    EXPECT_EQ(control.selectedSegment(), 0);
    // Index 7 lies past the three segments, so the call changes nothing and segment 0 stays
    // selected.
    control.setSelected(true, 7);
    EXPECT_EQ(control.selectedSegment(), 0);
}

TEST(SegmentedControl, MomentaryReportsTheClickedSegmentOnlyWhileItsActionRuns)
{
    SegmentedControl control({QStringLiteral("A"), QStringLiteral("B")}, SegmentedControl::TrackingMode::Momentary);
    int selectedAtAction = -2;
    QObject::connect(&control, &SegmentedControl::action, [&] { selectedAtAction = control.selectedSegment(); });

    control.buttonForSegment(1)->click();
    EXPECT_EQ(selectedAtAction, 1);
    // Once the action has run, the selection is back to -1 and the button is left unchecked.
    EXPECT_EQ(control.selectedSegment(), -1);
    EXPECT_FALSE(control.buttonForSegment(1)->isChecked());
}

TEST(SegmentedControl, KeepsLabelsAndWidthsPerSegment)
{
    SegmentedControl control({QStringLiteral("A"), QStringLiteral("B")});
    control.setLabel(QStringLiteral("Z"), 1);
    control.setLabel(QStringLiteral("ignored"), 2);
    control.setWidth(30, 0);
    control.setWidth(40, 1);
    EXPECT_EQ(control.segmentCount(), 2);
    EXPECT_EQ(control.labelForSegment(1), QStringLiteral("Z"));
    // Index 2 is past the two segments: it gives an empty label and a null button, and the
    // setLabel on 2 above left the control unchanged.
    EXPECT_EQ(control.labelForSegment(2), QString());
    EXPECT_EQ(control.buttonForSegment(2), nullptr);
    // The hint's width is the sum of the two set widths, 30 + 40.
    EXPECT_EQ(control.sizeHint().width(), 70);
}
