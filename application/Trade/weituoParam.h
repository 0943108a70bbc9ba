#pragma once

#include <QString>

// The order being placed in the order view, from the order button to the end of its
// confirmation: it survives a broker's question so that the order can go again with the broker's
// flag, and every reset of the view empties it. A market picked for a code listed in several
// markets sets its market code.
class weituoParam
{
public:
    // Texts empty, request type 0.
    void resetData() { *this = weituoParam(); }

    QString strCode() const { return m_strCode; }
    void setStrCode(const QString& code) { m_strCode = code; }
    QString strPrice() const { return m_strPrice; }
    void setStrPrice(const QString& price) { m_strPrice = price; }
    QString strSetCode() const { return m_strSetCode; }
    void setStrSetCode(const QString& setCode) { m_strSetCode = setCode; }
    QString strAmount() const { return m_strAmount; }
    void setStrAmount(const QString& amount) { m_strAmount = amount; }
    QString strGdzh() const { return m_strGdzh; }
    void setStrGdzh(const QString& gdzh) { m_strGdzh = gdzh; }
    // 258 buy, 259 sell.
    qint64 nReqType() const { return m_nReqType; }
    void setNReqType(qint64 reqType) { m_nReqType = reqType; }

private:
    QString m_strCode = QStringLiteral("");
    QString m_strPrice = QStringLiteral("");
    QString m_strSetCode = QStringLiteral("");
    QString m_strAmount = QStringLiteral("");
    QString m_strGdzh = QStringLiteral("");
    qint64 m_nReqType = 0;
};
