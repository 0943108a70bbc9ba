#pragma once
// The state of one trade session: one account logged in to one broker's trade server over one
// link of the engine. It writes the connect preamble, reads the server's answer to it, builds the
// login requests from the engine's environment, and packs every later request: the header
// completed (stamp, sequence, session word, account, password, ticket), signed or digested,
// compressed when the server asked and it pays, padded to whole DES blocks and enciphered. Before
// the login completes only the types the server admits pass; after it one request at a time
// awaits its reply and the rest wait in a priority queue. Requests sent with OPTION_CONTEXT pass
// at once and are matched to their replies through a map of contexts. Every packet the server
// sends is decoded here (outer form, deciphering, digest or signature), the login reply sets up
// the key, and the reply becomes one CTradeReplyData.
// Thread safety: the handle holds a reference for the time of each call. The preamble is built
// under the connect lock; the awaited request, the contexts, the queue and every piece of key
// material are read and written under the context lock (recursive), so the application's sending
// thread and the network threads may call in at once.

#include <map>
#include <string>
#include <vector>

#include "clientinterface/CSessionData.h"
#include "thread/CCriticalSection.h"
#include "trade_client/CSaveTradeRequestDataQueue.h"
#include "trade_client/CTradeContextIds.h"
#include "trade_client/CTradeContextData.h"
#include "util/CTLKey2Value.h"
#include "util/CTLLangEncode.h"
#include "util/CTLSmartBuffer.h"
#include "util/mfcport/TLBasicString.h"

class CTradeReplyData;
class CTradeRequestData;
struct CTradeRequestParam;

class CTradeSessionData : public CSessionData {
 public:
  // PacketRequest: queued, or refused by the queue.
  static constexpr int PACKET_QUEUED = -1002;
  static constexpr int PACKET_QUEUE_REFUSED = -1001;
  // Decoding errors. Down to -100 decoding ends; below it the decoded bytes still reach the
  // requester with the error.
  static constexpr int DECODE_TOO_LARGE = -11;
  static constexpr int DECODE_INFLATE_FAILED = -12;
  static constexpr int DECODE_OTHER_COMPRESSION = -13;
  static constexpr int DECODE_NOT_TRADE_PACKET = -100;
  static constexpr int DECODE_OUTER_DIGEST = -101;
  static constexpr int DECODE_KEY_BLOCK_LENGTH = -102;
  static constexpr int DECODE_KEY_INFO_DIGEST = -103;
  static constexpr int DECODE_COMM_PASSWORD = -104;
  static constexpr int DECODE_QUICK_DIGEST = -105;
  static constexpr int DECODE_NO_SERVER_KEY = -106;
  static constexpr int DECODE_SIGNATURE = -107;
  static constexpr int DECODE_TYPE15_ONLY = -108;
  // The largest reply a packet may hold or unpack to.
  static constexpr unsigned int REPLY_LIMIT = 0x1000000;
  // HandleReceiveData's results after the login reply and the trade-password reply.
  static constexpr int LOGIN_REPLIED = 1;
  static constexpr int TRADE_PASSWORD_REPLIED = 2;

  // The login state, bits 12-15 of the status word.
  static constexpr unsigned int STATE_MASK = 0xF000;
  static constexpr unsigned int STATE_CONNECTED = 0;
  static constexpr unsigned int STATE_LOGIN_SENT = 0x1000;
  static constexpr unsigned int STATE_LOGGED_IN = 0x2000;

  // Options from the server type's flags 0x2 and 0x4.
  static constexpr unsigned int OPTION_TYPE_FLAG_2 = 0x1;
  static constexpr unsigned int OPTION_TYPE_FLAG_4 = 0x2;

  // Request options: the queue priority in the low 4 bits (15: never wait), and a request that
  // passes an awaited reply and is matched through the context map.
  static constexpr unsigned int REQUEST_PRIORITY_MASK = 0xF;
  static constexpr unsigned int REQUEST_PRIORITY_NEVER_WAIT = 15;
  static constexpr unsigned int REQUEST_OPTION_CONTEXT = 0x10;
  // A context whose reply has not come after this long is dropped.
  static constexpr unsigned int CONTEXT_LIFETIME_MS = 10 * 60 * 1000;

