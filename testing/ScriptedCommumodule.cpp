/*
 * Takes over sendToEngine and splits requests by class: module functions are recorded and answered
 * from the scripted state, and data requests are recorded and then refused or given a context id.
 * All scripted settings and records sit behind one mutex, so a test can set the script and read
 * the records while the session sends. The callbacks run after the lock is released, so they may
 * read the records or change the script.
 */
#include "ScriptedCommumodule.h"

#include "trade_client/CTradeRequest.h"

namespace {

std::map<std::string, std::string> valuesOf(const pendrel::CTLKey2Value& values)
{
    std::map<std::string, std::string> copied;
    // Copies each key and value into owned strings, so the record does not point into the request.
    values.ForEach([&](const char* key, const char* value) { copied[key] = value; });
    return copied;
}

} // namespace

void ScriptedCommumodule::setSessionStatus(std::optional<int> status)
{
    std::lock_guard lock(m_mutex);
    m_status = status;
}

void ScriptedCommumodule::refuseDataRequests(bool refuse)
{
    std::lock_guard lock(m_mutex);
    m_refuse = refuse;
}

void ScriptedCommumodule::setUnsentContexts(const std::string& contextIds)
{
    std::lock_guard lock(m_mutex);
    m_unsent = contextIds;
}

void ScriptedCommumodule::setLink(unsigned int link)
{
    std::lock_guard lock(m_mutex);
    m_link = link;
}

void ScriptedCommumodule::setReconnectAnswer(int retcode, unsigned int closedLink)
{
    std::lock_guard lock(m_mutex);
    m_reconnectCode = retcode;
    m_closedLink = closedLink;
}

unsigned int ScriptedCommumodule::lastContextId() const
{
    std::lock_guard lock(m_mutex);
    return m_lastContext;
}

std::vector<ScriptedCommumodule::Sent> ScriptedCommumodule::moduleFunctions() const
{
    std::lock_guard lock(m_mutex);
    return m_functions;
}

std::vector<ScriptedCommumodule::Sent> ScriptedCommumodule::moduleFunctions(const std::string& name) const
{
    std::vector<Sent> named;
    for (const Sent& sent : moduleFunctions())
        if (sent.name == name)
            named.push_back(sent);
    return named;
}

std::vector<ScriptedCommumodule::Sent> ScriptedCommumodule::dataRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int ScriptedCommumodule::sendToEngine(CQLBaseRequest& request)
{
    // The class bits of the request type choose the path; anything that is not a module function
    // is handled as a trade data request.
    if (request.GetRequestType(CQLBaseRequest::REQUEST_CLASS_MASK) == CQLBaseRequest::REQUEST_MODULE_FUNCTION)
        return answerModuleFunction(request);
    return answerDataRequest(request);
}

int ScriptedCommumodule::answerModuleFunction(CQLBaseRequest& request)
{
    const std::string name = request.GetValue("func_name").c_str();
    std::optional<int> status;
    {
        std::lock_guard lock(m_mutex);
        // Every function is recorded, get_session_status too, with zero ids and no head, before
        // any answer is written into the request.
        m_functions.push_back({name, valuesOf(request), 0, false, {}});
        status = m_status;
        if (name == "forget_requests")
            request.SetValue("unsent_contexts", m_unsent.c_str());
        if (name == "reconnect_session") {
            request.SetValue("retcode", m_reconnectCode);
            request.SetValue("closed_link", static_cast<int>(m_closedLink));
        }
    }
    // Only get_session_status goes past this point; every other function returns 0 without
    // reaching the engine.
    if (name != "get_session_status") {
        if (onModuleFunction)
            onModuleFunction(name);
        return 0;
    }
    // With no status scripted, as by default, the real engine answers.
    if (!status)
        return commumodule::sendToEngine(request);
    request.SetValue("session_status", *status);
    return 0;
}

int ScriptedCommumodule::answerDataRequest(CQLBaseRequest& request)
{
    // A reference dynamic_cast throws std::bad_cast if a request that is not a trade request
    // arrives here.
    auto& trade = dynamic_cast<CTradeRequest&>(request);
    const bool withContext = request.GetRequestOptions(CQLBaseRequest::OPTION_CONTEXT) != 0;
    unsigned int contextId = 0;
    {
        std::lock_guard lock(m_mutex);
        CTradeRequestData& packet = *trade.GetTradePacket();
        // The head is copied as the raw bytes of its packed struct, so tests can compare its
        // layout byte for byte.
        const auto* head = reinterpret_cast<const char*>(&packet.GetHead());
        // The record is made before the refusal check, so refused requests appear in dataRequests
        // with contextId 0.
        m_requests.push_back({std::to_string(packet.GetHead().requestType), valuesOf(packet), trade.GetSessionId(),
                              withContext, std::string(head, sizeof packet.GetHead()), 0, trade.GetTradeOptions()});
        if (m_refuse) {
            // As the engine writes a refusal into the request.
            request.SetValue("retcode", static_cast<int>(RefusedCode));
            request.SetValue("retstring", RefusedText);
            return -1;
        }
        // Only accepted requests that ask for a context use up an id, so the first such request
        // gets 1; requests without the option get 0 and leave the count alone.
        contextId = withContext ? ++m_lastContext : 0;
        m_requests.back().contextId = contextId;
        if (m_link != 0)
            request.SetValue("link_serial", static_cast<int>(m_link));
    }
    if (onDataSend)
        onDataSend(contextId, request);
    return static_cast<int>(contextId);
}

std::optional<ScriptedCommumodule::Sent> ScriptedCommumodule::lastDataRequest(int reqType) const
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        // Searches from the newest; requiring a nonzero contextId skips refused requests and those
        // without a context.
        if (it->name == std::to_string(reqType) && it->contextId != 0)
            return *it;
    }
    return std::nullopt;
}
