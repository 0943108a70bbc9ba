#pragma once

#include <QPointF>
#include <QTransform>

// A transform's map() inline for the translations and scales that plot spaces make: plots map
// thousands of points a draw, and a library call per point costs more than the arithmetic.
// The arithmetic is QTransform's own, so the points are the same; other transforms go
// through map().
class ChartPointMapping
{
public:
    explicit ChartPointMapping(const QTransform& transform)
        : m_transform(transform)
        , m_type(transform.type())
    {
    }

    QPointF operator()(const QPointF& point) const
    {
        switch (m_type) {
        case QTransform::TxNone:
            return point;
        case QTransform::TxTranslate:
            return QPointF(point.x() + m_transform.dx(), point.y() + m_transform.dy());
        case QTransform::TxScale:
            return QPointF(m_transform.m11() * point.x() + m_transform.dx(),
                           m_transform.m22() * point.y() + m_transform.dy());
        default:
            return m_transform.map(point);
        }
    }

private:
    QTransform m_transform;
    QTransform::TransformationType m_type;
};
