/*
 * Decodes one query item from the raw query string on each call.
 */
#include "FakeHttpRequest.h"

#include <QUrlQuery>

QString FakeHttpRequest::queryValue(const QString& key) const
{
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}
