/*
 * Turns a funds reply into an account's asset figures. fromReply reads the first row of the reply
 * table by caption, plus the "k=v&k=v" pairs of "extend_data", and keeps each figure as optional
 * text, absent when it is not a usable number. applyTo then writes only the present figures onto a
 * ZichanDataModel and only ever raises its compute flags.
 */
#include "Trade/ZijinyueFigures.h"

#include "Public/QVTools.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/TradeReplyText.h"
#include "Trade/ZichanDataModel.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequestData.h"

namespace {

// The text when it reads as a finite number other than the no-value mark.
std::optional<QString> moneyText(const QString& text)
{
    // Empty or non-numeric text fails the parse, so it yields no value rather than zero.
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    if (!isNumber || QVTools::isAbnormalNumber(value))
        return std::nullopt;
    return text;
}

double valueOf(const std::optional<QString>& money)
{
    return money ? money->toDouble() : 0.0;
}

QString twoDecimals(double value)
{
    // For example, 1234.5 becomes "1234.50".
    return QString::asprintf("%.2f", value);
}

// The broker left the total out: it is computed from the holdings.
bool leftOut(const std::optional<QString>& money)
{
    // Both an absent value and one reading as zero, such as "0.00", count as left out.
    return !money || tools::isZero(valueOf(money));
}

// The cash amount; when it reads as zero, the available plus the frozen amount.
std::optional<QString> cashAmount(const QString& cash, const std::optional<QString>& available,
                                  const std::optional<QString>& frozen)
{
    // Unparsable cash also reads as zero here, so it takes the fallback sum.
    if (!tools::isZero(cash.toDouble()))
        return moneyText(cash);
    if (!available || !frozen)
        return std::nullopt;
    // For example, available 100.10 and frozen 20.05 give "120.15".
    return twoDecimals(tools::addForFrontNumber(valueOf(available), valueOf(frozen), 9));
}

void setWhenPresent(const std::optional<QString>& money, ZichanDataModel& model,
                    void (ZichanDataModel::*setter)(const QString&))
{
    // An absent figure keeps whatever text the model already holds.
    if (money)
        (model.*setter)(*money);
}

} // namespace

ZijinyueFigures ZijinyueFigures::fromReply(const CTradeReplyData& reply, const CTradeRequestData* request)
{
    const CTradeDataTable& table = reply.GetTable();
    const auto cell = [&table](const char* caption) { return CTradeDataTableNew::GetValueByCaption(table, 0, caption); };
    // Unsplittable "extend_data" gives an empty map, so "add_jjsz" is off and "gpsz" is empty.
    const tools::KeyValues extension = tools::splitString(replyText(reply, "extend_data"),
                                                          QStringLiteral("&"), QStringLiteral("="))
                                           .value_or(tools::KeyValues());
    ZijinyueFigures figures;
    // Without a request the fund account stays absent, and applyTo keeps the model's.
    if (request)
        figures.m_zjzh = replyText(*request, "zjzh");
    figures.m_hblx = cell("hbdm");
    // Only the exact text "1" turns the fund value on.
    if (extension.value(QStringLiteral("add_jjsz")) == QLatin1String("1")) {
        figures.m_needAddJjsz = true;
        figures.m_jjsz = moneyText(extension.value(QStringLiteral("jjsz")));
    }
    figures.m_zzc = moneyText(cell("zzc"));
    figures.m_needCalcZzc = leftOut(figures.m_zzc);
    const QString stockValue = extension.value(QStringLiteral("gpsz"));
    // "gpsz" from the extension takes precedence over the table's "zsz"; a non-numeric "gpsz"
    // leaves the value absent, so it is summed from the holdings.
    if (tools::isNilOrEmpty(stockValue))
        figures.m_zsz = moneyText(cell("zsz"));
    else if (const std::optional<QString> value = moneyText(stockValue))
        figures.m_zsz = twoDecimals(valueOf(value));
    figures.m_needCalcZsz = leftOut(figures.m_zsz);
    figures.m_zjye = moneyText(cell("zjye"));
    figures.m_djje = moneyText(cell("djje"));
    figures.m_kqje = moneyText(cell("cqye"));
    figures.m_kyje = moneyText(cell("kyye"));
    // Computed after the available and frozen amounts because the cash falls back on them.
    figures.m_sjje = cashAmount(cell("sjye"), figures.m_kyje, figures.m_djje);
    return figures;
}

void ZijinyueFigures::applyTo(ZichanDataModel& model) const
{
    setWhenPresent(m_zjzh, model, &ZichanDataModel::setStrZjzh);
    // The currency is written even when empty.
    model.setStrHblx(m_hblx);
    // Flags are only set, never cleared, so the model must be reset first to drop earlier ones.
    if (m_needAddJjsz) {
        setWhenPresent(m_jjsz, model, &ZichanDataModel::setStrJjsz);
        model.setNeedAddJjsz(true);
    }
    setWhenPresent(m_zzc, model, &ZichanDataModel::setStrZzc);
    if (m_needCalcZzc)
        model.setNeedCalcZzc(true);
    setWhenPresent(m_zsz, model, &ZichanDataModel::setStrZsz);
    if (m_needCalcZsz)
        model.setNeedCalcZsz(true);
    setWhenPresent(m_zjye, model, &ZichanDataModel::setStrZjye);
    setWhenPresent(m_djje, model, &ZichanDataModel::setStrDjje);
    setWhenPresent(m_kqje, model, &ZichanDataModel::setStrKqje);
    setWhenPresent(m_kyje, model, &ZichanDataModel::setStrKyje);
    setWhenPresent(m_sjje, model, &ZichanDataModel::setStrSjje);
}
