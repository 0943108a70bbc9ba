#include "RecordingMarketList.h"

RecordingMarketList::RecordingMarketList(const QString& standsFor, const QVTableServices& services, QObject* parent)
    : HuShenBaseTableViewController(services, parent)
    , m_standsFor(standsFor)
{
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
    return plainView(m_standsFor);
}
