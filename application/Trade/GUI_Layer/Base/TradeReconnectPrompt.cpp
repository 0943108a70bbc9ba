/*
 * Asks, through an alert on the main window, whether to reconnect, and turns the pressed button
 * into a yes or no. registerPrompt gives show to TradeWindowHooks. show returns false when the
 * trade page or its window is off screen, and otherwise true at once, before any answer comes.
 */
#include "Trade/GUI_Layer/Base/TradeReconnectPrompt.h"

#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/tools.h"

#include <utility>

const QString TradeReconnectPrompt::Title = QStringLiteral("提示");
const QString TradeReconnectPrompt::Message = QStringLiteral("交易连接已断开，是否需要重连？");

void TradeReconnectPrompt::registerPrompt()
{
    TradeWindowHooks::setReconnectOffer(&TradeReconnectPrompt::show);
}

bool TradeReconnectPrompt::show(TradeAndQuotaMutual& bridge, AlertPresenter* alerts,
                                TradeWindowHooks::ReconnectAnswer answer)
{
    QWidget* window = bridge.isTradeVisible() ? bridge.visibleMainWindow() : nullptr;
    if (!window)
        return false;
    tools::showAlertToWindow(
        window, Title, Message, JYThemesManage::shareInstance().alert_Image_NormalPic(), true,
        [answer = std::move(answer)](int button) {
            if (answer)
                answer(button == tools::AlertFirstButton);
        },
        alerts);
    return true;
}
