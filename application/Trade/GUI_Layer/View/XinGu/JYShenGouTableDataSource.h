#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Today's new shares as the batch subscription view lists them: the codes in table order and,
// per code, name, price, maximum amount, the amount being edited, type flags (hexadecimal digits)
// and market name. A code may lack entries in some maps (a calendar share has no maximum until
// its query is answered). The ticks are kept here too, per code in the order they were set, so
// that only the user and the view's explicit resets change them, never a redraw. Not thread-safe:
// the view changes it on the GUI thread alone.
class JYShenGouTableDataSource
{
public:
    using TextByCode = QHash<QString, QString>;

    // Shown for a value that is missing.
    static const QString NoValue;

    QStringList& stockCodeAry() { return m_stockCodeAry; }
    const QStringList& stockCodeAry() const { return m_stockCodeAry; }
    TextByCode& stockNameDic() { return m_stockNameDic; }
    const TextByCode& stockNameDic() const { return m_stockNameDic; }
    TextByCode& priceDic() { return m_priceDic; }
    const TextByCode& priceDic() const { return m_priceDic; }
    // Decimal text.
    TextByCode& maxAmountDic() { return m_maxAmountDic; }
    const TextByCode& maxAmountDic() const { return m_maxAmountDic; }
    // The amount shown in the code's editable field.
    TextByCode& amountDic() { return m_amountDic; }
    const TextByCode& amountDic() const { return m_amountDic; }
    TextByCode& setTypeDic() { return m_setTypeDic; }
    const TextByCode& setTypeDic() const { return m_setTypeDic; }
    TextByCode& setCodeNameDic() { return m_setCodeNameDic; }
    const TextByCode& setCodeNameDic() const { return m_setCodeNameDic; }

    // The ticked codes, in the order they were ticked.
    const QStringList& tickedCodes() const { return m_tickedCodes; }
    bool isTicked(const QString& code) const { return m_tickedCodes.contains(code); }
    // On appends a code not yet ticked; off removes it.
    void setTicked(const QString& code, bool ticked);
    // Every listed code, in list order.
    void tickAllCodes();
    void untickAllCodes() { m_tickedCodes.clear(); }

    // The amount an entry for the row's share may be: its leading integer rounded down to the
    // share's lot (500 for type flag 0x20 or a Shenzhen market, 1000 for flag 0x10 or another
    // market, none without flags or market name), capped by the maximum (0 without one), as
    // unsigned decimal text. "- -" for a row past the list.
    QString amountByRule(const QString& entry, qsizetype row) const;

    // Everything emptied, ticks included.
    void resetData();

private:
    qint64 lotOf(const QString& code) const;

    QStringList m_stockCodeAry;
    TextByCode m_stockNameDic;
    TextByCode m_priceDic;
    TextByCode m_maxAmountDic;
    TextByCode m_setTypeDic;
    TextByCode m_setCodeNameDic;
    TextByCode m_amountDic;
    QStringList m_tickedCodes;
};
