#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// One broker branch of the broker service's user broker list ("wt_query_yyb_user"): the "item"
// attributes, its display name and the broker value text under which the trade library stores it.
//
// qsid, yybrid, yybid and wt_version are normalised: empty for a missing, empty, "NULL" or "NUL"
// attribute. The other plain fields are the attribute as it came, a null text when missing.
// auth_type and account_type are translated through the trade string table on every set
// ("WT_LOGIN_AUTH_TYPE", "WT_LOGIN_ACCOUNT_TYPE_FRONT", "WT_LOGIN_ACCOUNT_TYPE").
//
// Contract: a value; GUI thread (the string table and the broker list are read there).
class AddQsBrokerItemModel
{
public:
    // Empty members take the shared ones: configmanager's loadString and servercfgManager's
    // getNewConnectMode.
    struct Collaborators
    {
        std::function<QString(const QString& key)> loadString;
        std::function<QString()> newConnectMode;
    };

    AddQsBrokerItemModel();
    explicit AddQsBrokerItemModel(const Collaborators& collaborators);

    void setDataSource(const QVariantMap& attributes);
    // Codes split at "|", each replaced by its name in "WT_LOGIN_AUTH_TYPE" (code-name pairs); a
    // code without a name counts as "HT" when it contains "HT" and is dropped otherwise. Each name
    // is followed by "|".
    void setAuth_type(const QString& codes);
    // The text without its first character, through splitStr with the prefix characters of
    // "WT_LOGIN_ACCOUNT_TYPE_FRONT" and "|".
    void setAccount_type(const QString& types);
    // Every part (at the separator) that begins with characters of the prefix set, a prefix found
    // in "WT_LOGIN_ACCOUNT_TYPE" and shorter than the part, as prefix, "-", the rest and "|".
    QString splitStr(const QString& text, const QString& frontCharacters, const QString& separator) const;
    // qsid_yybrid_yybid_wt_version_auth_type_account_type, the new connect mode and brokerName,
    // joined by ",".
    QString getBrokerValue() const;

    const QString& yybrid() const { return m_yybrid; }
    const QString& zjzh() const { return m_zjzh; }
    const QString& qsid() const { return m_qsid; }
    const QString& yybid() const { return m_yybid; }
    const QString& yyb_name() const { return m_yybName; }
    const QString& yyb_area() const { return m_yybArea; }
    const QString& yybfunc() const { return m_yybfunc; }
    const QString& qs_name() const { return m_qsName; }
    const QString& authmode() const { return m_authmode; }
    const QString& config_url() const { return m_configUrl; }
    const QString& wt_version() const { return m_wtVersion; }
    const QString& auth_type() const { return m_authType; }
    const QString& account_type() const { return m_accountType; }
    // authmode "0": qs_name-yyb_name; otherwise qs_name.
    const QString& brokerName() const { return m_brokerName; }

private:
    QString loadString(const QString& key) const;

    Collaborators m_with;
    QString m_yybrid;
    QString m_zjzh;
    QString m_qsid;
    QString m_yybid;
    QString m_yybName;
    QString m_yybArea;
    QString m_yybfunc;
    QString m_qsName;
    QString m_authmode;
    QString m_configUrl;
    QString m_wtVersion;
    QString m_authType;
    QString m_accountType;
    QString m_brokerName;
};
