#pragma once

#include "Trade/UserModel.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

// A real account that records the replies the dispatch hands it, every request that reached its
// session (fields in the order they were set, instance id, requester, push wish), every
// reconnect question, and the branch notice, login report and last-login hooks.
// Records are thread-safe. Made by UserModel::create<RecordingUserModel>.
class RecordingUserModel : public UserModel
{
public:
    struct SentRequest
    {
        QList<QPair<QString, QString>> fields;
        qint64 instanceId = 0;
        // The requester's link: reading the requester itself would wait for its reply in progress.
        std::weak_ptr<TradeRequesterLink> requester;
        bool needPush = false;

        QString value(const QString& key) const;
        bool sentBy(const TradeResponceDispatch& requester) const;
    };

    explicit RecordingUserModel(const Collaborators& collaborators);

    int OnTradeRsponceNotify(CTradeResponse* response) override;
    void sendRequest(TradeRequest* request) override;
    void showDisconnectConfirm() override;
    void handleDeptinfoStr(const QString& notice) override;
    void sendUserInfoToServer() override;
    void _handleLastLoginInfo(const QString& extendData) override;

    // The reply types of the login phases and pushes the dispatch handed over, in order.
    std::vector<unsigned short> receivedReplyTypes() const;
    std::vector<SentRequest> sentRequests() const;
    int reconnectQuestions() const;
    QStringList notices() const;
    int loginReports() const;
    QStringList lastLoginInfos() const;

private:
    template <class Change>
    void note(Change change)
    {
        const std::lock_guard lock(m_mutex);
        change();
    }

    mutable std::mutex m_mutex;
    std::vector<unsigned short> m_received;
    std::vector<SentRequest> m_sent;
    int m_questions = 0;
    QStringList m_notices;
    int m_reports = 0;
    QStringList m_lastLoginInfos;
};
