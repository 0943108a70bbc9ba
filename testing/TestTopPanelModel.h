#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopPanelModel.h"

// The model of the minimal test top panel: one snapshot request of name, previous close,
// latest price, change and change percent under the first of its instance ids; snapshots and
// pushes replace those values; a reply under another of its ids is only counted.
class TestTopPanelModel : public RightTopPanelModel
{
public:
    TestTopPanelModel(Facts facts, const Services& services) : RightTopPanelModel(std::move(facts), services) {}

    // Facts of a member that orders after its snapshot under the given instances (the first is
    // the snapshot's), kind "SingleStock", zero change with "+".
    static Facts defaultFacts(const QList<long>& instanceIds);

    static constexpr const char* SnapshotDataTypes = "5,55,6,10,199112,264648";

    int snapshotCount() const { return m_snapshots; }
    int otherReplyCount() const { return m_otherReplies; }
    int pushCount() const { return m_pushes; }
    // Stands in for a member's own stored previous close.
    void setZuoShou(const QVariant& value) { m_zuoShou = value; }
    void setTitleValues(const QVariant& price, const QVariant& percent, const QVariant& change);

    std::optional<double> referencePrice() const override { return numberOf(m_zuoShou); }

protected:
    void sendSnapshotRequests() override;
    void takeSnapshot(const QuoteRecord& record) override;
    void takeReply(long instance, const QuoteRecord& record) override;
    void takePush(const QuoteRecord& record) override;
    QString stockName() const override { return m_name; }
    QVariantList titleValues() const override { return {m_price, m_percent, m_change}; }

private:
    void take(const QuoteRecord& record);

    QString m_name;
    QVariant m_zuoShou;
    QVariant m_price;
    QVariant m_percent;
    QVariant m_change;
    int m_snapshots = 0;
    int m_otherReplies = 0;
    int m_pushes = 0;
};
