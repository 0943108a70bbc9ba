/*
 * Tests ChartHostView placing itself within its parent, either by a fractional frame or by a frame
 * in points, both measured from the parent's bottom edge, and keeping that placement as the parent
 * resizes. It also tests hosting a ChartGraph: the graph's widget becomes the view's child and
 * takes the view's size. A graph moves between views, outlives the view that held it, clears the
 * view when destroyed, and keeps its widget hidden while the graph is hidden.
 */
#include "Platform/ChartHostView.h"

#include "Platform/ChartGraph.h"

#include <gtest/gtest.h>

TEST(ChartHostView, FractionalFrameKeepsItsShareWhenTheParentResizes)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    auto* top = new ChartHostView(&parent);
    auto* bottom = new ChartHostView(&parent);

    // Fractions are measured from the bottom, so y 0.5 with height 0.5 is the upper half, at
    // widget y 0. frame() reports that in bottom-up terms as y 150.
    top->setFractionalFrame(QRectF(0, 0.5, 1, 0.5));
    bottom->setFractionalFrame(QRectF(0, 0, 1, 0.5));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 150));
    EXPECT_EQ(bottom->geometry(), QRect(0, 150, 400, 150));
    EXPECT_EQ(top->frame(), QRectF(0, 150, 400, 150));

    // The fractions are applied again on resize, giving 300 rows each.
    parent.resize(400, 600);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(bottom->geometry(), QRect(0, 300, 400, 300));
}

TEST(ChartHostView, FrameInPointsKeepsItsDistanceFromTheParentsBottom)
{
    QWidget parent;
    parent.resize(300, 350);
    parent.show();
    auto* quota = new ChartHostView(&parent);

    // y 0 from the bottom of a 350-high parent puts the top at 350 − 130 = 220. After the resize
    // to 400 high it is at 270, and the width stays 300.
    quota->setFrame(QRectF(0, 0, 300, 130));
    EXPECT_EQ(quota->geometry(), QRect(0, 220, 300, 130));

    parent.resize(500, 400);
    EXPECT_EQ(quota->geometry(), QRect(0, 270, 300, 130));
    EXPECT_EQ(quota->frame(), QRectF(0, 0, 300, 130));
}

TEST(ChartHostView, HostedGraphFillsTheBoundsAndFollowsThem)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    auto* hostingView = new ChartHostView(&parent);
    hostingView->setFractionalFrame(QRectF(0, 0, 1, 0.5));
    ChartGraph graph;

    hostingView->setHostedGraph(&graph);
    EXPECT_EQ(graph.hostingView(), hostingView);
    EXPECT_EQ(graph.widget()->parentWidget(), hostingView);
    EXPECT_EQ(graph.size(), QSizeF(400, 150));

    parent.resize(600, 500);
    EXPECT_EQ(graph.size(), QSizeF(600, 250));
}

TEST(ChartHostView, AGraphStandsInOneHostingViewAndOutlivesIt)
{
    QWidget parent;
    parent.resize(200, 100);
    auto* first = new ChartHostView(&parent);
    auto* second = new ChartHostView(&parent);
    ChartGraph graph(QSizeF(200, 100));

    first->setHostedGraph(&graph);
    // Hosting in second takes the graph out of first.
    second->setHostedGraph(&graph);
    EXPECT_EQ(first->hostedGraph(), nullptr);
    EXPECT_EQ(second->hostedGraph(), &graph);
    EXPECT_EQ(graph.hostingView(), second);

    // Deleting the view unparents the graph's widget instead of deleting it, and the graph can
    // still render.
    delete second;
    EXPECT_EQ(graph.hostingView(), nullptr);
    ASSERT_NE(graph.widget(), nullptr);
    EXPECT_EQ(graph.widget()->parentWidget(), nullptr);
    EXPECT_FALSE(graph.toPixmap().isNull());
}

TEST(ChartHostView, DestroyedGraphLeavesItsHostingViewEmpty)
{
    ChartHostView hostingView;
    {
        ChartGraph graph;
        // The graph dies at the end of this scope, before the view is checked.
        hostingView.setHostedGraph(&graph);
    }
    EXPECT_EQ(hostingView.hostedGraph(), nullptr);
}

TEST(ChartHostView, HiddenGraphIsNotShown)
{
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    auto* hostingView = new ChartHostView(&parent);
    hostingView->setFractionalFrame(QRectF(0, 0, 1, 1));
    ChartGraph graph;
    // Hidden before hosting, and the widget stays hidden once parented.
    graph.setHidden(true);

    hostingView->setHostedGraph(&graph);
    EXPECT_FALSE(graph.widget()->isVisible());

    graph.setHidden(false);
    EXPECT_TRUE(graph.widget()->isVisible());
}
