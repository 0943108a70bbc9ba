#include "TopPanelServices.h"

#include "Fixtures.h"

TopPanelServices::TopPanelServices(bool broker, const QVariantMap& flags)
    : customInfo(writtenCustomisation(dir.path(), broker, flags))
{
}

QStringList TopPanelServices::textsUnder(long instance) const
{
    QStringList texts;
    for (const FakeDataServiceWrite& write : service.writes())
        if (write.instance == instance)
            texts.append(write.text);
    return texts;
}

void TopPanelServices::switchTo(RightTopViewController& panel, const std::function<void()>& reset,
                                const QString& code, const QString& market)
{
    panel.deleteOrder();
    service.removeObjectFromMapTable(panel.requester());
    reset();
    panel.requestForStateData(code, market);
}
