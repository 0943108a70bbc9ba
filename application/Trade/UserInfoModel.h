#pragma once

#include "Trade/ZichanDataModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MarketModel;
class QDebug;

// A logged-in trade account as the broker's login reply presents it: identity, passwords, its
// markets in holder-table order, and its funds and assets. Not thread-safe; its account
// serialises access. The passwords are never part of its debug output.
class UserInfoModel
{
public:
    using MarketList = QList<std::shared_ptr<MarketModel>>;

    UserInfoModel() = default;
    UserInfoModel(const UserInfoModel&) = delete;
    UserInfoModel& operator=(const UserInfoModel&) = delete;

    // Holder name, passwords, fund account, default currency, markets and figures cleared; the
    // broker, unique broker id and login account stay.
    void resetUserInfoModel();

    void addMarket(std::shared_ptr<MarketModel> market);
    // The first market of that code, name, or default flag; null when none.
    std::shared_ptr<MarketModel> findMarket(const QString& marketCode) const;
    std::shared_ptr<MarketModel> findMarketByScmc(const QString& marketName) const;
    std::shared_ptr<MarketModel> getDefaultMarket() const;
    // The first market, in order, whose rules accept the code or whose code type is the type.
    std::shared_ptr<MarketModel> findMarketByKeyCode(const QString& code, quint8 codeType) const;
    // The codes of the markets of the default currency, in order.
    QStringList getMaketCodeOfDefHblx() const;
    // That market's holder account (MarketModel::getOneAccount); a null text without the market.
    QString getGdzhBySetCode(const QString& marketCode) const;
    // The market code of findMarketByKeyCode after the type is normalised (0x12, 0x22 and 0x26
    // stay, others keep their high four bits); a null text for a null code or no market.
    QString getSetCodeByStockCode(const QString& code, quint8 codeType) const;
    QString getSetCodeByScmc(const QString& marketName) const;

    // Holder name, trade password, communication password.
    const QString& strGdxm() const { return m_strGdxm; }
    void setStrGdxm(const QString& text) { m_strGdxm = text; }
    const QString& strJymm() const { return m_strJymm; }
    void setStrJymm(const QString& text) { m_strJymm = text; }
    const QString& strTxmm() const { return m_strTxmm; }
    void setStrTxmm(const QString& text) { m_strTxmm = text; }
    // Unique broker id, broker name, login account.
    const QString& strUniqueQsid() const { return m_strUniqueQsid; }
    void setStrUniqueQsid(const QString& text) { m_strUniqueQsid = text; }
    const QString& strQsName() const { return m_strQsName; }
    void setStrQsName(const QString& text) { m_strQsName = text; }
    const QString& strLoginAccount() const { return m_strLoginAccount; }
    void setStrLoginAccount(const QString& text) { m_strLoginAccount = text; }
    // Fund account, default currency.
    const QString& strZjzh() const { return m_strZjzh; }
    void setStrZjzh(const QString& text) { m_strZjzh = text; }
    const QString& strDefHblx() const { return m_strDefHblx; }
    void setStrDefHblx(const QString& text) { m_strDefHblx = text; }
    const MarketList& marketArray() const { return m_marketArray; }
    ZichanDataModel& zichanData() { return m_zichanData; }
    const ZichanDataModel& zichanData() const { return m_zichanData; }

private:
    QString m_strGdxm;
    QString m_strJymm;
    QString m_strTxmm;
    QString m_strUniqueQsid;
    QString m_strQsName;
    QString m_strLoginAccount;
    QString m_strZjzh;
    QString m_strDefHblx;
    MarketList m_marketArray;
    ZichanDataModel m_zichanData;
};

// Identity, fund account and market codes; never the passwords.
QDebug operator<<(QDebug debug, const UserInfoModel& info);
