/*
 * Builds a row of push buttons, one per label, that act as the segments of a single control. In
 * SelectOne mode the buttons are checkable, and setSelected(true) unchecks every other segment. In
 * Momentary mode nothing stays checked, and the clicked segment is reported only while action is
 * being emitted. Each button's click is routed by its index to segmentClicked, which emits action
 * in both modes.
 */
#include "Platform/SegmentedControl.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Adjoining segments share one edge: only the first draws its left edge.
const QString SegmentStyle = uR"(
QPushButton { border: 1px solid rgb(176, 188, 199); border-left: none; padding: 0 3px;
              background: rgb(255, 255, 255); color: rgb(30, 50, 65); font-size: 12px; }
QPushButton[firstSegment="true"] { border-left: 1px solid rgb(176, 188, 199); }
QPushButton:pressed { background: rgb(221, 229, 237); }
QPushButton:checked { background: rgb(64, 128, 214); color: rgb(255, 255, 255); }
)"_s;

} // namespace

SegmentedControl::SegmentedControl(const QStringList& labels, TrackingMode mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const QString& label : labels) {
        QPushButton* button = makeButton(label, m_buttons.isEmpty());
        // The index is taken before the append, so the first button is segment 0 and is the only
        // one marked as first.
        const int segment = int(m_buttons.size());
        connect(button, &QPushButton::clicked, this, [this, segment] { segmentClicked(segment); });
        m_buttons.append(button);
        layout->addWidget(button);
    }
    setStyleSheet(SegmentStyle);
}

QString SegmentedControl::labelForSegment(int segment) const
{
    return isSegment(segment) ? m_buttons.at(segment)->text() : QString();
}

void SegmentedControl::setLabel(const QString& label, int segment)
{
    if (isSegment(segment))
        m_buttons.at(segment)->setText(label);
}

void SegmentedControl::setWidth(int width, int segment)
{
    if (isSegment(segment))
        m_buttons.at(segment)->setFixedWidth(width);
}

int SegmentedControl::selectedSegment() const
{
    // In Momentary mode this is -1 except while action is being emitted.
    if (m_mode == TrackingMode::Momentary)
        return m_momentarySegment;
    for (int segment = 0; segment < segmentCount(); ++segment) {
        if (m_buttons.at(segment)->isChecked())
            return segment;
    }
    return -1;
}

bool SegmentedControl::isSelectedForSegment(int segment) const
{
    return isSegment(segment) && selectedSegment() == segment;
}

void SegmentedControl::setSelected(bool selected, int segment)
{
    if (!isSegment(segment) || m_mode == TrackingMode::Momentary)
        return;
    // Deselecting unchecks only the given segment; selecting also unchecks all the others, so at
    // most one segment stays checked.
    for (int each = 0; each < segmentCount(); ++each) {
        if (each == segment)
            m_buttons.at(each)->setChecked(selected);
        else if (selected)
            m_buttons.at(each)->setChecked(false);
    }
}

QAbstractButton* SegmentedControl::buttonForSegment(int segment) const
{
    return isSegment(segment) ? m_buttons.at(segment) : nullptr;
}

QPushButton* SegmentedControl::makeButton(const QString& label, bool first)
{
    auto* button = new QPushButton(label, this);
    // Momentary buttons are not checkable, so they never show the checked style.
    button->setCheckable(m_mode == TrackingMode::SelectOne);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The style sheet matches this property to draw the left border on the first segment only.
    button->setProperty("firstSegment", first);
    return button;
}

void SegmentedControl::segmentClicked(int segment)
{
    // A click on the selected segment toggled it off; it stays selected until code says otherwise.
    if (m_mode == TrackingMode::SelectOne) {
        setSelected(true, segment);
        emit action();
        return;
    }
    // Slots connected to action can read the clicked segment through selectedSegment(); it reverts
    // to -1 once they have all returned.
    m_momentarySegment = segment;
    emit action();
    m_momentarySegment = -1;
}
