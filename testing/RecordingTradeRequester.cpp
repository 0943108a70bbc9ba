/*
 * Keeps each reply packet under a mutex, so deliveries on any thread and reads from the test can
 * interleave; readers get copies of the list.
 */
#include "RecordingTradeRequester.h"

#include "trade_client/CTradeResponse.h"

// Replies stop before the records go.
RecordingTradeRequester::~RecordingTradeRequester()
{
    stopReplies();
}

int RecordingTradeRequester::OnTradeRsponceNotify(CTradeResponse* response)
{
    {
        std::lock_guard lock(m_mutex);
        m_replies.push_back(response->GetTradeReplyPacket());
    }
    // onReply runs after the lock is released, so it may call replies() or count() without
    // deadlocking on the mutex, which is not recursive.
    if (onReply)
        onReply(*response);
    return 0;
}

std::vector<pendrel::CTLRefPtr<CTradeReplyData>> RecordingTradeRequester::replies() const
{
    std::lock_guard lock(m_mutex);
    return m_replies;
}

std::vector<unsigned short> RecordingTradeRequester::replyTypes() const
{
    std::vector<unsigned short> types;
    // Reads a copied list through replies(), so the lock is not held while the types are read.
    for (const pendrel::CTLRefPtr<CTradeReplyData>& reply : replies())
        types.push_back(reply->GetReplyType());
    return types;
}

std::size_t RecordingTradeRequester::count() const
{
    std::lock_guard lock(m_mutex);
    return m_replies.size();
}
