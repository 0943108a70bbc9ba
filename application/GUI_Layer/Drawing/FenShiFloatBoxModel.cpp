#include "GUI_Layer/Drawing/FenShiFloatBoxModel.h"

#include "GUI_Layer/Drawing/ChartNumberText.h"
#include "Public/LeadingNumbers.h"

namespace {

// Text indices of the values in `texts`.
enum ValueText { Price = 3, ChangePercent = 5, Change = 7, Average = 9 };
constexpr qsizetype AverageLine = 4;

bool isIndexMarket(const QString& market)
{
    return market == QLatin1String("USHI") || market == QLatin1String("USZI");
}

bool isSectorIndexMarket(const QString& market)
{
    return market == QLatin1String("URFI");
}

} // namespace

FenShiFloatBoxModel::FenShiFloatBoxModel(const QVariantMap& data, const QColor& defaultTextColor,
                                         const QString& market)
    : FloatBoxModel(data, defaultTextColor, market,
                    {QStringLiteral("时间"), QStringLiteral("最新"), QStringLiteral("涨跌幅"), QStringLiteral("涨跌"),
                     QStringLiteral("均价"), QStringLiteral("成交量"), QStringLiteral("金额")},
                    FontSize)
{
    if (isIndexMarket(market))
        m_boxKeys[AverageLine] = QStringLiteral("领先");
    if (isSectorIndexMarket(market))
        m_boxKeys[AverageLine] = QString();
    if (market == QLatin1String("UFII"))
        m_boxKeys.removeLast();
    processText();
    processTextStyle();
}

void FenShiFloatBoxModel::processText()
{
    const QString time = ChartNumberText::entry(m_dataDic, QStringLiteral("时间"));
    const QString price = ChartNumberText::entry(m_dataDic, QStringLiteral("最新"));
    const QString average = ChartNumberText::entry(m_dataDic, QStringLiteral("均价"));
    const QString volume = ChartNumberText::entry(m_dataDic, QStringLiteral("成交量"));
    const QString amount = ChartNumberText::entry(m_dataDic, QStringLiteral("金额"));
    readZuoShou();

    const double reference = leadingNumber(m_zuoShou);
    QString change = ChartNumberText::noValue();
    QString changePercent = ChartNumberText::noValue();
    // A reference of 0 would give an infinite change.
    if (!ChartNumberText::isNoValue(price) && !ChartNumberText::isNoValue(m_zuoShou) && reference != 0) {
        const double difference = leadingNumber(price) - reference;
        change = QString::asprintf("%f", difference);
        changePercent = QString::asprintf("%f", difference / reference * 100);
    }
    m_boxValues = {time,
                   dealString(price),
                   toPercent(dealString(changePercent)),
                   dealString(change),
                   isSectorIndexMarket(m_market) ? QString() : dealString(average),
                   withUnit(volume),
                   withUnit(amount)};
    joinKeysAndValues();
}

QColor FenShiFloatBoxModel::colourOfText(qsizetype index) const
{
    switch (index) {
    case Price:
    case Average:
        return ChartNumberText::colourAgainst(m_texts.at(index), m_zuoShou, m_defaultTextColor);
    case ChangePercent:
    case Change:
        return ChartNumberText::colourOfSign(m_texts.at(index), m_defaultTextColor);
    default:
        return m_defaultTextColor;
    }
}

QString FenShiFloatBoxModel::withUnit(const QString& text)
{
    return ChartNumberText::signedWithUnit(text);
}
