#include "InputAtRest.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// Above and left of every screen, where no test places a window.
QPoint outsideEveryWindow()
{
    return QGuiApplication::primaryScreen()->virtualGeometry().topLeft() - QPoint(1000, 1000);
}

// Lets go of every button and modifier there, as the window system would tell it: QTest keeps a
// double click's button down (it sends no release), a lone press stays down, and a key event
// with a modifier leaves the modifier held; each would ride on every later pointer move.
void releaseAllAt(const QPoint& place)
{
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    qt_handleMouseEvent(nullptr, place, place, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, QTest::lastMouseTimestamp);
}

// The window system moves the pointer, out of the window it was in, on the next turn of the loop.
void movePointerTo(const QPoint& place)
{
    QCursor::setPos(place);
    QCoreApplication::processEvents();
}

} // namespace

InputAtRest::InputAtRest()
    : m_pointerFound(QCursor::pos())
{
    settle();
}

InputAtRest::~InputAtRest()
{
    releaseAllAt(outsideEveryWindow());
    movePointerTo(m_pointerFound);
}

void InputAtRest::settle()
{
    releaseAllAt(outsideEveryWindow());
    movePointerTo(outsideEveryWindow());
}
