#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class ViewController;

// A transient panel: shows a view controller's view in a Qt::Popup window under an anchor
// widget, centred on it (above it when there is no room below), always inside the screen's
// available area, and closes when the user clicks elsewhere. The content controller
// stays its owner's; the panel only lends its view a place. willClose tells every hiding.
// GUI thread only.
class Popover : public QObject
{
    Q_OBJECT

public:
    explicit Popover(QObject* parent = nullptr);
    ~Popover() override;

    // Replaces the content; the view of the one before leaves the panel.
    void setContentViewController(ViewController* content);
    ViewController* contentViewController() const { return m_content; }
    // Loads the content's view when needed and shows the panel by the anchor.
    void showRelativeTo(QWidget* anchor);
    bool isShown() const;
    void close();
    QWidget* panel() const { return m_panel; }

signals:
    // The panel is hiding: closed by the program or by a click elsewhere.
    void willClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_panel;
    QPointer<ViewController> m_content;
};
