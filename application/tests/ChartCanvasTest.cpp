#include "Platform/ChartCanvas.h"

#include "LogCapture.h"

#include <QApplication>

#include <gtest/gtest.h>

// A pane laid out before its parent has a size gets an empty canvas for a while: neither the
// resize nor the replot QCustomPlot queued at construction may draw into an empty buffer, and
// the canvas draws at its full size once it has one.
TEST(ChartCanvas, AnEmptySizeNeverDrawsIntoAnEmptyBuffer)
{
    const LogCapture log;
    QWidget parent;
    parent.resize(300, 200);
    parent.show();
    auto* canvas = new ChartCanvas(nullptr);
    canvas->setParent(&parent);
    canvas->show();
    for (const QRect& empty : {QRect(0, 0, 300, 0), QRect(0, 0, 0, 200), QRect()}) {
        canvas->setGeometry(empty);
        QApplication::processEvents();
    }
    canvas->setGeometry(0, 0, 300, 200);
    EXPECT_EQ(canvas->grab().size(), QSize(300, 200));
    EXPECT_EQ(canvas->viewport(), canvas->rect());
    EXPECT_FALSE(log.contains(QStringLiteral("inactive painter"))) << log.lines().join('\n').toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Paint device returned engine == 0")));
}
