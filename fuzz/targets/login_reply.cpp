#include "FuzzTarget.h"

#include "Deep_Layer/PCAuthDataModel.h"
#include "Middle_Layer/QVPCAuthProcessor.h"

#include <QByteArrayView>

// The login reply and the authentication text it carries.
QOVAN_FUZZ_TARGET(login_reply)
{
    const PCAuthDataModel reply(QByteArrayView(data, qsizetype(size)));
    QVPCAuthProcessor::parseAuthInfo(reply.authInfo());
}
