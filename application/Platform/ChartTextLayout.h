#pragma once

#include <QSizeF>

#include <memory>

class ChartAttributedText;
class QPainter;
class QPointF;
class QTextLayout;

// Lays attributed text out in lines (no wrapping; '\n' breaks lines), so that
// measuring and drawing agree.
class ChartTextLayout
{
public:
    explicit ChartTextLayout(const ChartAttributedText& text);
    ~ChartTextLayout();
    ChartTextLayout(const ChartTextLayout&) = delete;
    ChartTextLayout& operator=(const ChartTextLayout&) = delete;

    // Widest line by the sum of the line heights; 0 x 0 for empty text.
    QSizeF size() const;
    // Draws with the first line's top-left corner at topLeft (Qt coordinates).
    void draw(QPainter* painter, const QPointF& topLeft) const;

private:
    std::unique_ptr<QTextLayout> m_layout;
    QSizeF m_size{0, 0};
};
