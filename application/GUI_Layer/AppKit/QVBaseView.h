#pragma once

#include "GUI_Layer/AppKit/QVEdgePainter.h"
#include "Platform/Gradient.h"

#include <QColor>
#include <QWidget>

// A view that fills itself with a colour, lays a gradient over the fill and strokes
// any of its four edges. Its frames are given with the origin at the lower-left
// corner (FrameConversion); the gradient's angle counts the same way (90 degrees
// runs from bottom to top). An invalid colour or a null gradient means none.
// The base of the chart views, the trade views and the two-part button.
class QVBaseView : public QWidget
{
    Q_OBJECT

public:
    explicit QVBaseView(QWidget* parent = nullptr);

    // An area of a layout: a view in the parent at the frame, following the parent's size by the
    // mask (AutoresizingMask).
    static QVBaseView* areaIn(QWidget* parent, const QRectF& frame, unsigned resizingMask);

    // The quote-request instance id an owner gives a chart view; only stored here.
    qint32 instanceId() const;
    void setInstanceId(qint32 instanceId);

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    Gradient gradient() const;
    void setGradient(const Gradient& gradient);
    double angle() const;
    void setAngle(double degrees);

    bool topBorder() const;
    void setTopBorder(bool on);
    bool bottomBorder() const;
    void setBottomBorder(bool on);
    bool leftBorder() const;
    void setLeftBorder(bool on);
    bool rightBorder() const;
    void setRightBorder(bool on);
    bool allBorder() const;
    void setAllBorder(bool on);
    double borderWidth() const;
    void setBorderWidth(double width);
    QColor borderColor() const;
    void setBorderColor(const QColor& color);
    // Rounds the view's corners: the fill and the gradient are clipped to them.
    // Subclasses that stroke a rounded border use it too.
    double cornerRadius() const;
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Fill and gradient. The gradient spans the whole bounds and the repaint clips
    // it, so a partial repaint shows the same pixels as a full one.
    void drawBackground(QPainter& painter) const;
    virtual void drawEdges(QPainter& painter) const;
    const QVEdgeFlags& edgeFlags() const;

private:
    qint32 m_instanceId = 0;
    QColor m_backgroundColor;
    Gradient m_gradient;
    double m_angle = 0;
    QVEdgeFlags m_edges;
    double m_borderWidth = 0;
    QColor m_borderColor;
    double m_cornerRadius = 0;
};
