#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QPushButton;

// A row of labelled segments, each a checkable button. In the select-one mode a click selects
// the clicked segment and unselects the others; code may unselect a segment again, so the row
// can also show none selected. In the momentary mode nothing stays selected: the clicked segment
// reads as selected only while `action` runs. Every click emits `action` once. GUI thread only.
class SegmentedControl : public QWidget
{
    Q_OBJECT

public:
    enum class TrackingMode { SelectOne, Momentary };

    explicit SegmentedControl(const QStringList& labels, TrackingMode mode = TrackingMode::SelectOne,
                              QWidget* parent = nullptr);

    TrackingMode trackingMode() const { return m_mode; }
    int segmentCount() const { return int(m_buttons.size()); }
    QString labelForSegment(int segment) const;
    void setLabel(const QString& label, int segment);
    // A fixed width for the segment; without one it takes its label's width.
    void setWidth(int width, int segment);

    // -1 when no segment is selected.
    int selectedSegment() const;
    bool isSelectedForSegment(int segment) const;
    void setSelected(bool selected, int segment);

    // The segment's button, for clicking it from code.
    QAbstractButton* buttonForSegment(int segment) const;

signals:
    void action();

private:
    QPushButton* makeButton(const QString& label, bool first);
    void segmentClicked(int segment);
    bool isSegment(int segment) const { return segment >= 0 && segment < segmentCount(); }

    TrackingMode m_mode;
    QList<QPushButton*> m_buttons;
    int m_momentarySegment = -1;
};
