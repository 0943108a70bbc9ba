#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>

class QPainter;
class QPainterPath;

// A rectangle of chart drawing shown by an annotation or an axis label: a background
// colour, the layer's own content, and a border line on top. A plain layer with a
// background colour serves as a filled box.
//
// Frames are in the coordinates of whatever shows the layer, origin bottom-left, y up.
// Every change emits changed(), so that whatever shows the layer draws it again.
// Main thread only.
class ChartLayer : public QObject
{
    Q_OBJECT

public:
    explicit ChartLayer(const QRectF& frame = QRectF());
    ~ChartLayer() override;

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    QSizeF size() const { return m_frame.size(); }
    // Keeps the origin.
    void setSize(const QSizeF& size);
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // Transparent by default.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    // Draws the layer with its top-left corner at the painter's origin; a hidden layer
    // draws nothing.
    void paint(QPainter* painter) const;
    void setNeedsDisplay();

signals:
    void changed();

protected:
    // The content between background and border, in the painter that paint() set up.
    virtual void drawContent(QPainter* painter) const;
    // A rectangle of the layer's own coordinates (y up) in the painter's (y down).
    QRectF painterRect(const QRectF& layerRect) const;
    // The bounds with the corner radius, in the painter's coordinates.
    QPainterPath outline(double inset = 0) const;

private:
    template <typename T>
    void change(T& field, const T& value);

    QRectF m_frame;
    bool m_hidden = false;
    QColor m_backgroundColor = Qt::transparent;
    double m_borderWidth = 0;
    QColor m_borderColor = QColor(0, 0, 0);
    double m_cornerRadius = 0;
};
