#pragma once

#include "IndexFamilyTopModel.h"

#include <QPointer>

// The data of the sector panel: one snapshot under 20010, the pushes of the sector and ten
// state values. Each accepted snapshot tells the delegate the sector's link code and name
// before the title notification; pushes never do. A missing previous close or name reads "－".
class BlockStockRightTopModel : public IndexFamilyTopModel
{
public:
    static constexpr int Entries = 6;

    explicit BlockStockRightTopModel(const Services& services = {});

    const std::vector<StateLabel>& stateLabels() const override;

    QObject* delegate() const { return m_delegate; }
    // Weakly held; told only when it takes BlockTopViewDidGetDataDelegate.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

protected:
    void sendSnapshotRequests() override;
    void takeSnapshot(const QuoteRecord& record) override;
    void takePush(const QuoteRecord& record) override;

private:
    void takeState(const QuoteRecord& record, bool isPush);
    void tellDelegate();

    QPointer<QObject> m_delegate;
};
