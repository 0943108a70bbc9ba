#include "LiveContainerParts.h"

#include "GUI_Layer/ViewController/MarketContainerController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "WaitFor.h"

#include <QWidget>

#include <algorithm>

LiveContainerParts::LiveContainerParts()
    : parts(QVTableServices{.dataService = &session.service,
                            .pool = &session.pool,
                            .timers = &session.link.timers,
                            .notifications = &session.center,
                            .selfStocks = &selfStock})
{
}

HuShenBaseTableViewController* LiveContainerParts::showFilled(MarketContainerController& container)
{
    container.view()->show();
    HuShenBaseTableViewController* list = container.currentTableVC();
    if (!list || !waitFor([list] { return !list->page().isEmpty(); }))
        return nullptr;
    return list;
}

QString LiveContainerParts::firstCode(const HuShenBaseTableViewController& list)
{
    return QVQuoteListController::stockKeyOf(list.page().value(0)).mid(4);
}

bool LiveContainerParts::serverSaw(const QString& start) const
{
    const QStringList texts = session.server.requestTexts();
    return std::any_of(texts.begin(), texts.end(), [&start](const QString& text) { return text.startsWith(start); });
}

namespace {

QString requestStart(int id, long instance, const char* field, const QString& code)
{
    return QStringLiteral("id=%1&instance=%2&zipversion=3&%3=%4&").arg(id).arg(instance).arg(QLatin1String(field), code);
}

bool sawIntradayOf(const LiveContainerParts& live, const QString& code, long intradayId)
{
    return live.serverSaw(requestStart(3, intradayId, "code", code))
           && live.serverSaw(requestStart(1, 2 * intradayId, "codelist", code));
}

} // namespace

bool LiveContainerParts::waitForChartsOf(const QString& code, long intradayId, long kLineId) const
{
    return waitFor([&] {
        return sawIntradayOf(*this, code, intradayId) && serverSaw(requestStart(5, kLineId, "code", code));
    });
}

bool LiveContainerParts::waitForIntradayOf(const QString& code, long intradayId) const
{
    return waitFor([&] { return sawIntradayOf(*this, code, intradayId); });
}
