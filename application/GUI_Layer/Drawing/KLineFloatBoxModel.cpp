#include "GUI_Layer/Drawing/KLineFloatBoxModel.h"

#include "GUI_Layer/Drawing/ChartNumberText.h"
#include "Public/LeadingNumbers.h"
#include "Public/QVTools.h"

namespace {

const QStringList AllLabels = {QStringLiteral("时间"), QStringLiteral("开盘"), QStringLiteral("收盘"),
                               QStringLiteral("最高"), QStringLiteral("最低"), QStringLiteral("涨幅"),
                               QStringLiteral("振幅"), QStringLiteral("成交量"), QStringLiteral("成交额"),
                               QStringLiteral("换手率")};

// Markets whose bars have no turnover rate.
const QStringList WithoutTurnover = {QStringLiteral("USHI"), QStringLiteral("USZI"), QStringLiteral("URFI"),
                                     QStringLiteral("UHKI"), QStringLiteral("UFII"), QStringLiteral("UIFF"),
                                     QStringLiteral("UHKM"), QStringLiteral("UHKG"), QStringLiteral("USZJ"),
                                     QStringLiteral("USHJ")};

// Text indices of the values in `texts`.
enum ValueText { Open = 3, Close = 5, High = 7, Low = 9, Change = 11, Amplitude = 13, Turnover = 19 };

QString percentOf(double part, double whole)
{
    return QString::asprintf("%f", part / whole * 100);
}

} // namespace

KLineFloatBoxModel::KLineFloatBoxModel(const QVariantMap& data, const QColor& defaultTextColor,
                                       const QString& market)
    : FloatBoxModel(data, defaultTextColor, market, AllLabels, FontSize)
{
    if (WithoutTurnover.contains(market))
        m_boxKeys.removeLast();
    processText();
    processTextStyle();
}

void KLineFloatBoxModel::processText()
{
    const QString time = m_dataDic.value(QStringLiteral("时间"), ChartNumberText::noValue()).toString();
    const QString open = dealData(m_dataDic, QStringLiteral("开盘"));
    const QString close = dealData(m_dataDic, QStringLiteral("收盘"));
    const QString high = dealData(m_dataDic, QStringLiteral("最高"));
    const QString low = dealData(m_dataDic, QStringLiteral("最低"));
    readZuoShou();

    const double reference = leadingNumber(m_zuoShou);
    const bool noBase = reference == 0 || ChartNumberText::isNoValue(open);
    // A missing close, high or low is no price of 0: its change stays unknown too.
    const QString change = noBase || ChartNumberText::isNoValue(close)
                               ? ChartNumberText::noValue()
                               : percentOf(close.toDouble() - reference, reference);
    const QString amplitude = noBase || ChartNumberText::isNoValue(high) || ChartNumberText::isNoValue(low)
                                  ? ChartNumberText::noValue()
                                  : percentOf(high.toDouble() - low.toDouble(), reference);

    m_boxValues = {time,
                   dealString(open),
                   dealString(close),
                   dealString(high),
                   dealString(low),
                   toPercent(change),
                   toPercent(amplitude),
                   withUnit(dealData(m_dataDic, QStringLiteral("成交量"))),
                   withUnit(dealData(m_dataDic, QStringLiteral("成交额"))),
                   toPercent(dealData(m_dataDic, QStringLiteral("换手率")))};
    joinKeysAndValues();
}

QColor KLineFloatBoxModel::colourOfText(qsizetype index) const
{
    const QString& text = m_texts.at(index);
    switch (index) {
    case Open:
    case Close:
    case High:
    case Low:
        return ChartNumberText::colourAgainst(text, m_zuoShou, m_defaultTextColor);
    case Change:
        return ChartNumberText::colourOfSign(text, m_defaultTextColor);
    case Amplitude:
    case Turnover:
        return QVTools::neutralColor();
    default:
        return m_defaultTextColor;
    }
}

QString KLineFloatBoxModel::dealData(const QVariantMap& data, const QString& key)
{
    const QString text = ChartNumberText::entry(data, key);
    if (ChartNumberText::isNoValue(text))
        return text;
    return QString::asprintf("%f", leadingNumber(text));
}

QString KLineFloatBoxModel::withUnit(const QString& text)
{
    if (ChartNumberText::isNoValue(text))
        return text;
    bool isNumber = false;
    const double x = text.toDouble(&isNumber);
    if (!isNumber)
        return text;
    if (x >= 1e12)
        return QString::asprintf("%.2f万亿", x / 1e12);
    if (x >= 1e8)
        return QString::asprintf("%.2f亿", x / 1e8);
    if (x >= 1e4)
        return QString::asprintf("%.2f万", x / 1e4);
    return QString::asprintf("%.0f", x);
}
