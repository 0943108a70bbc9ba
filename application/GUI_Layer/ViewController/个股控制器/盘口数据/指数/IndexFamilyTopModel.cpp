/*
 * Holds what the index-family panels show and turns it into cells. Subclasses feed records through
 * takeSnapshotHead or takePushHead for the head strings and name, takeEntries for the Second and
 * Fourth columns, and computeAmplitude. Snapshots overwrite missing values with a placeholder,
 * while pushes keep what was there. Views then read each statistic through stateCell, which looks
 * up its label, tints it and formats it by the label's Format.
 */
#include "IndexFamilyTopModel.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Public/QVTools.h"

using namespace Qt::StringLiterals;

namespace {
const QString NoValueText = u"--"_s;
constexpr int SecondHigh = 2;
constexpr int SecondLow = 3;
constexpr int SecondAmplitude = 4;

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// ByPreviousClose never reaches a real tint here; stateCell compares with the previous close
// instead.
QColor tintOf(IndexFamilyTopModel::Tint tint)
{
    switch (tint) {
    case IndexFamilyTopModel::Tint::Rise:
        return QVTools::riseColor();
    case IndexFamilyTopModel::Tint::Fall:
        return QVTools::fallColor();
    case IndexFamilyTopModel::Tint::Neutral:
    case IndexFamilyTopModel::Tint::ByPreviousClose:
        break;
    }
    return QVTools::neutralColor();
}
}

IndexFamilyTopModel::IndexFamilyTopModel(Facts facts, const Services& services, int entries)
    : RightTopPanelModel(std::move(facts), services), m_entries(entries)
{
    // Sizes both columns to entries before any record arrives; entry and setEntry ignore indexes
    // outside that size.
    IndexFamilyTopModel::initObjects();
}

RightTopPanelModel::Facts IndexFamilyTopModel::familyFacts(QList<long> instanceIds, QList<int> pushDataTypes)
{
    // Positional, so the values must follow the field order of Facts; the snapshot instance is
    // always ChartPushAdd.
    return {std::move(instanceIds), QuoteInstanceIds::ChartPushAdd,   u"IndexStock"_s, true,
            Subscription::DeleteThenOrder, 2, std::move(pushDataTypes), std::nullopt};
}

void IndexFamilyTopModel::initObjects()
{
    m_zuoShou = m_nowPrice = m_zhangFu = m_zhangDie = QString();
    m_pageHasData = false;
    m_second.assign(m_entries, QString());
    m_fourth.assign(m_entries, QString());
}

std::vector<QVariant>& IndexFamilyTopModel::columnOf(Column column)
{
    return column == Column::Second ? m_second : m_fourth;
}

const QVariant& IndexFamilyTopModel::entry(Column column, int index) const
{
    static const QVariant none;
    const std::vector<QVariant>& values = column == Column::Second ? m_second : m_fourth;
    // Out of range yields a static empty QVariant, so the returned reference stays valid.
    return index >= 0 && index < int(values.size()) ? values[index] : none;
}

void IndexFamilyTopModel::setEntry(Column column, int index, const QVariant& value)
{
    std::vector<QVariant>& values = columnOf(column);
    if (index >= 0 && index < int(values.size()))
        values[index] = value;
}

void IndexFamilyTopModel::takeSnapshotHead(const QuoteRecord& record, const QString& missingText)
{
    // On a snapshot, a missing previous close and name take missingText, and a missing latest
    // price takes "--".
    m_zuoShou = usableValue(record, 6).value_or(QVariant(missingText));
    m_nowPrice = usableValue(record, 10).value_or(QVariant(NoValueText));
    computeChange();
    m_stockName = noValueRule(valueOf(record, 55));
    if (m_stockName == NoValueText)
        m_stockName = missingText;
}

void IndexFamilyTopModel::takePushHead(const QuoteRecord& record)
{
    // A push overwrites only what it carries; its previous close also goes to entry 0 of the
    // Second column, the previous-close row.
    if (const auto previousClose = usableValue(record, 6)) {
        m_zuoShou = *previousClose;
        setEntry(Column::Second, 0, *previousClose);
    }
    if (const auto latest = usableValue(record, 10))
        m_nowPrice = *latest;
    computeChange();
}

