#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/RelativeNewsDispatchData.h"
#include "GUI_Layer/ViewController/模型/NewsItem.h"
#include "GUI_Layer/ViewController/模型/NewsTreeItem.h"

#include <functional>

// The receiver of news request modules for tests: records every tree, table and failure.
class RecordingNewsReceiver : public RelativeNewsDispatchData
{
public:
    struct TableNews
    {
        QList<NewsItem> items;
        int tableFlag = -1;
    };

    void receiveRelativeNewsTreeData(const QList<NewsTreeItem>& items) override;
    void receiveRelativeNewsData(const QList<NewsItem>& items, int tableFlag) override;
    void failedOrNoData(int tableFlag) override;

    int callCount() const { return int(trees.size() + news.size() + failures.size()); }

    // Runs after each call was recorded.
    std::function<void()> onReceive;

    QList<QList<NewsTreeItem>> trees;
    QList<TableNews> news;
    QList<int> failures;

private:
    void ran();
};
