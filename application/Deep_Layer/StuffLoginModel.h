#pragma once

#include "Deep_Layer/StuffBaseModel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class MobileBufferReader;

// The mobile login reply: i8 bUserValid, u16 wRamdom, u16-counted passport bytes, an i16-counted
// UTF-8 cookie text when bit 7 of bUserValid is set, a u16-counted UTF-16 alert, skipped parts,
// then, as far as the buffer goes, the UTF-8 sid, the tip id and the UTF-8 cbas server.
// The passport is a secret: never log it.
class StuffLoginModel : public StuffBaseModel
{
public:
    StuffLoginModel() = default;
    explicit StuffLoginModel(QByteArrayView buffer);

    std::int8_t bUserValid() const { return m_bUserValid; }
    void setBUserValid(std::int8_t value) { m_bUserValid = value; }
    std::uint16_t wRamdom() const { return m_wRamdom; }
    void setWRamdom(std::uint16_t value) { m_wRamdom = value; }
    const QByteArray& passport() const { return m_passport; }
    void setPassport(const QByteArray& value) { m_passport = value; }
    const QString& doCookieText() const { return m_doCookieText; }
    void setDoCookieText(const QString& value) { m_doCookieText = value; }
    const QString& alertText() const { return m_alertText; }
    void setAlertText(const QString& value) { m_alertText = value; }
    const QString& sid() const { return m_sid; }
    void setSid(const QString& value) { m_sid = value; }
    const QString& cbasServer() const { return m_cbasServer; }
    void setCbasServer(const QString& value) { m_cbasServer = value; }
    std::int32_t tipId() const { return m_tipId; }
    void setTipId(std::int32_t value) { m_tipId = value; }

private:
    bool readHead(MobileBufferReader& reader);
    bool readMiddle(MobileBufferReader& reader);
    void readTail(MobileBufferReader& reader);

    std::int8_t m_bUserValid = 0;
    std::uint16_t m_wRamdom = 0;
    QByteArray m_passport;
    QString m_doCookieText;
    QString m_alertText;
    QString m_sid;
    QString m_cbasServer;
    std::int32_t m_tipId = 0;
};
