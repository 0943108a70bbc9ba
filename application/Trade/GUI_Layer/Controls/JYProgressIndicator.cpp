/*
 * Draws a twelve-fin spinner whose fin colours are worked out ahead of time. A repeating timer
 * from the factory calls upDateFrameFromTimer every StepInterval; each tick recolours the fins
 * from alphaValueForPosition, repaints, and moves the leading fin on while animating. A stop only
 * records the clock time: the ticks keep running, the fade is worked out from that time, and the
 * tick that finds the fade over hides the widget and drops the timer. paintEvent only reads the
 * stored colours.
 */
#include "Trade/GUI_Layer/Controls/JYProgressIndicator.h"

#include "Platform/Clock.h"
#include "Platform/FrameConversion.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double FinStart = 15.0 / 64;
constexpr double FinEnd = 27.0 / 64;
constexpr double FinWidth = 11.0 / 128;
constexpr double FinDecay = 0.85;
// 360 / 12 gives 30 degrees between neighbouring fins.
constexpr qreal FinTurnDegrees = 360.0 / JYProgressIndicator::FinCount;

} // namespace

JYProgressIndicator::JYProgressIndicator(QWidget* parent, TimerFactory* timers, Clock* clock)
    : QWidget(parent)
    , m_timers(timers ? *timers : TimerFactory::sharedInstance())
    , m_clock(clock ? *clock : Clock::sharedInstance())
{
    // The colour starts out invalid, so black counts as a change and the fins get their colours
    // here.
    setColor(Qt::black);
    hide();
}

JYProgressIndicator::~JYProgressIndicator() = default;

void JYProgressIndicator::startAnimation()
{
    // A second start is ignored; a start during the fade turns animation back on and keeps the
    // running timer.
    if (m_isAnimating)
        return;
    m_isAnimating = true;
    show();
    actuallyStartAnimation();
}

void JYProgressIndicator::actuallyStartAnimation()
{
    // Each start puts the bright fin back at fin 0.
    m_currentPosition = 0;
    if (m_animationTimer)
        return;
    m_animationTimer = m_timers.create([this] { upDateFrameFromTimer(); });
    m_animationTimer->start(StepInterval, Timer::Mode::Repeating);
}

void JYProgressIndicator::stopAnimation()
{
    if (!m_isAnimating)
        return;
    m_isAnimating = false;
    // The timer is left running so that the ticks can carry out the fade.
    m_fadeOutStartTime = m_clock.elapsed();
}

void JYProgressIndicator::upDateFrameFromTimer()
{
    // Colours are worked out before the end check, so the last tick already paints fully faded
    // fins.
    recolourFins();
    // With a stop at 1000 ms and ticks every 50 ms, the tick at 1750 ms measures 0.75 s, which is
    // past 0.7 s, so it hides the widget.
    if (!m_isAnimating && secondsSinceFadeOutStart() > FadeSeconds) {
        hide();
        // Dropping the timer from its own callback is allowed (Timer's contract).
        m_animationTimer.reset();
    }
    update();
    // While fading, the position stays frozen and only the alpha drops.
    if (m_isAnimating)
        m_currentPosition = (m_currentPosition + 1) % FinCount;
}

double JYProgressIndicator::alphaValueForPosition(quint64 fin) const
{
    // With position 3, fin 9 gives (9 + 3) % 12 = 0 and alpha 1, and fin 0 gives 0.85³ ≈ 0.61.
    double alpha = std::pow(FinDecay, double((fin + quint64(m_currentPosition)) % FinCount));
    if (!m_isAnimating)
        alpha *= FadeSeconds - secondsSinceFadeOutStart();
    return alpha;
}

double JYProgressIndicator::secondsSinceFadeOutStart() const
{
    // With no stop recorded, the fade counts as 0 s, so a spinner that has never started uses 0.7
    // times the decay.
    if (!m_fadeOutStartTime)
        return 0;
    return double((m_clock.elapsed() - *m_fadeOutStartTime).count()) / 1000.0;
}

void JYProgressIndicator::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    recolourFins();
    update();
}

// A fade past its end gives alphas below 0: those fins are clear.
void JYProgressIndicator::recolourFins()
{
    for (int fin = 0; fin < FinCount; ++fin) {
        QColor faded = m_color;
        faded.setAlphaF(float(std::clamp(alphaValueForPosition(quint64(fin)), 0.0, 1.0)));
        m_finColors[std::size_t(fin)] = faded;
    }
}

void JYProgressIndicator::setBackgroundColor(const QColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    update();
}

void JYProgressIndicator::setDrawsBackground(bool draws)
{
    m_drawsBackground = draws;
    update();
}

void JYProgressIndicator::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    update();
}

QLineF JYProgressIndicator::finLine(qreal side)
{
    return {FrameConversion::toQt(QPointF(0, FinStart * side), 0), FrameConversion::toQt(QPointF(0, FinEnd * side), 0)};
}

qreal JYProgressIndicator::finLineWidth(qreal side)
{
    return FinWidth * side;
}

void JYProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rounded clip stays in force for the fins as well.
    if (m_drawsBackground) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(rounded);
        painter.fillRect(rect(), m_backgroundColor);
    }
    const qreal side = qMin(width(), height());
    // Fin coordinates are measured from the centre, so each fin only needs a rotation.
    painter.translate(QRectF(rect()).center());
    QPen pen;
    pen.setWidthF(finLineWidth(side));
    pen.setCapStyle(Qt::RoundCap);
    const QLineF fin = finLine(side);
    // Qt turns clockwise for positive angles; the fins go the other way round.
    for (const QColor& color : m_finColors) {
        pen.setColor(color);
        painter.setPen(pen);
        painter.drawLine(fin);
        // The rotations add up, so fin i is drawn after i turns.
        painter.rotate(-FinTurnDegrees);
    }
}
