#pragma once

#include "Trade/commumodule.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A trade session whose engine is scripted, so tests see what it asks of the engine without a
// server: module functions are recorded and not run ("get_session_status" answers the scripted
// status, else it goes to the real engine; "forget_requests" lists the scripted context ids as
// never sent; "reconnect_session" answers the scripted code and closed link, by default a connect
// began and no named link closed), data requests are recorded and answered with context ids from
// 1 upward, or refused, and name the scripted link they go out on (none unless set). onDataSend
// runs inside each accepted send, before it returns to the session, with the request as sent.
// Thread-safe records.
class ScriptedCommumodule : public commumodule
{
public:
    struct Sent
    {
        std::string name;  // "func_name" of a module function, the request type of a data request
        std::map<std::string, std::string> values;  // of a data request: its fields beyond the head
        unsigned int sessionId = 0;
        bool withContext = false;
        std::string head;  // of a data request: its fixed head as packed, byte for byte
        unsigned int contextId = 0;  // of an accepted data request
        unsigned int tradeOptions = 0;  // of a data request: how the library may queue it
    };

    using commumodule::commumodule;

    // The "retcode" and "retstring" a refused data request gets.
    static constexpr unsigned int RefusedCode = 65545;
    static constexpr const char* RefusedText = "not sent";

    void setSessionStatus(std::optional<int> status);
    void refuseDataRequests(bool refuse);
    // What "forget_requests" answers in "unsent_contexts" ("1,2").
    void setUnsentContexts(const std::string& contextIds);
    // The library's serial of the link accepted data requests go out on; 0 names none.
    void setLink(unsigned int link);
    // What "reconnect_session" answers: its "retcode" and "closed_link".
    void setReconnectAnswer(int retcode, unsigned int closedLink);
    std::function<void(unsigned int contextId, const CQLBaseRequest& request)> onDataSend;
    // Runs inside each module function but "get_session_status", after it is recorded.
    std::function<void(const std::string& name)> onModuleFunction;

    // The context id of the last accepted data request; 0 before any.
    unsigned int lastContextId() const;
    std::vector<Sent> moduleFunctions() const;
    std::vector<Sent> dataRequests() const;
    // The last accepted data request of the type.
    std::optional<Sent> lastDataRequest(int reqType) const;
    // The module functions of that name, in order.
    std::vector<Sent> moduleFunctions(const std::string& name) const;

protected:
    int sendToEngine(CQLBaseRequest& request) override;

private:
    int answerModuleFunction(CQLBaseRequest& request);
    int answerDataRequest(CQLBaseRequest& request);

    mutable std::mutex m_mutex;
    std::optional<int> m_status;
    bool m_refuse = false;
    std::string m_unsent;
    unsigned int m_link = 0;
    int m_reconnectCode = 1;  // a connect began, as the library answers
    unsigned int m_closedLink = 0;
    unsigned int m_lastContext = 0;
    std::vector<Sent> m_functions;
    std::vector<Sent> m_requests;
};
