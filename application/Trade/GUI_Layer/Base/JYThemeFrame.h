#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

class QToolButton;

// The frame of a trade window (JYBaseWindow): it draws the window's own flat title bar, a strip
// 22 pixels tall across the top filled with one colour and the title centred in it, and clips the
// outline to a rectangle with corners of radius 4. It holds the window's content view below the
// bar. Because the window manager's frame is gone, the bar moves the window when dragged and has
// a small close button.
//
// Until the window's skin is applied the bar is black and its title black in the system font at
// 14 pixels. A setter given the value already held does nothing; a different one is kept and a
// repaint scheduled. GUI thread only.
class JYThemeFrame : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TitleBarHeight = 22;
    static constexpr qreal CornerRadius = 4;

    explicit JYThemeFrame(QWidget* parent = nullptr);

    QColor titleBarColor() const { return m_titleBarColor; }
    void setTitleBarColor(const QColor& color);
    QString titleString() const { return m_titleString; }
    void setTitleString(const QString& title);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);

    // The bar, across the top.
    QRect titleBarRect() const;
    // How many repaints the setters have scheduled.
    int scheduledRepaints() const { return m_scheduledRepaints; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    template <class Value>
    void store(Value& field, const Value& value);
    void drawTitlebar(QPainter& painter) const;
    void drawTitleString(QPainter& painter) const;
    void colourCloseButton();

    QColor m_titleBarColor{Qt::black};
    QString m_titleString;
    QColor m_titleColor{Qt::black};
    QFont m_titleFont;
    int m_scheduledRepaints = 0;
    QToolButton* m_closeButton;
    // Where the bar was grabbed, from the window's corner, while the frame moves the window itself.
    std::optional<QPoint> m_dragOffset;
};
