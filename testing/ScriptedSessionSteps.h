#pragma once

#include "support/BrokerLedgerRecords.h"

#include <QString>

#include <memory>
#include <vector>

class CTradeResponse;
class RecordingTradeRequester;
class ScriptedCommumodule;
class UserModel;

// Steps of a trade session on a scripted engine (ScriptedCommumodule), as the trade library and
// the broker would take them.
namespace ScriptedSessionSteps {

// The page's request of the type (600000, 100 at 7.19) sent on the session; its context id.
unsigned int sendOn(ScriptedCommumodule& session, const RecordingTradeRequester& page, qint64 instanceId, int reqType);
// A page's request of the type through the account, as a page sends it.
void askThroughAccount(UserModel& account, const RecordingTradeRequester& page, qint64 instanceId, int reqType);
// The message of the page's one reply; empty unless exactly one came.
QString messageOf(const RecordingTradeRequester& page);
// The page's last reply tells the contract: placed under it, or named among those to check.
bool toldContract(const RecordingTradeRequester& page, const char* contract);
// A reply to the request of the context: the day's orders listing the rows.
std::unique_ptr<CTradeResponse> dayOrdersReply(unsigned int contextId, const std::vector<testsupport::BrokerOrder>& rows);
// A row of the day's orders: 100 of 600000 bought at 7.19 under the contract.
testsupport::BrokerOrder orderRow(const char* contract);
// The login completion; its query of the day's orders answered with the rows, then the stock
// query after it, when one went, answered with the broker's clock. False when the login sent no
// query of the day's orders first. A link other than 0 is the one the completion names.
bool completeLogin(const UserModel& account, ScriptedCommumodule& session, const std::vector<testsupport::BrokerOrder>& rows,
                   unsigned int link = 0);

} // namespace ScriptedSessionSteps
