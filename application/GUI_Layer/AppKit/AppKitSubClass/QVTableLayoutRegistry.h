#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QVBaseTableViewController;
class QWidget;

// The layout resources of the lists: per list class name, a function that builds the list's
// widget tree and hands the controller its table (setMyTable).
//
// Contract: GUI thread only; lists register at start-up.
class QVTableLayoutRegistry
{
public:
    using Layout = std::function<QWidget*(QVBaseTableViewController& controller)>;

    static QVTableLayoutRegistry& sharedInstance();

    void registerLayout(const QString& className, Layout layout);
    // Nothing for a class without a layout.
    Layout layoutFor(const QString& className) const { return m_layouts.value(className); }

private:
    QHash<QString, Layout> m_layouts;
};
