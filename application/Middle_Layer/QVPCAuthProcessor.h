#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

#include <QVariantMap>

class NotificationCenter;

// Turns the quote server's login reply into a dictionary and announces it as "qvlogin".
// Registered with the data service at launch, which hands it every login reply.
class QVPCAuthProcessor : public ReceiveDispatchData
{
public:
    static constexpr const char* LoginNotification = "qvlogin";

    // Posts on the shared centre unless given another.
    explicit QVPCAuthProcessor(NotificationCenter* center = nullptr);

    // Only a login reply of type 'A' with an authInfo text is announced, also when no line of
    // it gives a pair.
    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;

    // Lines split at CR LF; a line that splits at '=' into exactly two parts gives a key and a
    // value (a later key wins); other lines are left out.
    static QVariantMap parseAuthInfo(const QString& authInfo);

private:
    NotificationCenter* m_center;
};
