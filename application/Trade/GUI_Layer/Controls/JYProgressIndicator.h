#pragma once

#include <QColor>
#include <QLineF>
#include <QWidget>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

class Clock;
class Timer;
class TimerFactory;

// The spinner of the trade views: twelve fins around the centre, the brightest moving on by one
// fin every 0.05 s. Hidden until started; a stop lets the fins fade from 70 % to nothing over
// 0.7 s, after which the spinner hides itself and drops its timer. A start during the fade keeps
// the timer and cancels the fade. Fin 0 points straight up and fin i lies 30 × i degrees further
// counter-clockwise, so the bright fin turns clockwise. GUI thread only.
class JYProgressIndicator : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FinCount = 12;
    static constexpr std::chrono::milliseconds StepInterval{50};
    static constexpr double FadeSeconds = 0.7;

    // Null factory or clock: the shared ones.
    explicit JYProgressIndicator(QWidget* parent = nullptr, TimerFactory* timers = nullptr, Clock* clock = nullptr);
    ~JYProgressIndicator() override;

    void startAnimation();
    void stopAnimation();
    // One step of the animation.
    void upDateFrameFromTimer();
    // 0.85 to the power of the fin's distance behind the leading fin, times the fade while
    // stopped (0.7 less the seconds since the stop; may go below 0).
    double alphaValueForPosition(quint64 fin) const;

    QColor color() const { return m_color; }
    // A different colour recolours the fins at once, fade applied, and repaints.
    void setColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool isAnimating() const { return m_isAnimating; }
    int currentPosition() const { return m_currentPosition; }
    const std::array<QColor, FinCount>& finColors() const { return m_finColors; }
    bool hasAnimationTimer() const { return m_animationTimer != nullptr; }

    // The fin at rest (pointing up), from the centre of bounds whose smaller side is `side`, and
    // the width it is stroked with.
    static QLineF finLine(qreal side);
    static qreal finLineWidth(qreal side);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void actuallyStartAnimation();
    double secondsSinceFadeOutStart() const;
    void recolourFins();

    TimerFactory& m_timers;
    const Clock& m_clock;
    int m_currentPosition = 0;
    std::array<QColor, FinCount> m_finColors;
    std::unique_ptr<Timer> m_animationTimer;
    std::optional<std::chrono::milliseconds> m_fadeOutStartTime;
    bool m_drawsBackground = false;
    bool m_isAnimating = false;
    QColor m_color;
    QColor m_backgroundColor{Qt::transparent};
    double m_cornerRadius = 0;
};
