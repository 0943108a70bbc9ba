#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"

#include <QPointer>

// A QVBaseView that can swallow scroll-wheel events and tell its delegate that it did.
// The delegate is any object; it hears about swallowed events when it implements
// QVEventControlBaseViewDelegate. It is not owned, and is forgotten when destroyed.
class QVEventControlBaseView : public QVBaseView
{
    Q_OBJECT

public:
    explicit QVEventControlBaseView(QWidget* parent = nullptr);

    QObject* delegate() const;
    // A null delegate leaves the present one.
    void setDelegate(QObject* delegate);
    bool interdictAllEvent() const;
    void setInterdictAllEvent(bool interdict);

    // Whether the event is to be swallowed; tells the delegate first when it is.
    bool interdictEvent(QWheelEvent* event);
    // The view's description text handed to the delegate.
    QString description() const;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<QObject> m_delegate;
    bool m_interdictAllEvent = false;
};
