#include "Platform/AutoresizingMask.h"

#include <QEvent>
#include <QResizeEvent>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* MaskProperty = "autoresizingMask";

// Watches one parent and moves its masked children when the parent's size changes. It keeps the
// size it last laid out for: a hidden widget's resizes reach it only once it is shown, as one
// event without the size before.
class AutoresizingFilter : public QObject
{
public:
    explicit AutoresizingFilter(QWidget* parent)
        : QObject(parent)
        , m_size(parent->size())
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        const QSize change = size - m_size;
        m_size = size;
        if (change.isNull())
            return false;
        for (QObject* child : watched->children()) {
            if (auto* view = qobject_cast<QWidget*>(child); view && view->property(MaskProperty).isValid())
                follow(view, AutoresizingMask::of(view), change);
        }
        return false;
    }

private:
    // Qt counts y downwards: a view that keeps its bottom distance moves down by the change.
    static void follow(QWidget* view, unsigned mask, QSize change)
    {
        QRect frame = view->geometry();
        if (mask & AutoresizingMask::FlexibleLeftMargin)
            frame.moveLeft(frame.x() + change.width());
        if (mask & AutoresizingMask::FlexibleWidth)
            frame.setWidth(frame.width() + change.width());
        if (mask & AutoresizingMask::FlexibleHeight)
            frame.setHeight(frame.height() + change.height());
        else if (!(mask & AutoresizingMask::FlexibleBottomMargin))
            frame.moveTop(frame.y() + change.height());
        view->setGeometry(frame);
    }

    QSize m_size;
};

constexpr const char* FilterName = "autoresizingFilter";

} // namespace

void AutoresizingMask::set(QWidget* view, unsigned mask)
{
    view->setProperty(MaskProperty, mask);
    QWidget* parent = view->parentWidget();
    if (!parent || parent->findChild<QObject*>(QLatin1StringView(FilterName), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new AutoresizingFilter(parent);
    filter->setObjectName(QLatin1StringView(FilterName));
    parent->installEventFilter(filter);
}

void AutoresizingMask::fill(QWidget* view, QWidget* host)
{
    view->setParent(host);
    view->setGeometry(host->rect());
    set(view, FillParent);
    view->show();
}

unsigned AutoresizingMask::of(const QWidget* view)
{
    return view->property(MaskProperty).toUInt();
}
