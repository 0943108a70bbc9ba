#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <memory>

class MultiAlertWindow;

// The owner of the dialogs that InteractionHandler shows for trade replies: it names them, sends
// the follow-up requests and performs the menu jumps their buttons ask for.
//
// Contract: the handler calls these on the GUI thread, except defaultTitle, which it asks on the
// thread that hands it the reply. It holds its delegate weakly, through the life token, so
// nothing reaches a destroyed delegate.
class InteractionDelegate
{
public:
    InteractionDelegate() = default;
    InteractionDelegate(const InteractionDelegate&) = delete;
    InteractionDelegate& operator=(const InteractionDelegate&) = delete;
    virtual ~InteractionDelegate() = default;

    // The dialog title when the reply gives none.
    virtual QString defaultTitle() const = 0;
    // Sends a trade request: "req_type" is its type, every other entry a field.
    virtual void sendRequestWithDict(const QVariantMap& request) = 0;
    virtual void jumpToMenuID(qint64 menuId) = 0;
    // 1 asks for the large alert window, anything else for the normal one.
    virtual quint64 getAlertWndSize() const = 0;
    // An alert window of the delegate's own, shown instead of the handler's; null: none.
    virtual MultiAlertWindow* getAlertWndCtr() const { return nullptr; }

    // Expires with the delegate.
    std::weak_ptr<const bool> lifeToken() const { return m_life; }

private:
    std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
};