  static constexpr int CONNECT_HEAD_SIZE = 29;
  static constexpr int FIELD_SIZE = 16;
  static constexpr int TICKET_SIZE = 48;
  static constexpr int KEY_MATERIAL_SIZE = 16;  // DES key, then initial vector
  static constexpr int SERVER_PUBLIC_KEY_SIZE = 514;
  // Communication passwords are used up to this many bytes.
  static constexpr int COMM_PASSWORD_LIMIT = 256;
  // The broker's default communication password when the configuration names none.
  static constexpr const char* DEFAULT_COMM_PASSWORD = "246135";

  CTradeSessionData();
  ~CTradeSessionData() override = default;

  // Domains and options from the module domain and the server type; 0.
  virtual int InitTradeSessionData(const char* moduleDomain);
  // Resets the session and writes the connect preamble (flag bit 0: a test connection); 0. A
  // session link takes the serial of the link being told (CClientSession::ToldLinkSerial).
  virtual int OnConnect(unsigned int connectFlags, pendrel::CTLSmartBuffer& buffer);
  // The serial of the link the session's requests go out on and its replies come from; 0 before
  // the first link. A request queued goes out on the link it was queued on or never: a new link
  // starts with an empty queue.
  unsigned int LinkSerial();
  // The result code of the server's reply to the preamble; text gets its return text (0x07,
  // the server's text) or, on a refusal, its message. -2 for a reply under 5 bytes.
  virtual int OnServerReply(const char* reply, int length, pendrel::CString& text);
  // Appends the login request; 0.
  virtual int BuildLoginRequest(pendrel::CTLSmartBuffer& buffer);
  // Step 1 the trade-password request, 2 the login completion, both packed; 0, -1 for another step.
  virtual int BuildOperatorRequest(int step, pendrel::CTLSmartBuffer& buffer);
  // Decodes one packet into reply: 0 ordinary, 1 after the login reply, 2 after the
  // trade-password reply, or a negative code (also in reply's "errorcode"). A reply too short
  // or inconsistent for its type gives DECODE_NOT_TRADE_PACKET with its context resolved; a
  // packet above REPLY_LIMIT, however it was unpacked, DECODE_TOO_LARGE; a result table refused
  // for its cost, or memory running out, DECODE_TOO_LARGE with the context resolved and no table.
  virtual int HandleReceiveData(const char* data, int length, CTradeReplyData& reply);
  // 0 with a packet in buffer, PACKET_QUEUED or PACKET_QUEUE_REFUSED.
  virtual int PacketRequest(CTradeRequestData& packet, CTradeRequestParam& param, pendrel::CTLSmartBuffer& buffer);
  // Packs the first queued request when the session is logged in and awaits no reply; 0, else -1.
  virtual int BuildQueueRequest(pendrel::CTLSmartBuffer& buffer);
  // What ForgetRequests forgot: the context ids of the requests still queued, never sent, in
  // queue order, and whether the awaited request was one (no reply sends the queue on then).
  struct Forgotten {
    std::vector<unsigned int> unsent;
    bool awaited = false;
  };
  // The application gave up on the listed requests (those of a lost link): none queued is sent
  // afterwards and no late reply finds their context. The others are sent and routed as before.
  virtual Forgotten ForgetRequests(const CTradeContextIds& listed);
  // A packed request that never left: it is awaited no longer, or its context goes.
  void ForgetUnsentRequest(const CTradeRequestParam& param);

  // The decoding alone (outer form, deciphering, checks, key set-up): 0 or a decoding error; the
  // decoded reply in buffer unless the error is DECODE_NOT_TRADE_PACKET or above.
  int _pre_handle_reply_data(const char* data, int length, pendrel::CTLSmartBuffer& buffer);
  // The outer form into buffer, its type word marked not enciphered; 0 or an error.
  int _decode_packet3(const char* data, int length, pendrel::CTLSmartBuffer& buffer);
  // Deciphers and checks a reply in place, sets up the key from a login reply; 0 or an error.
  int _decode_packet2(unsigned char* reply, int length, bool fromOuter);
  int _handle_keyinfo_packet(unsigned char* packet, int length, bool fromOuter);
  int _handle_quick_qovan_packet(unsigned char* reply, int length);
  int _handle_qovan_packet(unsigned char* reply, int length);
  // Whether the MD5 digest in the first 16 bytes of the 128-byte area at areaOffset holds for
  // the data with the area zeroed (left zeroed); true when its first 4 bytes are zero.
  static bool _check_md5(unsigned char* data, int length, int areaOffset);
  // The DES key the account's first 8 bytes give: k0 = a0|0x80, ki = a(i-1) ^ (ai|0x80).
  static void _create_deskey(const unsigned char* account, unsigned char key[8]);
  // The reply's texts, data part, extension records and fixed fields into replyData: 0, -1 for
  // a server error, DECODE_NOT_TRADE_PACKET (nothing added) for a reply too short or
  // inconsistent for its type.
  int _parse_reply_data(const char* reply, int length, CTradeReplyData& replyData);

