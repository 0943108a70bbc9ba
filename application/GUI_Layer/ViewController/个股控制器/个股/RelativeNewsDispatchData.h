#pragma once

#include <QList>

#include <vector>

class RelativeNewsRequestModule;
struct NewsItem;
struct NewsTreeItem;

// What a news list answers to its request modules: the news tree, a table's news (table 0 the
// stock's own, 1 the industry's or market's) and a failed request of a table.
//
// Contract: GUI thread only. A module holds its receiver weakly: a destroyed receiver is taken
// out of every module that had it, so no news reaches it.
class RelativeNewsDispatchData
{
public:
    RelativeNewsDispatchData() = default;
    RelativeNewsDispatchData(const RelativeNewsDispatchData&) = delete;
    RelativeNewsDispatchData& operator=(const RelativeNewsDispatchData&) = delete;
    virtual ~RelativeNewsDispatchData();

    // Also when the tree is empty.
    virtual void receiveRelativeNewsTreeData(const QList<NewsTreeItem>& items) = 0;
    // Never empty.
    virtual void receiveRelativeNewsData(const QList<NewsItem>& items, int tableFlag) = 0;
    virtual void failedOrNoData(int tableFlag) = 0;

private:
    friend class RelativeNewsRequestModule;

    std::vector<RelativeNewsRequestModule*> m_modules;
};
