#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageNewsList.h"

#include <QStringList>

// The news-list double: "news requestForNewsTree", "news requestForNewsTable 600000 USHA",
// "news hideRightView" in a shared log; the open-URL block is kept.
class RecordingNewsList : public PageNewsList
{
    Q_OBJECT

public:
    explicit RecordingNewsList(QStringList* log)
        : m_log(log)
    {
    }

    void setMyOpenURLBlock(OpenURLBlock block) override { openURLBlock = std::move(block); }
    void setStockCode(const QString& code) override { stockCode = code; }
    void setMarket(const QString& market) override { this->market = market; }
    void requestForNewsTree() override { m_log->append(QStringLiteral("news requestForNewsTree")); }
    void requestForNewsTable() override
    {
        m_log->append(QStringLiteral("news requestForNewsTable %1 %2").arg(stockCode, market));
    }
    void hideRightView() override { m_log->append(QStringLiteral("news hideRightView")); }

    OpenURLBlock openURLBlock;
    QString stockCode;
    QString market;

private:
    QStringList* m_log;
};
