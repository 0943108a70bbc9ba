#pragma once

#include <QString>

// The fields of one new-share subscription order, from the OK button to the request. The texts
// come from broker replies: the setters store "NULL", "NUL" and empty texts as "", and the amount
// only as a whole unsigned number. Not thread-safe.
class JYShenGouParamModel
{
public:
    const QString& strStockCode() const { return m_strStockCode; }
    void setStrStockCode(const QString& code);
    const QString& strStockName() const { return m_strStockName; }
    void setStrStockName(const QString& name);
    const QString& strPrice() const { return m_strPrice; }
    void setStrPrice(const QString& price);
    // Always unsigned decimal text.
    const QString& strAmount() const { return m_strAmount; }
    // The integer the text starts with; "0" for none and for a negative one.
    void setStrAmount(const QString& amount);
    // The market code the share is traded under.
    const QString& strSetCode() const { return m_strSetCode; }
    void setStrSetCode(const QString& setCode);
    // The shareholder account in that market.
    const QString& strGdzh() const { return m_strGdzh; }
    void setStrGdzh(const QString& gdzh);
    qint64 nReqType() const { return m_nReqType; }
    void setNReqType(qint64 reqType) { m_nReqType = reqType; }

    // The integer value as unsigned decimal text: a negative one would become a huge cap or
    // order amount, so it gives "0".
    static QString unsignedAmountOf(const QString& text);

private:
    QString m_strStockCode{QStringLiteral("")};
    QString m_strStockName{QStringLiteral("")};
    QString m_strPrice{QStringLiteral("")};
    QString m_strAmount{QStringLiteral("")};
    QString m_strSetCode{QStringLiteral("")};
    QString m_strGdzh{QStringLiteral("")};
    qint64 m_nReqType = 0;
};
