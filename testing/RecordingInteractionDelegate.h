#pragma once

#include "Trade/InteractionDelegate.h"

#include <QList>

// An InteractionDelegate that records the requests it is asked to send and the menus it is asked
// to jump to; its title, alert size and own alert window are set by the test.
class RecordingInteractionDelegate final : public InteractionDelegate
{
public:
    QString defaultTitle() const override { return title; }
    void sendRequestWithDict(const QVariantMap& request) override { sentRequests.append(request); }
    void jumpToMenuID(qint64 menuId) override { menuIds.append(menuId); }
    quint64 getAlertWndSize() const override { return alertSize; }
    MultiAlertWindow* getAlertWndCtr() const override { return ownWindow; }

    QString title;
    quint64 alertSize = 0;
    MultiAlertWindow* ownWindow = nullptr;
    QList<QVariantMap> sentRequests;
    QList<qint64> menuIds;
};
