#pragma once

#include "Deep_Layer/QVPCBaseDataModel.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>

// The login reply, the first payload after a connect:
// i8 type ('A' answers a login), i16 encodeLength, encodeText (ASCII), one unread byte,
// i16 authInfoLength, authInfo (GB18030 lines key=value separated by CR LF).
// Below 5 bytes every field stays empty; a text that does not fit or decode stays null.
class PCAuthDataModel : public QVPCBaseDataModel
{
public:
    PCAuthDataModel() = default;
    explicit PCAuthDataModel(QByteArrayView buffer);

    std::int8_t type() const { return m_type; }
    std::int16_t encodeLength() const { return m_encodeLength; }
    const QString& encodeText() const { return m_encodeText; }
    std::int16_t authInfoLength() const { return m_authInfoLength; }
    const QString& authInfo() const { return m_authInfo; }
    void setType(std::int8_t value) { m_type = value; }
    void setEncodeLength(std::int16_t value) { m_encodeLength = value; }
    void setEncodeText(const QString& value) { m_encodeText = value; }
    void setAuthInfoLength(std::int16_t value) { m_authInfoLength = value; }
    void setAuthInfo(const QString& value) { m_authInfo = value; }

private:
    void parseAuthInfo(QByteArrayView buffer, qsizetype offset);

    std::int8_t m_type = 0;
    std::int16_t m_encodeLength = 0;
    QString m_encodeText;
    std::int16_t m_authInfoLength = 0;
    QString m_authInfo;
};
