#include "Platform/ChartCanvas.h"

#include "InputAtRest.h"
#include "LogCapture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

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

// The charts take no wheel: a scroll over one goes on to the views around it, which page the
// chart or switch the stock with it.
TEST(ChartCanvas, WheelEventsGoOnToTheViewsAroundIt)
{
    InputAtRest input;
    struct PointerCounter : QObject
    {
        int wheels = 0;
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Wheel)
                ++wheels;
            else if (event->type() == QEvent::MouseButtonPress)
                ++presses;
            return false;
        }
    } counter;
    QWidget parent;
    parent.resize(300, 200);
    parent.installEventFilter(&counter);
    auto* canvas = new ChartCanvas(nullptr);
    canvas->setParent(&parent);
    canvas->setGeometry(0, 0, 300, 200);
    parent.show();
    const QPoint angles[] = {{0, 120}, {-120, 0}, {0, -15}};
    for (const QPoint& angle : angles) {
        QWheelEvent wheel(QPointF(50, 50), canvas->mapToGlobal(QPointF(50, 50)), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // As the window system delivers it (sendEvent would make it the program's): only such a
        // wheel travels up the views.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(canvas, &wheel);
    }
    EXPECT_EQ(counter.wheels, 3);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), canvas->mapToGlobal(QPointF(50, 50)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&press);
    qApp->notify(canvas, &press);
    EXPECT_EQ(counter.presses, 0) << "a click stays with the chart";
}

// A page not shown lets its charts' pictures go: a canvas hidden with its window, and resized
// meanwhile, draws the same picture when it shows again.
TEST(ChartCanvas, AHiddenCanvasDrawsTheSamePictureWhenShownAgain)
{
    const LogCapture log;
    QWidget parent;
    parent.resize(300, 200);
    auto* canvas = new ChartCanvas(nullptr);
    canvas->setParent(&parent);
    canvas->setGeometry(0, 0, 300, 200);
    QCPGraph* line = canvas->addGraph();
    line->setData(QVector<double>{0, 1, 2, 3}, QVector<double>{1, 3, 2, 4});
    canvas->xAxis->setRange(0, 3);
    canvas->yAxis->setRange(0, 5);
    // Over a fill, as the program's graphs are.
    canvas->setBackground(QBrush(Qt::white));
    parent.show();
    const QImage before = parent.grab().toImage();

    parent.hide();
    canvas->setGeometry(0, 0, 400, 250);
    canvas->setGeometry(0, 0, 300, 200);
    parent.show();
    const QImage after = parent.grab().toImage();
    EXPECT_EQ(after, before);
    EXPECT_FALSE(log.contains(QStringLiteral("no valid paint buffer"))) << log.lines().join('\n').toStdString();
}
