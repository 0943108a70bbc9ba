#pragma once

#include "RecordingRequester.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageTopPanel.h"

#include <QPointer>
#include <QStringList>

// The top-panel double: "top deleteOrder", "top clearCacheDataAndReset",
// "top requestForStateData 600000 USHA", "top changeUpdateSelfStockButtonState", themes, in a
// shared log. Its view holds a self-stock button and a statistics table the test can click.
class RecordingTopPanel : public PageTopPanel
{
    Q_OBJECT

public:
    explicit RecordingTopPanel(QStringList* log);

    ReceiveDispatchData* dataRequester() const override { return const_cast<RecordingRequester*>(&requester); }
    void requestForStateData(const QString& code, const QString& market) override;
    void deleteOrder() override { note(QStringLiteral("deleteOrder")); }
    void clearCacheDataAndReset() override { note(QStringLiteral("clearCacheDataAndReset")); }
    QVButton* updateSelfStockBtn() const override;
    void changeUpdateSelfStockButtonState() override { note(QStringLiteral("changeUpdateSelfStockButtonState")); }
    void setMyOpenURLBlock(OpenUrlBlock block) override;
    QWidget* statisticsTable() const override;
    void setStatisticsClickAction(std::function<void()> action) override { m_statisticsAction = std::move(action); }
    void resetThemeToWhite() override { note(QStringLiteral("resetThemeToWhite")); }
    void resetThemeToBlack() override { note(QStringLiteral("resetThemeToBlack")); }

    void clickStatistics() const;
    // As the panel's forum button does.
    void pressForumButton() const;

    RecordingRequester requester{QStringLiteral("top")};
    OpenUrlBlock openURLBlock;

protected:
    QWidget* loadView() override;

private:
    void note(const QString& call) { m_log->append(QStringLiteral("top ") + call); }

    QStringList* m_log;
    QPointer<QVButton> m_selfStockButton;
    QPointer<QWidget> m_statistics;
    std::function<void()> m_statisticsAction;
};