void IndexFamilyTopModel::computeChange()
{
    // If the change can't be computed, the last change texts stay; a change of 12.5 reads "12.50".
    if (const std::optional<Change> change = changeOf(m_nowPrice, m_zuoShou)) {
        m_zhangDie = twoDecimals(change->change);
        m_zhangFu = twoDecimals(change->percent);
    }
}

void IndexFamilyTopModel::takeEntries(Column column, const QList<std::pair<int, std::uint32_t>>& idsByEntry,
                                      const QuoteRecord& record, bool isPush)
{
    for (const auto& [index, id] : idsByEntry) {
        // Snapshots mark missing ids with "--"; pushes leave those entries untouched.
        if (const auto value = usableValue(record, id))
            setEntry(column, index, *value);
        else if (!isPush)
            setEntry(column, index, NoValueText);
    }
}

void IndexFamilyTopModel::computeAmplitude()
{
    // Needs at least five entries in the Second column. The amplitude is stored with six decimals,
    // which Ratio later scales: 0.0123456 is kept as "0.012346" and shows "1.23%".
    const std::optional<double> amplitude = amplitudeOf(m_second[SecondHigh], m_second[SecondLow], m_zuoShou);
    m_second[SecondAmplitude] = amplitude ? QVariant(QString::number(*amplitude, 'f', 6)) : QVariant(NoValueText);
}

const std::vector<IndexFamilyTopModel::StateLabel>& IndexFamilyTopModel::sharedStateLabels()
{
    // Names are the keys for stateCell(QString); turnover alone gives its own text for a missing
    // value.
    static const std::vector<StateLabel> labels = {
        {"lastClose", u"昨收", Column::Second, 0, Tint::Neutral, Format::Price},
        {"openPrice", u"今开", Column::Second, 1, Tint::ByPreviousClose, Format::Price},
        {"highestPrice", u"最高", Column::Second, 2, Tint::ByPreviousClose, Format::Price},
        {"lowestPrice", u"最低", Column::Second, 3, Tint::ByPreviousClose, Format::Price},
        {"amplitudeRatio", u"振幅", Column::Second, 4, Tint::Neutral, Format::Ratio},
        {"VOL", u"成交量", Column::Fourth, 0, Tint::Neutral, Format::WholeHands},
        {"NEWVOL", u"现量", Column::Fourth, 1, Tint::Neutral, Format::WholeHands},
        {"turnoverRate", u"换手率", Column::Fourth, 2, Tint::Neutral, Format::AsReceived, u"暂无"},
        {"liangBi", u"量比", Column::Fourth, 3, Tint::Neutral, Format::Price},
        {"amount", u"成交额", Column::Fourth, 4, Tint::Neutral, Format::Units},
    };
    return labels;
}

IndexFamilyTopModel::Cell IndexFamilyTopModel::stateCell(const StateLabel& label) const
{
    // A value that noValueRule turns into "--" shows the label's noValueText in the neutral color.
    const QString text = noValueRule(entry(label.column, label.entry));
    if (text == NoValueText)
        return {QString::fromUtf16(label.noValueText), QVTools::neutralColor()};
    const QColor color = label.tint == Tint::ByPreviousClose ? compareWithZuoShou(text) : tintOf(label.tint);
    const std::optional<double> number = numberOf(text);
    // Text that doesn't parse as a number is shown as received, keeping its color.
    if (label.format == Format::AsReceived || !number)
        return {text, color};
    return {formatted(label, *number), color};
}

IndexFamilyTopModel::Cell IndexFamilyTopModel::stateCell(const QString& labelName) const
{
    // Linear search; an unknown name yields a default Cell.
    for (const StateLabel& label : stateLabels()) {
        if (labelName == QLatin1String(label.name))
            return stateCell(label);
    }
    return {};
}

QString IndexFamilyTopModel::formatted(const StateLabel& label, double number) const
{
    switch (label.format) {
    case Format::Price:
        return twoDecimals(number);
    case Format::Ratio:
        return twoDecimals(number * 100) + u'%';
    case Format::Hands:
        // Hands divide by 100: with WholeHands, 123456 becomes "1235" before withUnit.
        return withUnit(QString::number(number / 100, 'f', 6));
    case Format::WholeHands:
        return withUnit(QString::number(number / 100, 'f', 0));
    case Format::Units:
        return withUnit(QString::number(number, 'f', 6));
    case Format::Count:
        return QString::number(number, 'f', 0);
    case Format::AsReceived:
        break;
    }
    return noValueRule(number);
}