  // Gives a decoded reply (its header from byte 0) its reply type and the context of the request
  // it answers, which is forgotten then.
  void _check_request_context(const char* reply, int length, CTradeReplyData& replyData);
  // Resets everything a new link starts without: counters, state, keys, ticket, account,
  // password, privileged types, queue and contexts; rebuilds the common block.
  void _clear_trade_context();
  bool _is_waiting();
  // zlib over the whole request behind a 16-byte head, in place; false (the buffer untouched)
  // when the request is longer than 65535 bytes or compression does not pay.
  static bool _zip_request_packet(pendrel::CTLSmartBuffer& buffer);

  // Environment values of the session domain, the module domain, or the session's falling back
  // to the module's when empty.
  pendrel::CString GetSessionEnvVariable(const char* name) const;
  pendrel::CString GetModuleEnvVariable(const char* name) const;
  pendrel::CString GetTradeEnvVariable(const char* name) const;
  const pendrel::CString& GetModuleDomain() const { return m_strModuleDomain; }
  const pendrel::CString& GetSessionDomain() const { return m_strSessionDomain; }
  pendrel::CString GetServerTypeName() const;
  unsigned int GetOptions() const { return m_dwOptions; }
  // Under the context lock (recursive), which its writers and the library's readers hold already.
  unsigned int GetLoginState() const;
  void SetLoginState(unsigned int state);

  // The 29 bytes every link starts with; zeros until set.
  void SetConnectHead(const unsigned char head[CONNECT_HEAD_SIZE]);

  // Server text in the session's code page into the local one; the out length.
  int TransInputString(const char* text, int length, pendrel::tlstring& out);
  static int _trans_string(const char* text, int length, pendrel::tlstring& out, pendrel::CTLLangEncode& codePage);
  // Replaces the code page pair from a "#@language=" text; 0, or -1 with the pair unchanged.
  int SetSessionLangEncode(const char* keyText, int length);
  pendrel::CTLLangEncode GetSessionLangEncode();
  void SetServerInfoText(const char* key, const char* value);
  pendrel::CString GetServerInfoText(const char* key);

  // Key material, set by reply decoding (and by tests) under the context lock.
  void _set_account(const char* account);
  void _set_tradepwd(const char* password);
  void SetSessionWord(unsigned int word);
  void SetSessionKeyMaterial(const unsigned char material[KEY_MATERIAL_SIZE]);
  void SetServerTicket(const unsigned char ticket[TICKET_SIZE]);
  // Null or length 0 releases it.
  void SetPrivateKeyRecord(const unsigned char* record, int length);
  void SetCompression(bool on);
  // Null or length 0 releases it; a record of another size is no key.
  void SetServerPublicKeyRecord(const unsigned char* record, int length);
  bool HasServerPublicKey();
  // The configured default communication password, used when "DefCommPwd" is empty.
  void SetDefaultCommPassword(const char* password);
  // Stores the type in the first free slot unless present; with all four taken, the first.
  void _add_privilege_type(unsigned short type);
  bool _is_privilege_type(unsigned short type);

 private:
  // What packing reads of the session: kept under the context lock, copied under it for each
  // packet, wiped when it goes.
  struct SessionKeys {
    unsigned int sessionWord = 0;
    bool compress = false;
    unsigned char account[FIELD_SIZE] = {};
    unsigned char tradePassword[FIELD_SIZE] = {};
    unsigned char ticket[TICKET_SIZE] = {};
    unsigned char keyMaterial[KEY_MATERIAL_SIZE] = {};
    std::vector<unsigned char> privateKey;
    std::vector<unsigned char> serverPublicKey;
    ~SessionKeys() { Wipe(); }
    // Everything back to zero, secrets overwritten.
    void Wipe();
    void ReleasePrivateKey();
    void ReleaseKeyPair();
  };

