#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopPanelModel.h"

#include <array>

// The data of the index-futures quote panel: head against the previous settlement, imbalance of
// the first levels, first bid and ask, and eleven statistics rows, among them the basis against
// the underlying index and that index's change. The index follows from the contract code's
// first two letters; it is asked for under 20009 and followed by pushes of its own market.
//
// A reset forgets everything of the previous contract, the index's prices included, so the
// index cells show "--" until the new index speaks. Index rows count only under the index's
// own market and code. GUI thread only.
class GuZhiQiHuoRightTopModel : public RightTopPanelModel
{
public:
    static constexpr int StateRows = 11;
    // Statistics columns: labels 1 and 2, values 11 and 22.
    enum Column { FirstLabel = 1, SecondLabel = 2, FirstValue = 11, SecondValue = 22 };

    struct Index
    {
        QString code;
        QString market;
    };

    explicit GuZhiQiHuoRightTopModel(const Services& services = {});

    void initObjects();
    // Price decimals by the market; nothing for an empty one.
    void setMarket(const QString& market);
    // The underlying index of a contract code.
    static Index indexFor(const QString& contractCode);
    const QString& currentIndexCode() const { return m_index.code; }

    void order() override;
    void deleteOrder() override;

    QString stockNameText() const { return m_stockName; }
    TitleField weiBiPercent() const { return {m_weiBiPercent, m_weiBiColor}; }
    TitleField weiBiDifferValue() const { return {m_weiCha, m_weiBiColor}; }
    TitleField salePrice() const { return bookPrice(m_salePrice); }
    TitleField buyPrice() const { return bookPrice(m_buyPrice); }
    QString saleMount() const { return m_saleMount; }
    QString buyMount() const { return m_buyMount; }
    TitleField cell(int row, int column) const;

    // "--" for a missing, empty or no-value value; the value otherwise.
    static QString filterInvalidValue(const QVariant& value);
    // Rise for 5, fall for 1, neutral otherwise.
    static QColor getColorWithVolumeClass(std::optional<double> volumeClass);
    // The open-or-close character of an open-interest change under a direction class.
    static QString kaiPingCang(double change, double volumeClass);

    std::optional<double> referencePrice() const override;

protected:
    void sendSnapshotRequests() override;
    bool isOwnRecord(long instance, const QuoteRecord& record) const override;
    void takeSnapshot(const QuoteRecord& record) override { dealWithBackData(record); }
    void takeReply(long instance, const QuoteRecord& record) override;
    void takePush(const QuoteRecord& record) override { dealWithBackData(record); }
    bool takeOtherPush(const QuoteRecord& record) override;
    QString stockName() const override { return m_stockName; }
    QVariantList titleValues() const override { return {m_nowPrice, m_zhangFu, m_zhangDie}; }
    Title titleWithoutValue() const override;
    // Those of the market, known once a stock is asked for.
    int priceDecimals() const override { return m_priceDecimals; }

private:
    // Head, imbalance, first bid and ask, statistics, in this order.
    void dealWithBackData(const QuoteRecord& record);
    void refreshTitleArea(const QuoteRecord& record);
    void refreshWeiBiArea(const QuoteRecord& record);
    TitleField bookPrice(const QString& price) const;
    void refreshBuySaleArea(const QuoteRecord& record);
    void reloadDataForStateArea(const QuoteRecord& record);
    TitleField firstValueCell(int row) const;
    TitleField secondValueCell(int row) const;
    QString priceText(double value) const;
    QString indexKey() const { return m_index.market + m_index.code; }

    Index m_index;
    // Previous settlement and close, latest price, change and change percent.
    QVariant m_zuoJie, m_zuoShou, m_nowPrice, m_zhangDie, m_zhangFu;
    QString m_stockName;
    QString m_weiCha, m_weiBiPercent;
    QColor m_weiBiColor;
    QString m_buyPrice, m_buyMount, m_salePrice, m_saleMount;
    // Unset until the current index or trade gives them.
    std::optional<double> m_indexPrice, m_indexLastClose, m_volumeClass;
    std::array<QVariant, StateRows> m_secondColumn;
    std::array<QVariant, StateRows> m_fourthColumn;
    int m_priceDecimals = facts().decimals;
};
