#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QUrl;

// What the owner of a JYHTTPRequestManage hears. Every answer names the URL of the request it
// answers (a GET's parameters in its query) and carries that request's send dictionary untouched.
// Each operation has an empty default: an owner overrides those it answers, the others drop the
// answer.
//
// Contract: GUI thread. A wrapper holds its delegate weakly, through the delegate's life token,
// so no answer reaches a destroyed delegate. A delegate may destroy its wrapper while it hears.
class JYHTTPRequestManageDelegate
{
public:
    JYHTTPRequestManageDelegate() = default;
    JYHTTPRequestManageDelegate(const JYHTTPRequestManageDelegate&) = delete;
    JYHTTPRequestManageDelegate& operator=(const JYHTTPRequestManageDelegate&) = delete;
    virtual ~JYHTTPRequestManageDelegate() = default;

    // source: an XML reply's {element name: [attribute dictionaries]} as a QVariantMap, or a JSON
    // reply's object (QVariantMap) or array (QVariantList).
    virtual void xmlOrJsonRequestSuccess(const QUrl& /*request*/, const QVariant& /*source*/,
                                         const QVariantMap& /*sendDic*/) {}
    virtual void requestFailure(const QUrl& /*request*/, const QString& /*message*/, const QVariantMap& /*sendDic*/) {}
    virtual void imageRequestSuccess(const QUrl& /*request*/, const QByteArray& /*imageData*/,
                                     const QVariantMap& /*sendDic*/) {}

    // Expires with the delegate.
    std::weak_ptr<const bool> lifeToken() const { return m_life; }

private:
    std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
};
