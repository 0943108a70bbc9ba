#include "RecordingMemberList.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

void RecordingMemberList::setBlockName(const QString& name)
{
    calls.append({QStringLiteral("setBlockName"), name});
    HangYeGeGuTableController::setBlockName(name);
}

void RecordingMemberList::setIsDPFX(bool value)
{
    calls.append({QStringLiteral("setIsDPFX"), value});
    HangYeGeGuTableController::setIsDPFX(value);
}

void RecordingMemberList::requestForHangYeGeGuWithLinkCode(const QString& linkCode)
{
    calls.append({QStringLiteral("requestForHangYeGeGuWithLinkCode"), linkCode});
}

void RecordingMemberList::announceFirstRow(const QVariantList& record)
{
    notificationCenter()->post(AppNotification::BanKuaiSwitchInQBHYTableNotification, record);
}

void RecordingMemberList::select(const QVariantList& record)
{
    notificationCenter()->post(AppNotification::theSelectRowDidChangedNotification, record);
}

QWidget* RecordingMemberList::loadView()
{
    return plainView(QStringLiteral("RecordingMemberList"));
}
