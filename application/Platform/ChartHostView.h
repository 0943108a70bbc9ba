#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

class ChartGraph;

// A view that shows one graph over its whole bounds, or serves as a plain container of
// further hosting views.
//
// Frames are given in the parent's coordinates with the origin at its bottom-left
// corner, y up, either in points (kept at that distance from the parent's bottom) or as
// shares of the parent's size (kept when the parent is resized). A hosting view made
// with a parent is shown with it. Main thread only.
class ChartHostView : public QWidget
{
public:
    explicit ChartHostView(QWidget* parent = nullptr);
    ~ChartHostView() override;

    ChartGraph* hostedGraph() const;
    // Shows the graph here, taking it from any other hosting view; null shows none.
    void setHostedGraph(ChartGraph* graph);

    void setFrame(const QRectF& frame);
    void setFractionalFrame(const QRectF& shares);
    // The current frame in points, y up.
    QRectF frame() const;
    QRectF bounds() const { return QRectF(0, 0, width(), height()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followParent();
    void place();

    QPointer<ChartGraph> m_hostedGraph;
    QPointer<QWidget> m_watchedParent;
    QRectF m_frame;
    bool m_fractional = false;
};
