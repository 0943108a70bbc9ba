#include "TopPanelServices.h"

#include "Fixtures.h"

TopPanelServices::TopPanelServices() : customInfo(writtenCustomisation(dir.path(), false)) {}

QStringList TopPanelServices::textsUnder(long instance) const
{
    QStringList texts;
    for (const FakeDataServiceWrite& write : service.writes())
        if (write.instance == instance)
            texts.append(write.text);
    return texts;
}
