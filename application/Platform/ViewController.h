#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// A controller that owns one view and hears when that view loads, appears and
// disappears.
//
// Contract:
// - view() loads the view on its first call (loadView(), a plain widget unless a
//   subclass makes another), then runs viewDidLoad() once. setView() hands in a view
//   instead; a lent view stays its lender's, a loaded one is deleted with the
//   controller (or earlier by a parent widget that deletes it).
// - viewDidAppear()/viewDidDisappear() run when the view is shown or hidden by the
//   program (non-spontaneous show and hide events, e.g. when a container adds or
//   removes it); window-system changes such as minimising do not count. Covering and
//   uncovering the view in its window (InWindowHiding) count as disappearing and
//   appearing. Hosts may also call them directly.
// GUI thread only.
class ViewController : public QObject
{
    Q_OBJECT

public:
    enum class ViewOwnership { Owned, Lent };

    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    QWidget* view();
    void setView(QWidget* view, ViewOwnership ownership = ViewOwnership::Lent);
    bool isViewLoaded() const;
    // Closes the window that holds the view; nothing when the view is not inside a window
    // (not loaded, or a window of its own).
    void closeWindow();

    virtual void viewDidLoad() {}
    virtual void viewDidAppear() {}
    virtual void viewDidDisappear() {}

protected:
    virtual QWidget* loadView();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(QWidget* view, ViewOwnership ownership);
    void release();

    QPointer<QWidget> m_view;
    bool m_ownsView = false;
    bool m_didLoad = false;
};
