#pragma once

#include <QPixmap>
#include <QWidget>

// An image drawn in a circle inscribed in the view (a circle for a square view), stretched to
// the view on both axes, with a thin grey edge: the avatar of the user centre.
class QVRoundImageView : public QWidget
{
    Q_OBJECT

public:
    explicit QVRoundImageView(QWidget* parent = nullptr);

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
};
