#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopPanelModel.h"

#include <array>

// The data of the top panel of a Hong Kong or overseas index ("UHKI", "UFII"): name, latest
// value, change and change percent, and the state values open, previous close, high, low and
// volume, from one snapshot and the pushes that follow it. Prices show with the market's
// decimals; the change percent always with two.
//
// A snapshot whose latest value or previous close is missing, 0 or the no-value mark shows "--"
// for the latest value, the change and the percent; its state values are still taken. A pushed
// value that is missing or the no-value mark keeps the old one. GUI thread only.
class GangGuZhiShuRightTopModel : public RightTopPanelModel
{
public:
    enum State { Open, PreviousClose, High, Low, Volume, StateCount };

    struct Cell
    {
        QString text;
        QColor color;
    };

    explicit GangGuZhiShuRightTopModel(const Services& services = {});

    // Empties the kept values; name, code and market stay.
    void initObjects();

    const QString& indexName() const { return m_name; }
    const QVariant& zuoShou() const { return m_zuoShou; }
    const QVariant& nowPrice() const { return m_nowPrice; }
    const QVariant& zhangDie() const { return m_zhangDie; }
    const QVariant& zhangFu() const { return m_zhangFu; }
    // "--" for a missing, empty or no-value state value, else the value.
    QString filterInvalidValue(State state) const;
    Cell stateCell(State state) const;

    std::optional<double> referencePrice() const override { return numberOf(m_zuoShou); }
    int priceDecimals() const override;

protected:
    void sendSnapshotRequests() override;
    void takeSnapshot(const QuoteRecord& record) override;
    void takePush(const QuoteRecord& record) override;
    QString stockName() const override { return m_name; }
    QVariantList titleValues() const override;

private:
    // Sets change and percent when latest value and previous close allow it.
    bool computeChange();
    QString priceText(const QString& value) const;

    QString m_name;
    QVariant m_zuoShou;
    QVariant m_nowPrice;
    QVariant m_zhangDie;
    QVariant m_zhangFu;
    std::array<QVariant, StateCount> m_states;
};
