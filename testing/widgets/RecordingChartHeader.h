#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageChartHeader.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// The chart header double: keeps what it is given and logs "header <call>" in a shared log.
class RecordingChartHeader : public PageChartHeader
{
public:
    explicit RecordingChartHeader(QStringList* log);
    ~RecordingChartHeader() override;

    QWidget* headerView() override { return m_view; }
    void setMarket(const std::optional<QString>& market) override { this->market = market.value_or(QString()); }
    void reloadStockNameAndTypeData(const QVariantList& identity) override;
    void reloadPriceTitleView(const QVariantList& values) override;
    void showLinesType() override { note(QStringLiteral("showLinesType")); }
    void showPriceTitle() override { note(QStringLiteral("showPriceTitle")); }
    void showStockAndName() override { note(QStringLiteral("showStockAndName")); }

    QString market;
    QVariantList identity;
    QVariantList prices;

private:
    void note(const QString& call) { m_log->append(QStringLiteral("header ") + call); }

    QStringList* m_log;
    // The title strip takes it; it may go with the strip.
    QPointer<QWidget> m_view;
};