  void _clear_request_queue();
  void _clear_request_context();
  void RebuildCommonBlock();
  void AppendCommonBlock(pendrel::CTLSmartBuffer& buffer);
  void AppendLoginSecond(pendrel::CTLSmartBuffer& buffer);
  void SetDynamicPassword(CTradeRequestData& request);
  void SetOtherParams(CTradeRequestData& request);

  void _request_to_buffer(const CTradeRequestData& packet, pendrel::CTLSmartBuffer& buffer);
  bool _waits_behind_others(unsigned int options);
  int _insert_request_to_queue(const CTradeRequestData& packet, const CTradeRequestParam& param);
  int _pop_request_in_queue(pendrel::CTLSmartBuffer& buffer);
  int _packet_request(CTradeRequestParam& param, pendrel::CTLSmartBuffer& buffer);
  SessionKeys CopySessionKeys();
  void _fill_request_context(unsigned char* header, int length, const SessionKeys& keys);
  void _sign_packet(unsigned char* header, int length, const SessionKeys& keys);
  void _des_request_packet(pendrel::CTLSmartBuffer& buffer, const SessionKeys& keys);
  void _des_request_zip_packet(pendrel::CTLSmartBuffer& buffer, const SessionKeys& keys);
  void _add_request_context(const unsigned char* header, CTradeRequestParam& param);
  void DropStaleContexts(unsigned int now);

  // Decoding.
  int DecodeReply(const char* data, int length, CTradeReplyData& reply);
  int DecodeWorkBuffer(pendrel::CTLSmartBuffer& work, bool fromOuter);
  std::string CommPassword(const unsigned char* packet);
  void InstallKeyPair(const unsigned char* iv, const std::vector<unsigned char>& privateRecord,
                      const unsigned char* serverPublic);
  void InstallAccountKey(const unsigned char* iv);
  int AdvanceLogin(const unsigned char* reply, int length);
  // Reply parsing.
  // False when the data part's table was refused for its cost.
  bool ParseDataPart(const char* reply, int dataLength, CTradeReplyData& replyData);
  bool ParseTable(const char* table, int length, CTradeReplyData& replyData);
  void ParseExtensionRecords(const char* reply, int length, int from, CTradeReplyData& replyData);
  void ParseFixedFields(const char* reply, int length, int dataLength, CTradeReplyData& replyData);
  void ParseStockRow(const char* reply, CTradeReplyData& replyData);
  void ParseFundRow(const char* reply, CTradeReplyData& replyData);
  void ParseBranchNotice(const char* reply, int length, int dataLength, CTradeReplyData& replyData);
  void SetReplyText(CTradeReplyData& replyData, const char* key, const char* text, int length);
  // The message at `at`: up to its terminator or the reply's end, cut on a whole character at the
  // length no broker's message reaches.
  void SetReplyMessage(CTradeReplyData& replyData, const char* key, const char* reply, int length, int at);

  pendrel::CString m_strModuleDomain;
  pendrel::CString m_strSessionDomain;
  unsigned int m_dwOptions = 0;
  unsigned char m_connectHead[CONNECT_HEAD_SIZE] = {};
  pendrel::CTLLangEncode m_langEncode;
  pendrel::CTLKey2Value m_serverInfo;
  pendrel::CTLSmartBuffer m_commonBlock;
  std::string m_defaultCommPassword = DEFAULT_COMM_PASSWORD;

  // Under the context lock.
  unsigned int m_linkSerial = 0;
  long volatile m_sequence = 0;
  SessionKeys m_keys;
  unsigned short m_privilegeTypes[4] = {};
  CTradeContextData m_awaited;
  std::map<unsigned int, CTradeContextData> m_contexts;
  CSaveTradeRequestDataQueue m_queue;

  pendrel::CCriticalSection m_connectLock;
  mutable pendrel::CCriticalSection m_contextLock;
};
