#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopPanelModel.h"
#include "PankouDataItem.h"

// The data of the US stock panel: a one-level book and fourteen statistics, kept as texts in a
// PankouDataItem. Snapshot and net profit come under one instance; each of their replies asks
// again for total shares and net assets per share, from which the next priced row works out
// market value and P/B. Change, change percent, amplitude and amount are worked out here too.
//
// Rows naming another stock are dropped; rows without a stock key (the follow-ups do not ask
// for one) are taken. A P/B over net assets of 0 is left as it was, and book and price cells
// stay neutral until the previous close is known. GUI thread only.
class MeiGuRightTopModel : public RightTopPanelModel
{
public:
    // The shown cells other than the title.
    enum class Field {
        SolePrice, SoleNum, BuyPrice, BuyNum,
        KaiPan, ZuoShou, ZuiGao, ZuiDi, ZhenFu, JingLiRun, ZhouZuiGao,
        ZhouZuiDi, ZongLiang, ZongShiZhi, HuanShouLv, ShiYingDong, ShiJingLv, ChengJiaoE
    };

    explicit MeiGuRightTopModel(const Services& services = {});

    const PankouDataItem& pankouDataItem() const { return m_item; }
    // The record back to its start; nothing is redrawn.
    void resetPankouItem() { m_item.setPankouItem(); }
    // The text and colour of a cell; nothing while it keeps its shown text. An invalid colour
    // keeps the shown one.
    std::optional<TitleField> cell(Field field) const;
    // Merges one row into the record.
    void dealWithReceiveData(const QuoteRecord& row);

    std::optional<double> referencePrice() const override;

protected:
    void sendSnapshotRequests() override;
    bool isOwnRecord(long instance, const QuoteRecord& record) const override;
    void takeSnapshot(const QuoteRecord& record) override { dealWithReceiveData(record); }
    void afterSnapshot() override;
    void takeReply(long instance, const QuoteRecord& record) override;
    void takePush(const QuoteRecord& record) override { dealWithReceiveData(record); }
    QString stockName() const override { return m_item.stockName; }
    QVariantList titleValues() const override;
    Title titleWithoutValue() const override;
    // Those of the market, known once a stock is asked for.
    int priceDecimals() const override { return m_priceDecimals; }

private:
    void requestFor(long instance, const char* dataTypes);
    void takePrice(const QuoteRecord& row);
    void computeChange();
    void computeAmplitude();
    void computeAmount();
    QString priceText(const QString& value) const;

    PankouDataItem m_item;
    int m_priceDecimals = facts().decimals;
};
