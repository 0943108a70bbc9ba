/*
 * Normalises each field of a subscription order as it is set. Every text setter passes its input
 * through usable, and the amount setter reduces its input to non-negative decimal text. The
 * getters therefore never return a text that tools::isNilOrEmpty takes as missing, nor a signed
 * amount.
 */
#include "Trade/GUI_Layer/View/XinGu/JYShenGouParamModel.h"

#include "Public/LeadingNumbers.h"
#include "Trade/tools.h"

namespace {

QString usable(const QString& text)
{
    return tools::isNilOrEmpty(text) ? QStringLiteral("") : text;
}

} // namespace

void JYShenGouParamModel::setStrStockCode(const QString& code)
{
    m_strStockCode = usable(code);
}

void JYShenGouParamModel::setStrStockName(const QString& name)
{
    m_strStockName = usable(name);
}

void JYShenGouParamModel::setStrPrice(const QString& price)
{
    m_strPrice = usable(price);
}

void JYShenGouParamModel::setStrAmount(const QString& amount)
{
    m_strAmount = unsignedAmountOf(amount);
}

void JYShenGouParamModel::setStrSetCode(const QString& setCode)
{
    m_strSetCode = usable(setCode);
}

void JYShenGouParamModel::setStrGdzh(const QString& gdzh)
{
    m_strGdzh = usable(gdzh);
}

QString JYShenGouParamModel::unsignedAmountOf(const QString& text)
{
    // A negative leading integer is raised to 0 before formatting, so "-300" is stored as "0".
    return QString::number(qMax<qint64>(0, leadingInteger(usable(text))));
}
