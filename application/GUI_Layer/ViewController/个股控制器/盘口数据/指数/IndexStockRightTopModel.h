#pragma once

#include "IndexFamilyTopModel.h"

// The data of the SH/SZ index panel: the snapshot under 20010, the dynamic net profit under
// 20011, the pushes of the index, and the twenty-two state values (constituent counts and
// dynamic P/E among them). Amounts of 10^12 and more stay in 亿.
//
// The profit counts only for the index it was asked for, and a new index starts without the
// previous one's profit and market value, so a late reply never gives another index's P/E.
class IndexStockRightTopModel : public IndexFamilyTopModel
{
public:
    static constexpr int Entries = 12;

    explicit IndexStockRightTopModel(const Services& services = {});

    void initObjects() override;
    const std::vector<StateLabel>& stateLabels() const override;

    const QVariant& dtscjlr() const { return m_dtscjlr; }
    const QVariant& zongshizhi() const { return m_zongshizhi; }

protected:
    void sendSnapshotRequests() override;
    void takeSnapshot(const QuoteRecord& record) override;
    void takeReply(long instance, const QuoteRecord& record) override;
    void takePush(const QuoteRecord& record) override;
    QString topUnitText(double magnitude) const override;

private:
    void takeSnapshotCounts(const QuoteRecord& record);
    void takePushCounts(const QuoteRecord& record);
    void computePriceEarnings();

    QVariant m_dtscjlr;
    QVariant m_zongshizhi;
};
