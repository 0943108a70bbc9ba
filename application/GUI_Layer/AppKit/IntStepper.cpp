/*
 * Builds two stacked, auto-repeating arrow buttons that step an int by one. Clicks and the Up and
 * Down keys all go through stepBy, which clamps the value to one past either end of the range and
 * emits stepped.
 */
#include "GUI_Layer/AppKit/IntStepper.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // NoFocus on the arrows keeps keyboard focus on the stepper itself, where keyPressEvent
    // handles the arrow keys.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    return button;
}

} // namespace

IntStepper::IntStepper(QWidget* parent)
    : QWidget(parent)
    , m_up(arrowButton(Qt::UpArrow, this))
    , m_down(arrowButton(Qt::DownArrow, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    setFocusPolicy(Qt::TabFocus);
    connect(m_up, &QToolButton::clicked, this, &IntStepper::stepUp);
    connect(m_down, &QToolButton::clicked, this, &IntStepper::stepDown);
}

void IntStepper::setValue(int value)
{
    // In 64 bits: the span's ends may lie one past the int range.
    m_value = int(std::clamp<qint64>(value, qint64(m_minimum) - 1, qint64(m_maximum) + 1));
}

void IntStepper::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A reversed range collapses to a single value, and setValue then pulls the current value into
    // the new span.
    m_maximum = std::max(minimum, maximum);
    setValue(m_value);
}

void IntStepper::stepUp()
{
    stepBy(1);
}

void IntStepper::stepDown()
{
    stepBy(-1);
}

void IntStepper::stepBy(int steps)
{
    // The sum is formed in 64 bits and clamped to the int range, so stepping up from INT_MAX
    // cannot overflow. stepped is emitted even when the value stays put, as at 100 in a 0 to 99
    // range.
    setValue(int(std::clamp<qint64>(qint64(m_value) + steps, std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max())));
    emit stepped(m_value);
}

void IntStepper::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        stepUp();
    else if (event->key() == Qt::Key_Down)
        stepDown();
    else
        QWidget::keyPressEvent(event);
}
