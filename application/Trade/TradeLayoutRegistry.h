#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The layout resources of the trade views and windows: per layout name, a function that builds
// the widget tree. The widget layer registers its layouts at start-up; the core asks for them by
// name without knowing a widget.
//
// Contract: GUI thread only. A later registration under a name replaces the earlier one.
class TradeLayoutRegistry
{
public:
    using Factory = std::function<QWidget*()>;

    // Never destroyed.
    static TradeLayoutRegistry& sharedInstance();

    void registerLayout(const QString& name, Factory factory);
    // A new widget tree owned by the caller; null for a name without a layout.
    QWidget* build(const QString& name) const;
    // Every registered name, sorted.
    QStringList names() const;

private:
    QHash<QString, Factory> m_factories;
};
