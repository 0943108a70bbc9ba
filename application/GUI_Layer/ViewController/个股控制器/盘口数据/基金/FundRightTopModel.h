#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/沪深/SingleStockRightTopModel.h"

// The data of the fund quote panel: the A-share panel's head, imbalance, levels and first
// statistics column with three decimals, and a second column of its own (amount, turnover, net
// asset value, active buy and sell, volume, volume ratio) over seven rows. One snapshot, no
// follow-ups; level prices of 0 are kept. Every missing value shows "--". GUI thread only.
class FundRightTopModel : public SingleStockRightTopModel
{
public:
    static constexpr int FundStateRows = 7;

    explicit FundRightTopModel(const Services& services = {});

    int stateRowCount() const override { return FundStateRows; }

protected:
    void sendSnapshotRequests() override;
    void afterSnapshot() override {}
    QVariantList titleValues() const override { return priceAndChange(); }
    void takeSecondColumn(const QuoteRecord& record, bool keepMissing) override;
    QString secondLabel(int row) const override;
    Cell secondValueCell(int row) const override;

private:
    void computeActiveSell();
};
