#pragma once

#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <QPushButton>

// A colour well: a button showing a colour. A click opens a colour dialog on that colour;
// a colour chosen there becomes the well's and is told through colorChosen(). Colours
// set by the program are not told.
class ColorWell : public QPushButton
{
    Q_OBJECT

public:
    explicit ColorWell(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // The dialog of the last click; null once it has gone after closing.
    QColorDialog* colorDialog() const { return m_dialog; }

signals:
    void colorChosen(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openColorDialog();

    QColor m_color = Qt::black;
    QPointer<QColorDialog> m_dialog;
};
