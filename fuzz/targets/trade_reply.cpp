/*
 * Feeds each fuzz input to trade sessions that are set up as already logged in. The bytes go once
 * through HandleReceiveData on a session with only the account key material (Quick) and once on a
 * session that also has the client private and server public key records (KeyPair). They then go
 * once through _parse_reply_data as an already decoded reply. After each pass every cell of the
 * reply's table is read as a string. Each pass gets a fresh session and reply, so nothing carries
 * over from one pass to the next.
 */
#include "FuzzTarget.h"

#include "support/BrokerCrypto.h"
#include "support/TradeReplyBuilder.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeSessionData.h"
#include "util/CTLRefPtr.h"

#include <string>

// A packet a trade server sends on a logged-in link: decoded by a session holding the quick
// packet's key and by one holding the key pair (the fixed test keys), and the same bytes parsed
// as a decoded reply.
namespace {

enum class KeyMode { Quick, KeyPair };

// Builds a session in the logged-in state. The account, key material and session word are set
// before the login state, and in KeyPair mode the two key records are added as well.
pendrel::CTLRefPtr<CTradeSessionData> loggedIn(KeyMode mode)
{
    pendrel::CTLRefPtr<CTradeSessionData> session(new CTradeSessionData);
    session->_set_account(testsupport::kDemoTradeAccount);
    const testsupport::TradeKeyMaterial key =
        testsupport::AccountKeyMaterial(testsupport::kDemoTradeAccount, testsupport::kDemoTradeIv);
    session->SetSessionKeyMaterial(key.data());
    session->SetSessionWord(testsupport::kDemoSessionWord);
    if (mode == KeyMode::KeyPair) {
        // Static, so both key records are built once for the process rather than once per input.
        static const std::string privateRecord =
            testsupport::BrokerRsaKey::DemoClientKey().PrivateRecord() + std::string(14, '\0');
        static const std::string serverPublic = testsupport::BrokerRsaKey::DemoServerKey().PublicRecord();
        session->SetPrivateKeyRecord(reinterpret_cast<const unsigned char*>(privateRecord.data()),
                                     int(privateRecord.size()));
        session->SetServerPublicKeyRecord(reinterpret_cast<const unsigned char*>(serverPublic.data()),
                                          int(serverPublic.size()));
    }
    session->SetLoginState(CTradeSessionData::STATE_LOGGED_IN);
    return session;
}

// Reads every cell of the reply's table through GetString; an empty table reads nothing.
void readBack(const CTradeReplyData& reply)
{
    const CTradeDataTable& table = reply.GetTable();
    for (int row = 0; row < table.GetRowCount(); ++row)
        for (int column = 0; column < table.GetColumnCount(); ++column)
            table.GetValue(row, column).GetString();
}
}

QOVAN_FUZZ_TARGET(trade_reply)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int length = int(bytes.size());
    for (KeyMode mode : {KeyMode::Quick, KeyMode::KeyPair}) {
        pendrel::CTLRefPtr<CTradeSessionData> session = loggedIn(mode);
        CTradeReplyData reply;
        // Every pass is handed the same copy of the input and the same length.
        session->HandleReceiveData(bytes.data(), length, reply);
        readBack(reply);
    }
    // A third session, with the quick keys only, parses the bytes as a decoded reply and skips the
    // receive path.
    pendrel::CTLRefPtr<CTradeSessionData> session = loggedIn(KeyMode::Quick);
    CTradeReplyData parsed;
    session->_parse_reply_data(bytes.data(), length, parsed);
    readBack(parsed);
}
