#pragma once

#include <QString>
#include <QVariantMap>

// What a JYXMLParser reports: the reply's dictionary, or why there is none. Each has an empty
// default, so a delegate answers only what it wants to hear.
class JYXMLParserDelegate
{
public:
    virtual ~JYXMLParserDelegate() = default;

    virtual void xmlParserSuccess(const QVariantMap& /*xmlDic*/) {}
    virtual void xmlParserFailureMsg(const QString& /*message*/) {}
};
