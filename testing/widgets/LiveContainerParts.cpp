#include "LiveContainerParts.h"

#include <algorithm>

LiveContainerParts::LiveContainerParts()
    : parts(QVTableServices{.dataService = &session.service,
                            .pool = &session.pool,
                            .timers = &session.link.timers,
                            .notifications = &session.center,
                            .selfStocks = &selfStock})
{
}

bool LiveContainerParts::serverSaw(const QString& start) const
{
    const QStringList texts = session.server.requestTexts();
    return std::any_of(texts.begin(), texts.end(), [&start](const QString& text) { return text.startsWith(start); });
}
