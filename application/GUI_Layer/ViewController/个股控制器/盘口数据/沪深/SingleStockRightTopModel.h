#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopPanelModel.h"

#include <array>

// The data of the A-share quote panel: head, order imbalance, five ask and five bid levels and
// the nine-row statistics table, from the snapshot, its three follow-ups (total and float
// shares, net assets per share) and the pushes of the stock. Cells are given as text and colour
// by table, row and column identifier, so views and tests read the same thing.
//
// Values the server left out, or sent as the no-value mark, show "--"; so do ratios whose base
// is missing or 0 (amplitude, price-to-book), and the active-sell volume unless both volume and
// active-buy volume are known. GUI thread only.
class SingleStockRightTopModel : public RightTopPanelModel
{
public:
    static constexpr int LevelCount = 10;
    static constexpr int LevelRows = 5;
    static constexpr int StateRows = 9;

    enum class Table { Ask, Bid, State };
    // Column identifiers: labels 1, prices 2 and volumes 3 of the level tables; labels 1 and 2,
    // values 11 and 22 of the statistics table.
    enum Column { Label = 1, SecondLabel = 2, Volume = 3, Empty = 4, FirstValue = 11, SecondValue = 22 };
    static constexpr int Price = 2;

    struct Cell
    {
        QString text;
        QColor color;
    };

    explicit SingleStockRightTopModel(const Services& services = {});

    void clearCacheDataAndReset();
    virtual int stateRowCount() const { return StateRows; }

    QString stockNameText() const { return m_name; }
    QString stockCodeText() const { return m_code; }
    const Cell& weiBiPercent() const { return m_weiBiPercent; }
    const Cell& weiBiDifferValue() const { return m_weiBiDifference; }
    Cell cell(Table table, int row, int column) const;

    // Kept values, for the title notification and the cells.
    const QVariant& zuoShou() const { return m_zuoShou; }
    const QVariant& nowPrice() const { return m_nowPrice; }
    const QVariant& averagePrice() const { return m_averagePrice; }
    const QVariant& mgjzc() const { return m_mgjzc; }

    std::optional<double> referencePrice() const override { return numberOf(m_zuoShou); }

protected:
    // For a member that shares head, imbalance, levels and the first statistics column.
    SingleStockRightTopModel(Facts facts, const Services& services);

    // Price, change percent and change.
    QVariantList priceAndChange() const { return {m_nowPrice, m_zhangFu, m_zhangDie}; }
    std::array<QVariant, StateRows>& secondValues() { return m_secondValues; }
    const std::array<QVariant, StateRows>& secondValues() const { return m_secondValues; }
    // Level prices at or below it are not taken.
    void setLowestLevelPrice(double price) { m_lowestLevelPrice = price; }
    // The second statistics column: its values from a snapshot or (keeping what a record lacks)
    // a push, its labels and its cells.
    virtual void takeSecondColumn(const QuoteRecord& record, bool keepMissing);
    virtual QString secondLabel(int row) const;
    virtual Cell secondValueCell(int row) const;
    // The record's value under the id (none when 0); without one, "--" unless missing values
    // are kept.
    static void takeValue(QVariant& kept, const QuoteRecord& record, std::uint32_t id, bool keepMissing);
    // Shares as hundreds, with units.
    QString hundredsWithUnit(const QVariant& shares) const;

    void sendSnapshotRequests() override;
    void takeSnapshot(const QuoteRecord& record) override;
    void afterSnapshot() override;
    void takeReply(long instance, const QuoteRecord& record) override;
    void takePush(const QuoteRecord& record) override;
    QString stockName() const override { return m_name; }
    QVariantList titleValues() const override;

private:
    void takeHead(const QuoteRecord& record);
    void computeChange();
    void takeImbalance(const QuoteRecord& record);
    void computeImbalance();
    void takeLevels(const QuoteRecord& record, bool keepMissing);
    void takeStatistics(const QuoteRecord& record, bool keepMissing);
    void computeAmplitude();
    void computeActiveSell();
    void computeAverageFromPush(const QuoteRecord& record);
    void sendFollowUp(long instance, int dataType);

    Cell levelCell(Table table, int row, int column) const;
    Cell firstValueCell(int row) const;
    Cell priceToBookCell() const;

    QString m_name;
    QString m_code;
    QVariant m_zuoShou;
    QVariant m_nowPrice;
    QVariant m_zhangDie;
    QVariant m_zhangFu;
    QVariant m_averagePrice;
    QVariant m_mgjzc;
    std::array<QVariant, LevelCount> m_prices;
    std::array<QVariant, LevelCount> m_volumes;
    std::array<QVariant, StateRows> m_firstValues;
    std::array<QVariant, StateRows> m_secondValues;
    Cell m_weiBiPercent;
    Cell m_weiBiDifference;
    double m_lowestLevelPrice;
};
