/*
 * Keeps the batch view's per-code maps and tick list, and derives the amount a row's share may be
 * subscribed for. amountByRule finds the row's code, asks lotOf for its lot and then clamps the
 * entry. resetData empties every map and the ticks together.
 */
#include "Trade/GUI_Layer/View/XinGu/JYShenGouTableDataSource.h"

#include "Public/LeadingNumbers.h"
#include "Trade/tools.h"

const QString JYShenGouTableDataSource::NoValue = QStringLiteral("- -");

namespace {

constexpr qint64 FlagShenzhenLot = 0x20;
constexpr qint64 FlagThousandLot = 0x10;
constexpr qint64 ShenzhenLot = 500;
constexpr qint64 ThousandLot = 1000;
constexpr qint64 NoLot = 1;

} // namespace

void JYShenGouTableDataSource::setTicked(const QString& code, bool ticked)
{
    // Ticking a code that is already ticked leaves it where it is, and each code is listed at most
    // once. Unticking removes it.
    if (!ticked)
        m_tickedCodes.removeAll(code);
    else if (!m_tickedCodes.contains(code))
        m_tickedCodes.append(code);
}

void JYShenGouTableDataSource::tickAllCodes()
{
    // Replaces the ticks outright, so a code ticked earlier but no longer listed is dropped.
    m_tickedCodes = m_stockCodeAry;
}

QString JYShenGouTableDataSource::amountByRule(const QString& entry, qsizetype row) const
{
    if (row < 0 || row >= m_stockCodeAry.size())
        return NoValue;
    const QString& code = m_stockCodeAry[row];
    const qint64 lot = lotOf(code);
    // Integer division truncates. Entry "1234" with lot 500 gives 1000. "-700" gives -500, which
    // the final qMax turns into 0.
    const qint64 rounded = leadingInteger(entry) / lot * lot;
    const QString maximum = m_maxAmountDic.value(code);
    // With no maximum the cap is 0, so any entry yields "0" until the code's maximum is filled in.
    const qint64 cap = maximum.isEmpty() ? 0 : leadingInteger(maximum);
    return QString::number(qMax<qint64>(0, qMin(rounded, cap)));
}

qint64 JYShenGouTableDataSource::lotOf(const QString& code) const
{
    const QString flagsText = m_setTypeDic.value(code);
    if (!flagsText.isEmpty()) {
        const qint64 flags = tools::getStringHex(flagsText) & 0xFF;
        if (flags & FlagShenzhenLot)
            return ShenzhenLot;
        // Flags that are present but have neither bit set give a lot of 1, and the market name is
        // then not consulted.
        return (flags & FlagThousandLot) ? ThousandLot : NoLot;
    }
    const QString market = m_setCodeNameDic.value(code);
    if (market.isEmpty())
        return NoLot;
    return market.contains(u'深') ? ShenzhenLot : ThousandLot;
}

void JYShenGouTableDataSource::resetData()
{
    m_stockCodeAry.clear();
    m_stockNameDic.clear();
    m_priceDic.clear();
    m_maxAmountDic.clear();
    m_setTypeDic.clear();
    m_setCodeNameDic.clear();
    m_amountDic.clear();
    m_tickedCodes.clear();
}
