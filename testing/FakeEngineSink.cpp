/*
 * Builds trade and event responses through static helpers and delivers them to one receiver on new
 * threads. feed runs the receiver on its own thread and joins at once, returning its answer.
 * feedLater keeps its thread in m_workers, which wait() and the destructor join. A response given
 * to feedLater moves into a shared_ptr held by the thread's lambda, so it lives until the delivery
 * ends.
 */
#include "FakeEngineSink.h"

#include "Trade/TradeReqType.h"

#include "trade_client/CTradeModuleInterface.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequest.h"
#include "trade_client/CTradeResponse.h"

namespace {

void setValues(pendrel::CTLKey2Value& target, const FakeEngineSink::Values& values)
{
    for (const auto& [key, value] : values)
        target.SetValue(key.c_str(), value.c_str());
}

} // namespace

FakeEngineSink::FakeEngineSink(Receiver receiver)
    : m_receiver(std::move(receiver))
{
}

FakeEngineSink::~FakeEngineSink()
{
    wait();
}

std::unique_ptr<CTradeResponse> FakeEngineSink::reply(unsigned short replyType, unsigned int contextId,
                                                      const Values& values)
{
    pendrel::CTLRefPtr<CTradeReplyData> data(new CTradeReplyData);
    data->SetContextData(contextId, 1, replyType);
    data->SetReplyType(replyType);
    setValues(*data, values);
    auto response = std::make_unique<CTradeResponse>(0, 0, nullptr);
    response->SetTradeReplyPacket(data);
    response->m_dwContextID = contextId;
    return response;
}

std::unique_ptr<CTradeResponse> FakeEngineSink::unsolicited(unsigned short replyType, const Values& values,
                                                            unsigned int sessionId)
{
    std::unique_ptr<CTradeResponse> response = reply(replyType, 0, values);
    // Login-phase reply types get the login event key, and all other types get the trade key.
    response->m_dwEventKey = TradeReqType::isLoginPhase(replyType) ? CTradeModuleInterface::EVENT_LOGIN
                                                                   : CTradeModuleInterface::EVENT_TRADE;
    response->m_dwSessionID = sessionId;
    return response;
}

std::unique_ptr<CTradeResponse> FakeEngineSink::withRequest(const CTradeResponse& response,
                                                            const Values& requestFields)
{
    CTradeRequest request;
    for (const auto& [key, value] : requestFields)
        request.GetTradePacket()->SetValue(key.c_str(), value.c_str());
    // The copy keeps a clone of the request it points at.
    CTradeResponse pointing(&response);
    // pointing is a local copy used only to attach the request; the returned response is a second
    // copy made from it.
    pointing.SetRequest(&request);
    return std::make_unique<CTradeResponse>(&pointing);
}

void FakeEngineSink::attachTable(CTradeResponse& response, const std::string& table)
{
    pendrel::CTLRefPtr<CTradeReplyData> data = response.GetTradeReplyPacket();
    data->GetTable().ParseBuffer(table.data(), static_cast<int>(table.size()), nullptr);
    data->SetReplyOption(CTradeReplyData::OPTION_HAS_TABLE, CTradeReplyData::OPTION_HAS_TABLE);
}

std::unique_ptr<CQLBaseResponse> FakeEngineSink::event(unsigned int key, const Values& values)
{
    auto response = std::make_unique<CQLBaseResponse>(0, key, nullptr);
    setValues(*response, values);
    return response;
}

int FakeEngineSink::feed(std::unique_ptr<CQLBaseResponse> response)
{
    int answer = 0;
    // The lambda captures by reference; join() returns before answer and response leave scope, so
    // both outlive the thread.
    std::thread([&] { answer = m_receiver(*response); }).join();
    return answer;
}

void FakeEngineSink::feedLater(std::unique_ptr<CQLBaseResponse> response)
{
    // The lock guards m_workers against wait() swapping it from another thread.
    std::lock_guard lock(m_mutex);
    m_workers.emplace_back([this, held = std::shared_ptr<CQLBaseResponse>(std::move(response))] {
        m_receiver(*held);
    });
}

void FakeEngineSink::wait()
{
    // Swapping under the lock and joining outside it lets a receiver call feedLater during the
    // join without deadlock; threads added then wait for the next wait().
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    for (std::thread& worker : workers)
        worker.join();
}
