#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CQLBaseResponse;
class CTradeResponse;

// The trade library's side of a session's reply registrations, for tests: builds the responses
// the engine delivers (trade replies with their reply type, context, texts and an "hd1.0" table;
// session events with their texts) and hands them to a receiver, a session's reply handler, on a
// worker thread as the library's delivery threads do. Texts are taken as the bytes the library
// delivers (GB18030). Joins its workers when destroyed.
class FakeEngineSink
{
public:
    using Receiver = std::function<int(CQLBaseResponse& response)>;
    using Values = std::vector<std::pair<std::string, std::string>>;

    explicit FakeEngineSink(Receiver receiver);
    ~FakeEngineSink();
    FakeEngineSink(const FakeEngineSink&) = delete;
    FakeEngineSink& operator=(const FakeEngineSink&) = delete;

    // A reply to the request of the context (event key 0).
    static std::unique_ptr<CTradeResponse> reply(unsigned short replyType, unsigned int contextId,
                                                 const Values& values = {});
    // A reply that answers no request: a login phase or a push, under its key.
    static std::unique_ptr<CTradeResponse> unsolicited(unsigned short replyType, const Values& values = {},
                                                       unsigned int sessionId = 0);
    // A copy of the response that carries, as the engine's deliveries do, the trade request it
    // answers with these fields.
    static std::unique_ptr<CTradeResponse> withRequest(const CTradeResponse& response, const Values& requestFields);
    // The table is "hd1.0" bytes (testsupport::buildHd10).
    static void attachTable(CTradeResponse& response, const std::string& table);
    // A session event (0x40009 to 0x4001A) with its texts ("retstring", "yybnotice").
    static std::unique_ptr<CQLBaseResponse> event(unsigned int key, const Values& values = {});

    // Delivers on a worker thread and waits: the receiver's answer.
    int feed(std::unique_ptr<CQLBaseResponse> response);
    // Delivers on a worker thread without waiting; wait() joins every such delivery.
    void feedLater(std::unique_ptr<CQLBaseResponse> response);
    void wait();

private:
    Receiver m_receiver;
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
};
