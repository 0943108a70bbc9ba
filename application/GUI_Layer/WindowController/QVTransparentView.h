#pragma once

#include <QWidget>

// A black panel with corners of radius 6: the backdrop of tip windows. It paints
// only inside its rounded rectangle, so a translucent window shows through outside.
class QVTransparentView : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal CornerRadius = 6;

    explicit QVTransparentView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
