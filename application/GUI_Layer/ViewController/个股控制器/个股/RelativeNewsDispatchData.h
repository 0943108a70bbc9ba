#pragma once

#include <QList>

#include <memory>

struct NewsItem;
struct NewsTreeItem;

// What a news list answers to its request modules: the news tree, a table's news (table 0 the
// stock's own, 1 the industry's or market's) and a failed request of a table.
//
// Contract: GUI thread only. A module holds its receiver weakly, through the receiver's life
// token, so no news reaches a destroyed receiver.
class RelativeNewsDispatchData
{
public:
    RelativeNewsDispatchData() = default;
    RelativeNewsDispatchData(const RelativeNewsDispatchData&) = delete;
    RelativeNewsDispatchData& operator=(const RelativeNewsDispatchData&) = delete;
    virtual ~RelativeNewsDispatchData() = default;

    // Also when the tree is empty.
    virtual void receiveRelativeNewsTreeData(const QList<NewsTreeItem>& items) = 0;
    // Never empty.
    virtual void receiveRelativeNewsData(const QList<NewsItem>& items, int tableFlag) = 0;
    virtual void failedOrNoData(int tableFlag) = 0;

    // Expires with the receiver.
    std::weak_ptr<const bool> lifeToken() const { return m_life; }

private:
    std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
};
