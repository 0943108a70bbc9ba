#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

class JYThemeFrame;

// The window of every trade window: a frameless, translucent top-level widget whose frame view
// (JYThemeFrame) draws a flat title bar of its own and a rounded outline, and holds the content
// view below the bar. The title, bar colour, title colour and title font go to the frame; the
// title shows in the bar only, so windowTitle() stays what it was. GUI thread only.
class JYBaseWindow : public QWidget
{
    Q_OBJECT

public:
    explicit JYBaseWindow(QWidget* parent = nullptr);

    JYThemeFrame* frameView() const { return m_frame; }
    QWidget* contentView() const { return m_contentView; }
    // The view fills the window below the bar; a view shown before is deleted.
    void setContentView(QWidget* view);

    void setTitle(const QString& title);
    QColor titleBarColor() const;
    void setTitleBarColor(const QColor& color);
    QColor titleColor() const;
    void setTitleColor(const QColor& color);
    QFont titleFont() const;
    void setTitleFont(const QFont& font);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    JYThemeFrame* m_frame;
    QPointer<QWidget> m_contentView;
};
