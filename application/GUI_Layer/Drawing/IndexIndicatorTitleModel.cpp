#include "GUI_Layer/Drawing/IndexIndicatorTitleModel.h"

#include "GUI_Layer/Drawing/ChartNumberText.h"
#include "GUI_Layer/Drawing/FenShiFloatBoxModel.h"
#include "Public/LeadingNumbers.h"
#include "Public/QVTools.h"

#include <QColor>

#include <optional>

namespace {

const QColor Orange(255, 179, 0);
const QColor Blue(0, 150, 255);
const QColor Magenta(255, 0, 186);
const QColor Cyan(0, 206, 230);

// The MACD bar's value: rise from 0 up, fall below; a missing value is no 0.
QColor colourOfBar(const QString& value)
{
    if (ChartNumberText::isNoValue(value))
        return QVTools::neutralColor();
    return leadingNumber(value) >= 0 ? QVTools::riseColor() : QVTools::fallColor();
}

} // namespace

// Names, separator and colours of one indicator's items. A missing colour stands for the
// colour of the value's sign (the MACD bar).
struct IndexIndicatorTitleModel::Layout
{
    QStringList names;
    QString valueKey; // for an item shown without name
    QString separator;
    QList<std::optional<QColor>> colours;
};

const IndexIndicatorTitleModel::Layout* IndexIndicatorTitleModel::layoutOf(std::uint64_t indexType)
{
    const QString colon = QStringLiteral(":");
    static const Layout layouts[] = {
        {{QStringLiteral("MACD"), QStringLiteral("DIFF"), QStringLiteral("DEA")}, {}, colon,
         {std::nullopt, Orange, Blue}},
        {{QStringLiteral("K"), QStringLiteral("D"), QStringLiteral("J")}, {}, colon, {Orange, Blue, Magenta}},
        {{QStringLiteral("RSI6"), QStringLiteral("RSI12"), QStringLiteral("RSI24")}, {}, colon,
         {Orange, Blue, Magenta}},
        {{QStringLiteral("MID"), QStringLiteral("UPPER"), QStringLiteral("LOWER")}, {}, colon,
         {Cyan, QVTools::riseColor(), QVTools::fallColor()}},
        {{}, QStringLiteral("LiangBi"), {}, {Blue}},
        {{QStringLiteral("CCI")}, {}, QStringLiteral("："), {Blue}},
    };
    return indexType < std::size(layouts) ? &layouts[indexType] : nullptr;
}

IndexIndicatorTitleModel::IndexIndicatorTitleModel(const QVariantMap& data, std::uint64_t indexType)
    : m_indexType(indexType)
    , m_dataDic(data)
{
    const Layout* layout = layoutOf(indexType);
    if (!layout)
        return;
    m_indicatorTitleKeys = layout->names;
    processText(*layout);
    processTextStyle(*layout);
}

void IndexIndicatorTitleModel::processText(const Layout& layout)
{
    m_texts = {ChartNumberText::entry(m_dataDic, QStringLiteral("Title"))};
    if (layout.names.isEmpty()) {
        m_indicatorTitleValues = {dealData(m_dataDic, layout.valueKey)};
        m_texts.append(m_indicatorTitleValues.front());
        return;
    }
    m_indicatorTitleValues.clear();
    for (const QString& name : layout.names) {
        m_indicatorTitleValues.append(dealData(m_dataDic, name));
        m_texts.append(name + layout.separator + m_indicatorTitleValues.back());
    }
}

void IndexIndicatorTitleModel::processTextStyle(const Layout& layout)
{
    m_textStyles = {ChartTextStyle{QString(), FontSize, QVTools::neutralColor()}};
    for (qsizetype item = 0; item < layout.colours.size() && item < m_indicatorTitleValues.size(); ++item) {
        const std::optional<QColor>& fixed = layout.colours.at(item);
        const QColor colour = fixed ? *fixed : colourOfBar(m_indicatorTitleValues.at(item));
        m_textStyles.append(ChartTextStyle{QString(), FontSize, colour});
    }
}

QString IndexIndicatorTitleModel::dealData(const QVariantMap& data, const QString& key)
{
    const QString text = ChartNumberText::entry(data, key);
    if (ChartNumberText::isNoValue(text))
        return text;
    const double number = leadingNumber(text);
    return QString::asprintf(QVTools::precisionToFit(number).toLatin1().constData(), number);
}

QString IndexIndicatorTitleModel::toPercent(const QString& text)
{
    return FenShiFloatBoxModel::toPercent(text);
}

QString IndexIndicatorTitleModel::withUnit(const QString& text)
{
    return FenShiFloatBoxModel::withUnit(text);
}
