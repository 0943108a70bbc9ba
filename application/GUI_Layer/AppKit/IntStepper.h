#pragma once

#include <QWidget>

class QToolButton;

// A stepper: an up and a down arrow that step an integer by one, or the Up and Down keys
// while it has the focus. A step may take the value one past either end of the range
// (minimum - 1 or maximum + 1) and no further, so that the owner applies its own rule
// there, such as wrapping round; setValue() keeps to the same span. stepped() tells the
// owner of each step by the user; values set by the program are not told.
class IntStepper : public QWidget
{
    Q_OBJECT

public:
    explicit IntStepper(QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // A maximum below the minimum is raised to it; the value is brought into the new span.
    void setRange(int minimum, int maximum);

    void stepUp();
    void stepDown();

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void stepped(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void stepBy(int steps);

    QToolButton* m_up;
    QToolButton* m_down;
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 99;
};
