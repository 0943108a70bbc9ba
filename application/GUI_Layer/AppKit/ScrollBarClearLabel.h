#pragma once

#include <QObject>

class QAbstractScrollArea;
class QLabel;

// Keeps a label that heads a scroll area's column clear of the area's vertical scroll bar: the
// label's right margin is `margin` plus whatever the area keeps right of its viewport (frame and
// scroll bar), and follows the bar as it comes and goes. The label and the area are expected to
// share their right edge. Owned by the label.
class ScrollBarClearLabel : public QObject
{
public:
    ScrollBarClearLabel(QLabel* label, QAbstractScrollArea* area, int margin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void align();

    QLabel* m_label;
    QAbstractScrollArea* m_area;
    int m_margin;
};
