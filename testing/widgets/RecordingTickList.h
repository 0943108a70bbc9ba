#pragma once

#include "RecordingRequester.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageTickList.h"

#include <QPointer>
#include <QStringList>

// The tick-list double: "ticks deleteOrder", "ticks setStockCode AAPL", "ticks setMarket UNQS",
// "ticks clearCacheDataAndReset", "ticks requestForDealDetailData 600000 USHA", "ticks order",
// "ticks capitalBtnClicked", "ticks scrollDealDetailsToLastRow", themes, in a shared log. Its
// capital button is selectable.
class RecordingTickList : public PageTickList
{
    Q_OBJECT

public:
    explicit RecordingTickList(QStringList* log);

    ReceiveDispatchData* dataRequester() const override { return const_cast<RecordingRequester*>(&requester); }
    void requestForDealDetailData(const QString& code, const QString& market) override;
    void order() override { note(QStringLiteral("order")); }
    void deleteOrder() override { note(QStringLiteral("deleteOrder")); }
    void setStockCode(const QString& code) override { note(QStringLiteral("setStockCode ") + code); }
    void setMarket(const QString& market) override { note(QStringLiteral("setMarket ") + market); }
    void clearCacheDataAndReset() override { note(QStringLiteral("clearCacheDataAndReset")); }
    QVButton* capitalBtn() const override;
    void capitalBtnClicked() override { note(QStringLiteral("capitalBtnClicked")); }
    void scrollDealDetailsToLastRow() override { note(QStringLiteral("scrollDealDetailsToLastRow")); }
    void resetThemeToWhite() override { note(QStringLiteral("resetThemeToWhite")); }
    void resetThemeToBlack() override { note(QStringLiteral("resetThemeToBlack")); }

    RecordingRequester requester{QStringLiteral("ticks")};

protected:
    QWidget* loadView() override;

private:
    void note(const QString& call) { m_log->append(QStringLiteral("ticks ") + call); }

    QStringList* m_log;
    QPointer<QVButton> m_capitalBtn;
};
