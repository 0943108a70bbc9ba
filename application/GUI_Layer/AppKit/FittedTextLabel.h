#pragma once

#include <QLabel>

// A one-line label that keeps its text readable when its layout gives it less width than the
// text needs: the font shrinks a pixel at a time down to three quarters of its size, and a text
// still too wide ends in an ellipsis, so that a figure never loses its last digits unseen.
// Plain text only; text() stays the whole text.
class FittedTextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FittedTextLabel(QWidget* parent = nullptr);

    // The font the text is drawn in at the label's width.
    QFont fittedFont() const;
    // The text as drawn at the label's width.
    QString fittedText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
