#include "RecordingMarketList.h"

#include <QKeyEvent>
#include <QWidget>

RecordingMarketList::RecordingMarketList(const QString& standsFor, const QVTableServices& services, QObject* parent)
    : HuShenBaseTableViewController(services, parent)
    , m_standsFor(standsFor)
{
}

void RecordingMarketList::keyDownFromSuper(const QKeyEvent& event)
{
    keys.append(event.key());
}

bool RecordingMarketList::select(const QVariantList& record) const
{
    if (!refreshRightViewBlock())
        return false;
    refreshRightViewBlock()(record);
    return true;
}

QWidget* RecordingMarketList::loadView()
{
    auto* plain = new QWidget;
    plain->setObjectName(m_standsFor);
    return plain;
}
