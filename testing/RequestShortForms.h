#pragma once

#include <QString>
#include <QStringList>

class FakeDataService;
struct FakeDataServiceWrite;

// A request written through a FakeDataService as "id=..&instance=.." followed by its "action=",
// "codelist=" and "code=" fields, if any: enough to tell the charts' requests apart in a test.
QString requestShortForm(const FakeDataServiceWrite& write);
// Every write of the service so far, in order.
QStringList requestShortForms(const FakeDataService& service);
