#pragma once

#include <QRect>

class QPointF;
class QWidget;

// The region over which a button follows the mouse: the button's bounds at the
// moment it is installed, kept as they were when the button later changes size.
// The owner feeds it the mouse positions it sees and acts on the changes.
class QVHoverRegion
{
public:
    enum class Change { None, Entered, Exited };

    void install(QWidget* owner);
    bool isInstalled() const;
    bool isInside() const;

    Change follow(const QPointF& position);
    Change leave();

private:
    Change moveInside(bool inside);

    bool m_installed = false;
    bool m_inside = false;
    QRect m_rect;
};
