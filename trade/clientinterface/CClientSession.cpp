/*
 * Runs one client session's network links and reports them to the session's delegates. A connect
 * either opens one link to an address chosen from the list (normal or random mode) or opens a test
 * link to every address (fast or test mode), whose replies are scored and sorted; in fast mode a
 * delayed thread then connects to the best. Events and data count only from the active link, while
 * replaced or stale links are parked in delete sets and freed on the timer once their callbacks
 * are quiet. OnTimer drives reconnects, connect timeouts and idle sends, and all session state is
 * guarded by the re-entrant m_csLock.
 */
#include "clientinterface/CClientSession.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "clientinterface/CNetBaseHandle.h"
#include "clientinterface/CTestLinkData.h"
#include "thread/CSingleLock.h"
#include "thread/TLThread.h"
#include "util/CTLRefPtr.h"
#include "util/CTLSmartBuffer.h"
#include "util/TLLogEvent.h"
#include "util/TLSysClock.h"
#include "util/xml/CTLPackFilter.h"
#include "util/xml/TLNetCodes.h"

using pendrel::CSingleLock;

namespace {

constexpr unsigned int kTraceLevel = 0x20000000;
constexpr unsigned int kFailureLevel = 0;
// Timer thresholds in milliseconds, measured from tick stamps by Elapsed; kQuietLogMs only
// throttles the timer's log lines.
constexpr unsigned int kConnectTimeoutMs = 6000;
constexpr unsigned int kReconnectWaitMs = 10000;
constexpr unsigned int kIdleSendMs = 30000;
constexpr unsigned int kDeathWaitMs = 10000;
constexpr unsigned int kQuietLogMs = 1000;
// The top byte of an event selects its code for the comparisons below; the full event, lower bits
// included, is still what the delegate receives.
constexpr unsigned int kClassMask = 0xFF000000u;

// The delay, shared by every session in the process, between a fast-mode session's first test
// answer and its choice of server; SetFastConnectDelay changes it.
std::atomic<unsigned int> g_fastConnectDelayMs{100};
// The session whose fast-connect thread this is, if it is one.
thread_local const CClientSession* t_fastConnectOf = nullptr;
// Link serials are unique in the process: a session connected again never repeats a link's.
std::atomic<unsigned int> g_lastLinkSerial{0};
// The link whose event this thread is telling, for ToldLinkSerial.
thread_local unsigned int t_toldLinkSerial = 0;

// Sets the told link for the time of one delegate call (calls may nest).
class ToldLink {
 public:
  // Saving the previous serial and restoring it on destruction lets a delegate that causes another
  // TellEvent see its own serial again once the inner call returns.
  explicit ToldLink(unsigned int serial) : m_previous(std::exchange(t_toldLinkSerial, serial)) {}
  ~ToldLink() { t_toldLinkSerial = m_previous; }
  ToldLink(const ToldLink&) = delete;
  ToldLink& operator=(const ToldLink&) = delete;

 private:
  unsigned int m_previous;
};

void Log(unsigned int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Log(unsigned int level, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  // Messages longer than the buffer are cut to 511 characters by vsnprintf.
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  pendrel::TL_LevelLogEvent(level, 0, line);
}

unsigned int Now() { return pendrel::TL_GetTickTime(); }

// Unsigned subtraction survives a tick wraparound, e.g. since 0xFFFFFF00 and now 0x100 give 0x200,
// i.e. 512 ms; the test is strictly greater than ms.
bool Elapsed(unsigned int since, unsigned int ms) { return Now() - since > ms; }

bool EndsLink(unsigned int code) {
  return code == CClientSession::EVENT_CONNECT_FAILED || code == CClientSession::EVENT_DISCONNECTED;
}

// Links of sessions already gone whose callbacks were still running then. Never destroyed: a
// session may go while the process exits.
std::mutex& OrphanLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::vector<CNetBaseHandle*>& OrphanLinks() {
  static auto* links = new std::vector<CNetBaseHandle*>;
  return *links;
}

bool CanDeleteLink(CNetBaseHandle* link) {
  // Each check issues Close(2) again; a link whose lock is busy or whose callback is still running
  // stays alive.
  return link->Close(2) != pendrel::TL_NET_LOCK_BUSY && !link->IsCallbackRunning();
}

void DeleteQuietOrphans() {
  std::vector<CNetBaseHandle*> quiet;
  {
    std::lock_guard<std::mutex> lock(OrphanLock());
    std::vector<CNetBaseHandle*>& orphans = OrphanLinks();
    // Links that must stay are moved to the front, so the range from the returned iterator to the
    // end holds the links that can go.
    const auto running = std::partition(orphans.begin(), orphans.end(),
                                        [](CNetBaseHandle* link) { return !CanDeleteLink(link); });
    quiet.assign(running, orphans.end());
    orphans.erase(running, orphans.end());
  }
  // The deletes run after the mutex is released, so no link destructor runs while OrphanLock is
  // held.
  for (CNetBaseHandle* link : quiet) delete link;
}

void DeleteWhenQuiet(CNetBaseHandle* link) {
  // A link that cannot go yet is parked in the process-wide orphan list, which later sessions'
  // timers and destructors retry.
  if (CanDeleteLink(link)) {
    delete link;
    return;
  }
  std::lock_guard<std::mutex> lock(OrphanLock());
  OrphanLinks().push_back(link);
}

}  // namespace

CClientSession::CClientSession() = default;

CClientSession::~CClientSession() {
  Log(kTraceLevel, "session::~CClientSession Begin = %p \r\n", static_cast<void*>(this));
  // Links never make new links, so the calls that end while detaching add none to the list.
  const std::vector<CNetBaseHandle*> links = AllLinks();
  // Every link is detached before any is deleted, so a callback still running in one link can no
  // longer reach this session.
  for (CNetBaseHandle* link : links) link->DetachSession();
  if (m_pOldActiveLink != nullptr)
    Log(kTraceLevel, "session::~CClientSession m_pOldActiveLink = %p %p \r\n", static_cast<void*>(this),
        static_cast<void*>(m_pOldActiveLink));
  for (CNetBaseHandle* link : links) DeleteWhenQuiet(link);
  for (CTestLinkData* entry : m_lstTestLink) delete entry;
  delete m_pPackFilter;
  // Orphans left by earlier sessions get another chance here.
  DeleteQuietOrphans();
  Log(kTraceLevel, "session::~CClientSession End = %p \r\n", static_cast<void*>(this));
}

void CClientSession::DetachLinks() {
  for (CNetBaseHandle* link : AllLinks()) link->DetachSession();
}

// Gathering the links in a set means a link held in several places, such as the old active link
// also waiting in the delete set, is listed and so deleted only once.
std::vector<CNetBaseHandle*> CClientSession::AllLinks() {
  CSingleLock lock(&m_csLock, 1);
  std::set<CNetBaseHandle*> links(m_setDeleteNotify);
  links.insert(m_setNoDeleteNotify.begin(), m_setNoDeleteNotify.end());
  for (CNetBaseHandle* link : {m_pActiveLink.load(), m_pOldActiveLink})
    if (link != nullptr) links.insert(link);
  for (const CTestLinkData* entry : m_lstTestLink)
    if (entry->m_pNotify != nullptr) links.insert(entry->m_pNotify);
  return {links.begin(), links.end()};
}

void CClientSession::SetFastConnectDelay(unsigned int ms) { g_fastConnectDelayMs = ms; }

// The serial set by the innermost delegate call on this thread; 0 outside any call.
unsigned int CClientSession::ToldLinkSerial() { return t_toldLinkSerial; }

unsigned int CClientSession::LastLinkSerial() {
  CSingleLock lock(&m_csLock, 1);
  return m_nLastLinkSerial;
}

int CClientSession::TellEvent(unsigned int linkSerial, unsigned int event, unsigned int value, CAddressInfo* address,
                              void* data) {
  if (!m_fnEventNotify) return 0;
  // The serial stays set only for the delegate call, so the handle can tell which link an event
  // belongs to.
  const ToldLink told(linkSerial);
  return m_fnEventNotify(this, event, value, address, data);
}

// Idle means no active link, the idle state and no test links outstanding.
bool CClientSession::IsIdle() const {
  return m_pActiveLink.load() == nullptr && State() == STATE_IDLE && m_lstTestLink.empty();
}

// The same as IsIdle, except that a session the handle stopped with advice -1 never needs a
// reconnect.
bool CClientSession::IsNeedReconnect() const {
  return m_pActiveLink.load() == nullptr && (m_nStatus.load() & STATUS_STOP) == 0 && State() == STATE_IDLE &&
         m_lstTestLink.empty();
}

bool CClientSession::IsTestMode() const {
  const unsigned int mode = m_nLinkMode.load() & 0xF;
  return mode == LINK_FAST || mode == LINK_TEST;
}

bool CClientSession::IsActiveLink(CNetBaseHandle* link) {
  CSingleLock lock(&m_csLock, 1);
  return link == m_pActiveLink.load();
}

// Only the low four bits of the status hold the state; the new state is ORed in unmasked, so it
// must fit in those bits.
void CClientSession::SetState(unsigned int state) { m_nStatus = (m_nStatus.load() & ~0xFu) | state; }

void CClientSession::SetSessionStatus(unsigned int bits, unsigned int mask) {
  // Only bits inside the mask change, e.g. bits 0x30 with mask 0x10 sets just 0x10 and leaves 0x20
  // as it was.
  m_nStatus = (m_nStatus.load() & ~mask) | (bits & mask);
}

pendrel::CString CClientSession::GetLastError() {
  CSingleLock lock(&m_csLock, 1);
  return m_strLastError;
}

int CClientSession::StartConnect(unsigned int mode, unsigned int group, const char* addressList, const char* proxy) {
  CSingleLock lock(&m_csLock, 1);
  // -5 for a session marked for death, -4 while any link or test is running; otherwise the status,
  // stop bit included, is reset and _StartConnect's result is returned.
  if (IsToDeath()) return -5;
  if (!IsIdle()) return -4;
  Log(kTraceLevel, "session::StartConnect start connect %p G=%x M=%x\r\n", static_cast<void*>(this), group, mode);
  m_nLinkMode = (m_nLinkMode.load() & ~0xFu) | (mode & 0xF);
  m_nStatus = 0;
  if (addressList != nullptr) m_arrAddress.BuildFromString(addressList, CAddressInfoArray::MERGE_REPLACE);
  if (proxy != nullptr) m_strProxy = proxy;
  m_nGroup = group;
  return _StartConnect();
}

int CClientSession::SetAddressInfo(const char* addressList, unsigned int flags) {
  if (addressList == nullptr) return 0;
  CSingleLock lock(&m_csLock, 1);
  if (IsToDeath()) return -5;
  // The low nibble of flags selects the merge: 1 new first, 2 append, anything else replace. A
  // replace marks the active link's address in the rebuilt list again.
  const unsigned int merge = flags & 0xF;
  const int mergeMode = merge == 1 ? CAddressInfoArray::MERGE_NEW_FIRST
                                   : (merge == 2 ? CAddressInfoArray::MERGE_APPEND : CAddressInfoArray::MERGE_REPLACE);
  const int count = m_arrAddress.BuildFromString(addressList, mergeMode);
  if (mergeMode == CAddressInfoArray::MERGE_REPLACE && m_pActiveLink.load() != nullptr)
    m_arrAddress.SetExistAddress(m_pActiveLink.load()->m_addrInfo);
  // 0 when the list yielded at least one address, -1 otherwise; a null list changes nothing and
  // gives 0.
  return count > 0 ? 0 : -1;
}

void CClientSession::SetProxyInfo(const char* proxy) {
  if (proxy == nullptr) return;
  CSingleLock lock(&m_csLock, 1);
  m_strProxy = proxy;
}

void CClientSession::SetPackFilter(pendrel::CTLPackFilter* filter, unsigned int flags) {
  delete m_pPackFilter;
  m_pPackFilter = nullptr;
  if (filter == nullptr) return;
  // With flags bit 0 the session takes the given filter itself; otherwise it keeps a copy made by
  // Construct. Either way it deletes its filter on the next call or in the destructor.
  m_pPackFilter = (flags & 1) != 0 ? filter : filter->Construct();
}

int CClientSession::SetGroup(unsigned int group) {
  CSingleLock lock(&m_csLock, 1);
  if (IsToDeath()) return -5;
  // -3 in fast or test mode; an unchanged group is a no-op returning 0.
  if (IsTestMode()) return -3;
  if (group == m_nGroup) return 0;
  m_nGroup = group;
  Log(kTraceLevel, "session::SetGroup start connect %p G=%x \r\n", static_cast<void*>(this), group);
  // The active link is dropped at once and the list's existing-address marks are cleared, so the
  // next address is chosen from the new group.
  Close(2);
  m_arrAddress.ClearExistAddress();
  m_nStatus = 0;
  return _StartConnect();
}

int CClientSession::ReConnect(unsigned int* closedLink) {
  CSingleLock lock(&m_csLock, 1);
  if (closedLink != nullptr) *closedLink = 0;
  if (IsToDeath()) return -5;
  if (IsTestMode()) return -3;
  Log(kTraceLevel, "session::ReConnect start connect %p \r\n", static_cast<void*>(this));
  CNetBaseHandle* const closing = m_pActiveLink.load();
  // Close(2) moves the active link out of its place, so its own later close event is sent to the
  // delete set rather than to the handle.
  Close(2);
  // Its own close event no longer reaches anyone once it is not the active link: whoever awaits
  // replies on it hears of its end here. The advice is for a link that is no more.
  if (closing != nullptr && !closing->m_bEndTold) {
    closing->m_bEndTold = true;
    CAddressInfo address = closing->m_addrInfo;
    TellEvent(closing->m_nLinkSerial, EVENT_DISCONNECTED, DISCONNECT_BY_RECONNECT, &address, nullptr);
    if (closedLink != nullptr) *closedLink = closing->m_nLinkSerial;
  }
  m_arrAddress.ClearExistAddress();
  m_nStatus = 0;
  // After a reconnect the status is reset to 0, which also clears the stop bit that advice -1 set.
  return _StartConnect();
}

int CClientSession::Send(const char* data, int length, unsigned int flags) {
  CSingleLock lock(&m_csLock, 1);
  // -1 when not connected; otherwise the active link's own return value.
  if (!IsConnected()) return -1;
  return m_pActiveLink.load()->Send(data, length, flags);
}

void CClientSession::SetToDeath() {
  CSingleLock lock(&m_csLock, 1);
  // The death tick starts the 10000 ms that IsCanDelete waits.
  m_dwDeathTick = Now();
  m_nStatus = m_nStatus.load() | STATUS_DEATH;
}

bool CClientSession::IsCanDelete() {
  CSingleLock lock(&m_csLock, 1);
  // A session can be deleted only when it is marked for death, has no active or test links, and
  // more than 10000 ms have passed since it was marked.
  return IsToDeath() && IsIdle() && Elapsed(m_dwDeathTick, kDeathWaitMs);
}

// Callers hold m_csLock. Fast and test mode return how many test links opened, possibly 0, or -6
// for an empty address list; the other modes return 1 once a connect is under way, -7 with no
// address, -8 when no link could be made and -9 when the connect failed.
int CClientSession::_StartConnect() {
  const unsigned int mode = m_nLinkMode.load() & 0xF;
  if (mode == LINK_FAST || mode == LINK_TEST) {
    const int count = m_arrAddress.GetAddressCount();
    Log(kTraceLevel, "session::_StartConnect fast connect %p N=%d \r\n", static_cast<void*>(this), count);
    if (count == 0) return -6;
    int opened = 0;
    for (int index = 0; index < count; ++index) {
      const CAddressInfo& address = *m_arrAddress.GetAddressInfo(index);
      CNetBaseHandle* link = BeginConnect(address);
      if (link == nullptr) {
        Log(kFailureLevel, "session::_StartConnect() Test %d Fail %p %s\r\n", index, static_cast<void*>(this),
            address.toString().c_str());
        continue;
      }
      // Each test entry records its start tick, which SetLinkPerf later turns into the link's
      // score.
      m_lstTestLink.push_back(new CTestLinkData(Now(), link));
      Log(kTraceLevel, "session::_StartConnect() Test %d Notify = %p %p %s\r\n", index, static_cast<void*>(this),
          static_cast<void*>(link), address.toString().c_str());
      ++opened;
    }
    return opened;
  }
  // A mode other than normal or random yields no candidate and so -7.
  CAddressInfo* candidate = mode == LINK_NORMAL   ? m_arrAddress.GetNextAddressInfo(m_nGroup)
                            : mode == LINK_RANDOM ? m_arrAddress.GetRandomAddressInfo()
                                                  : nullptr;
  if (candidate == nullptr) {
    Log(kFailureLevel, "session::_StartConnect() AddrInfo = NULL %p \r\n", static_cast<void*>(this));
    return -7;
  }
  CNetBaseHandle* link = CreateNewNotify();
  if (link == nullptr) return -8;
  link->SetSession(this);
  // The link is made active before Connect, so events it raises during the call already match the
  // active link.
  SetActiveLink(link, nullptr);
  Log(kTraceLevel, "session::_StartConnect() Connect Notify = %p %p %s\r\n", static_cast<void*>(this),
      static_cast<void*>(link), candidate->toString().c_str());
  link->m_addrInfo = *candidate;
  CNetBaseHandle::ApplyBalance(link->m_addrInfo);
  if (link->Connect(link->m_addrInfo.m_szAddress, link->m_addrInfo.m_nPort, m_strProxy.c_str(), m_pPackFilter) < 0) {
    Log(kFailureLevel, "session::_StartConnect() Fail %p %p %s\r\n", static_cast<void*>(this),
        static_cast<void*>(link), candidate->toString().c_str());
    // A failed link goes to the delete set and the state returns to idle; its start tick stays, so
    // the next reconnect waits the full 10000 ms.
    SetActiveLink(nullptr, link);
    return -9;
  }
  return 1;
}

CNetBaseHandle* CClientSession::BeginConnect(const CAddressInfo& address) {
  if (!address.IsValid()) return nullptr;
  CNetBaseHandle* link = CreateNewNotify();
  if (link == nullptr) return nullptr;
  link->SetSession(this);
  if (link->BeginConnect(address, m_strProxy.c_str(), m_pPackFilter) < 0) {
    // A test link that failed to start is deleted at once, since nothing in the session refers to
    // it yet.
    delete link;
    return nullptr;
  }
  return link;
}

// A new link replaces the active one, which moves into the old-active slot while any earlier
// occupant goes to the delete set. Without a new link, a null oldLink drops the active link into
// the old-active slot; an oldLink equal to the active link (already queued for deletion) simply
// empties the slot; and any other oldLink leaves the active link and the state untouched. Every
// path that changes the slot sets the state back to idle.
void CClientSession::SetActiveLink(CNetBaseHandle* newLink, CNetBaseHandle* oldLink) {
  CSingleLock lock(&m_csLock, 1);
  if (oldLink != nullptr) {
    Log(kTraceLevel, "session::SetActiveLink _add_delete oldNotify = %p %p \r\n", static_cast<void*>(this),
        static_cast<void*>(oldLink));
    m_setDeleteNotify.insert(oldLink);
  }
  CNetBaseHandle* const active = m_pActiveLink.load();
  if (newLink != nullptr) {
    if (m_pOldActiveLink != nullptr) {
      Log(kTraceLevel, "session::SetActiveLink _add_delete m_pOldActiveLink2 = %p %p \r\n", static_cast<void*>(this),
          static_cast<void*>(m_pOldActiveLink));
      m_setDeleteNotify.insert(m_pOldActiveLink);
    }
    m_pOldActiveLink = active;
    // The serial counter is process-wide and starts at 0, so the first link gets 1 and 0 can mean
    // no link.
    newLink->m_nLinkSerial = m_nLastLinkSerial = ++g_lastLinkSerial;
    m_pActiveLink = newLink;
    // A session with no group takes the group of its first link's address.
    if (m_nGroup == 0) m_nGroup = newLink->m_addrInfo.m_nGroup;
    // With a proxy set the link starts in the proxy state; the proxy step event later moves it to
    // connecting and restarts its tick.
    SetState(m_strProxy.IsEmpty() ? STATE_CONNECTING : STATE_PROXY);
    m_dwStateTick = Now();
    return;
  }
  if (active != nullptr) {
    if (m_pOldActiveLink != nullptr && m_pOldActiveLink != oldLink) {
      Log(kTraceLevel, "session::SetActiveLink _add_delete m_pOldActiveLink = %p %p \r\n", static_cast<void*>(this),
          static_cast<void*>(m_pOldActiveLink));
      m_setDeleteNotify.insert(m_pOldActiveLink);
    }
    m_pOldActiveLink = nullptr;
    if (oldLink == nullptr)
      m_pOldActiveLink = active;
    else if (oldLink != active)
      return;  // another link is active: leave it and the state alone
    m_pActiveLink = nullptr;
  } else if (oldLink != nullptr && oldLink == m_pOldActiveLink) {
    m_pOldActiveLink = nullptr;
  }
  SetState(STATE_IDLE);
}

int CClientSession::_ConnectNext() {
  int result = 0;
  {
    CSingleLock lock(&m_csLock, 1);
    // Only a session without an active link starts another; -1 otherwise.
    if (m_pActiveLink.load() != nullptr) return -1;
    Log(kTraceLevel, "session::_ConnectNext() Connect %p \r\n", static_cast<void*>(this));
    result = _StartConnect();
  }
  // A -9 is left out because the failed link's start already set the tick.
  if (result < 0 && result != -9) {
    // A failed attempt counts as a state change, so the next one waits its 10000 ms again.
    CSingleLock lock(&m_csLock, 1);
    m_dwStateTick = Now();
  }
  // -6 and -7 mean no address could be used. The handle is told with value 4, and advice 1 becomes
  // 2 so the next try starts from the top of the list. The advice applies only if no link was
  // started while the handle was being told.
  if ((result == -7 || result == -6) && m_fnEventNotify) {
    int advice = TellEvent(LastLinkSerial(), EVENT_LINK_ERROR, 4, nullptr, nullptr);
    if (advice == 1) advice = 2;
    Log(kTraceLevel, "session::_ConnectNext() ALL FAIL %p R=%d\r\n", static_cast<void*>(this), advice);
    CSingleLock lock(&m_csLock, 1);
    _HandleToldEventReturn(nullptr, advice);
  }
  return result;
}

// Advice 2 restarts the address list from its first entry, advice 1 zeroes the tick the timer
// measures its waits from, and -1 sets the stop bit that blocks automatic reconnects; any other
// advice changes nothing.
void CClientSession::_HandleEventReturn(int advice) {
  if (advice == 2) {
    m_arrAddress.ClearExistAddress();
    m_arrAddress.m_nNextIndex = 0;
  } else if (advice == 1) {
    m_dwStateTick = 0;
  } else if (advice == -1) {
    m_nStatus = m_nStatus.load() | STATUS_STOP;
  }
}

// The handle is told of some events outside the lock and may reconnect on hearing one: their
// advice is for the link told of (null: for none), never for a link started since.
void CClientSession::_HandleToldEventReturn(CNetBaseHandle* told, int advice) {
  if (m_pActiveLink.load() == told) _HandleEventReturn(advice);
}

bool CClientSession::_close_notify(CNetBaseHandle* link) {
  // A link whose lock is busy goes to the no-delete set for the timer to close again; false then,
  // true once it waits in the delete set.
  if (link->Close(2) == pendrel::TL_NET_LOCK_BUSY) {
    m_setNoDeleteNotify.insert(link);
    return false;
  }
  Log(kTraceLevel, "session::_close_notify Notify = %p %p \r\n", static_cast<void*>(this), static_cast<void*>(link));
  m_setDeleteNotify.insert(link);
  return true;
}

void CClientSession::_check_no_delete_notify() {
  CSingleLock lock(&m_csLock, 1);
  std::set<CNetBaseHandle*> busy;
  // The set is swapped out first, so _close_notify can put links that are still busy back into it.
  busy.swap(m_setNoDeleteNotify);
  for (CNetBaseHandle* link : busy) _close_notify(link);
}

void CClientSession::_clear_delete_notify() {
  CSingleLock lock(&m_csLock, 1);
  std::set<CNetBaseHandle*> waiting;
  for (CNetBaseHandle* link : m_setDeleteNotify) {
    // A link that is still being retried or has a running callback stays for the next timer pass.
    if (m_setNoDeleteNotify.count(link) != 0 || link->IsCallbackRunning()) {
      waiting.insert(link);  // a callback may still run in it
      continue;
    }
    Log(kTraceLevel, "session::_clear_delete_notify delete Notify = %p %p\r\n", static_cast<void*>(this),
        static_cast<void*>(link));
    // Clearing the old-active slot before the delete keeps it from pointing at a freed link.
    if (m_pOldActiveLink == link) m_pOldActiveLink = nullptr;
    delete link;
  }
  m_setDeleteNotify.swap(waiting);
}

int CClientSession::Close(unsigned int mode) {
  CSingleLock lock(&m_csLock, 1);
  if (CNetBaseHandle* active = m_pActiveLink.load()) {
    const int result = active->Close(mode);
    Log(kTraceLevel, "session::Close Normal %p R=%d M=%x\r\n", static_cast<void*>(this), result, mode);
    // Mode bit 2 drops the active link at once and returns 0. Otherwise the link stays active; a
    // non-zero close result puts the session into the closing state, where the timer holds off
    // until the link's end event.
    if ((mode & 2) != 0) {
      SetActiveLink(nullptr, nullptr);
      return 0;
    }
    if (result != 0) {
      SetState(STATE_CLOSING);
      return result;
    }
    return 0;
  }
  if (IsTestMode()) {
    Log(kTraceLevel, "session::Close Test %p C=%d \r\n", static_cast<void*>(this),
        static_cast<int>(m_lstTestLink.size()));
    // A zero thread id makes a fast-connect thread that is already inside ConnectFast give up, and
    // the stop flag with the wake ends one that is still waiting.
    m_nFastThreadID = 0;
    m_bFastStop = true;
    m_evFastWake.SetEvent();
    CloseTestLinks();
    return 0;
  }
  // -1 when there was neither an active link nor a test to close.
  return -1;
}

void CClientSession::CloseTestLinks() {
  for (CTestLinkData* entry : m_lstTestLink) {
    if (CNetBaseHandle* link = entry->m_pNotify) {
      const bool closed = _close_notify(link);
      Log(kTraceLevel, closed ? "session::Close Test delete Notify = %p %p\r\n"
                              : "session::Close Test no delete Notify = %p %p\r\n",
          static_cast<void*>(this), static_cast<void*>(link));
    }
    // Each entry is freed here, while its link waits in the delete or no-delete set.
    delete entry;
  }
  m_lstTestLink.clear();
}

int CClientSession::OnConnectSuccess(int testFlag, CNetBaseHandle* link) {
  if (!m_fnConnect) return 0;
  pendrel::CTLSmartBuffer packet;
  const ToldLink told(link->m_nLinkSerial);
  // Only when bit 0 of the delegate's result asks for it is the packet sent, with flags 1, and 1
  // returned so the caller awaits the server's reply.
  if ((m_fnConnect(this, testFlag, packet) & 1) == 0) return 0;
  int length = 0;
  const char* data = packet.GetDataBuffer(length);
  link->Send(data, length, 1);
  return 1;
}

int CClientSession::OnSessionEventNotify(CNetBaseHandle* link, unsigned int event, unsigned int value,
                                         CAddressInfo* address, void* data) {
  const unsigned int code = event & kClassMask;
  // Every event of a test link goes the test path.
  if (IsTestMode()) return OnTestEvent(link, code, address);
  {
    CSingleLock lock(&m_csLock, 1);
    if (link != m_pActiveLink.load()) {
      // An ending event from a link that is not active puts it straight into the delete set; any
      // other event closes it first.
      if (EndsLink(code)) {
        Log(kTraceLevel, "session::OnSessionEventNotify delete Notify1 = %p %p %x\r\n", static_cast<void*>(this),
            static_cast<void*>(link), event);
        m_setDeleteNotify.insert(link);
      } else {
        _close_notify(link);
      }
      return 0;
    }
  }
  if (code == EVENT_CONNECTED) {
    // After a connect packet was sent the state stays connecting until OnReceiveData takes the
    // server's reply.
    if (OnConnectSuccess(0, link) != 0) return 0;  // waits for the server's first reply
    CSingleLock lock(&m_csLock, 1);
    if (link != m_pActiveLink.load()) {
      Log(kTraceLevel, "session::OnSessionEventNotify close notify %p %p \r\n", static_cast<void*>(this),
          static_cast<void*>(link));
      _close_notify(link);
      return 0;
    }
    SetState(STATE_CONNECTED);
    // The connected event is passed on with value 0.
    value = 0;
  } else if (code == EVENT_SENT) {
    CSingleLock lock(&m_csLock, 1);
    m_dwLastSendTick = Now();
  } else if (code == EVENT_PROXY_STEP) {
    CSingleLock lock(&m_csLock, 1);
    SetState(STATE_CONNECTING);
    m_dwStateTick = Now();
  }
  return ForwardLinkEvent(link, event, value, address, data);
}

int CClientSession::ForwardLinkEvent(CNetBaseHandle* link, unsigned int event, unsigned int value,
                                     CAddressInfo* address, void* data) {
  const unsigned int code = event & kClassMask;
  CSingleLock lock(&m_csLock, 1);
  // The lock was released between the checks, so the link is checked again before its event is
  // told.
  if (link != m_pActiveLink.load()) {
    // The link lost its place meanwhile; the link now active is none of its business.
    const bool closed = _close_notify(link);
    Log(closed ? kTraceLevel : kFailureLevel,
        closed ? "session::OnSessionEventNotify delete Notify3 = %p %p %x\r\n"
               : "session::OnSessionEventNotify no delete Notif3 = %p %p %x\r\n",
        static_cast<void*>(this), static_cast<void*>(link), event);
    return 0;
  }
  // The end is marked before the handle is told, so ReConnect never tells it a second time.
  if (EndsLink(code)) link->m_bEndTold = true;
  const int advice = TellEvent(link->m_nLinkSerial, event, value, address, data);
  if (code != EVENT_SENT && code != 0x6000000 && code != 0x9000000)
    Log(kTraceLevel, "session::OnSessionEventNotify %p %p N=%x E=%x D=%d R=%d\r\n", static_cast<void*>(this),
        static_cast<void*>(link), State(), event, static_cast<int>(value), advice);
  // Only after the handle heard the ending event does the link leave the active slot, and its
  // advice then applies to the session.
  if (EndsLink(code)) SetActiveLink(nullptr, link);
  _HandleEventReturn(advice);
  return advice;
}

int CClientSession::OnTestEvent(CNetBaseHandle* link, unsigned int code, CAddressInfo* address) {
  int result = 0;
  if (code == EVENT_CONNECTED) {
    // A test link that sent a connect packet waits for the server's reply; without a packet it is
    // scored with result 0 at once. Failures, disconnects and link errors are scored with fixed
    // results, and other events are ignored.
    if (OnConnectSuccess(1, link) != 0) return 1;  // the server's reply answers for the link
    result = 0;
  } else if (code == EVENT_CONNECT_FAILED) {
    result = 0x7001;
  } else if (code == EVENT_DISCONNECTED) {
    result = 0x7003;
  } else if (code == EVENT_LINK_ERROR) {
    result = 0x7000;
  } else {
    return 0;
  }
  OnTestReply(result, link, address);
  return 0;
}

int CClientSession::OnTestReply(int result, CNetBaseHandle* link, CAddressInfo* address) {
  CSingleLock lock(&m_csLock, 1);
  // Only the link's entry that has no score yet takes a result, so a second answer from the same
  // link finds nothing, its link is closed and -1 is returned.
  const auto found = std::find_if(m_lstTestLink.begin(), m_lstTestLink.end(), [&](const CTestLinkData* entry) {
    return entry->m_pNotify == link && entry->m_nScore == 0;
  });
  if (found == m_lstTestLink.end()) {
    const bool closed = _close_notify(link);
    if (m_lstTestLink.empty())
      Log(closed ? kTraceLevel : kFailureLevel,
          closed ? "session::OnTestReply empty delete Notify = %p %p %x\r\n"
                 : "session::OnTestReply empty no delete Notify = %p %p %x\r\n",
          static_cast<void*>(this), static_cast<void*>(link), result);
    else
      Log(kFailureLevel,
          closed ? "session::OnTestReply can't find delete Notify = %p %p %x\r\n"
                 : "session::OnTestReply can't find no delete Notify = %p %p %x\r\n",
          static_cast<void*>(this), static_cast<void*>(link), result);
    return -1;
  }
  CTestLinkData* entry = *found;
  m_lstTestLink.erase(found);
  const int perf = entry->SetLinkPerf(result, link->m_addrInfo, Now());
  // Answered entries first in ascending score, a new one after equal scores; waiting ones last.
  const auto place = std::find_if(m_lstTestLink.begin(), m_lstTestLink.end(),
                                  [&](const CTestLinkData* other) { return entry->Compare(*other) < 0; });
  // The entry is removed and inserted again at its sorted place, so the front of the list is
  // always the best answered address.
  m_lstTestLink.insert(place, entry);
  Log(kTraceLevel, "session::OnTestReply %p %p S=%x T=%x\r\n", static_cast<void*>(this), static_cast<void*>(link),
      result, perf);
  if (!_close_notify(link))
    Log(kFailureLevel, "session::OnTestReply no delete Notify = %p %p %x\r\n", static_cast<void*>(this),
        static_cast<void*>(link), result);
  const auto answered = std::count_if(m_lstTestLink.begin(), m_lstTestLink.end(),
                                      [](const CTestLinkData* e) { return e->IsAnswered(); });
  if ((m_nLinkMode.load() & 0xF) == LINK_FAST) {
    // Only the first answer starts the fast-connect thread; later answers just refine the order it
    // reads.
    if (answered == 1) {
      Log(kTraceLevel, "session::OnTestReply create thread %p %p \r\n", static_cast<void*>(this),
          static_cast<void*>(link));
      StartFastConnectThread();
    }
  } else if (m_fnEventNotify) {
    // The test-mode handle hears each answer, with the last-answer event once every entry has been
    // answered.
    const unsigned int event = answered == static_cast<long>(m_lstTestLink.size()) ? EVENT_TEST_LAST : EVENT_TEST_REPLY;
    m_fnEventNotify(this, event, static_cast<unsigned int>(perf), address, nullptr);
  }
  return 0;
}

void CClientSession::StartFastConnectThread() {
  // After EndFastConnect no further thread starts.
  if (m_bFastEnded) return;
  // The thread's own reference; none while the session goes (its last reference is gone).
  auto reference = std::make_unique<pendrel::CTLRefPtr<CClientSession>>(
      pendrel::CTLRefPtr<CClientSession>::TryRetain(this));
  // TryRetain fails while the session is being destroyed, and then no thread starts.
  if (*reference == nullptr) return;
  m_bFastStop = false;
  m_evFastWake.ResetEvent();  // a wake meant for an earlier thread
  {
    std::lock_guard<std::mutex> gate(m_fastGate);
    // The count grows before the thread exists, so EndFastConnect also waits for a thread that is
    // only just starting; a failed start takes the count back.
    ++m_nFastThreads;
  }
  void* thread = pendrel::TL_CreateThread(&CClientSession::ConnectFastThreadProc, reference.get(), &m_nFastThreadID);
  if (thread == nullptr) {
    FastThreadEnded();
    return;
  }
  // On success the heap-held reference belongs to the thread, which frees it when it ends.
  reference.release();
  pthread_detach(reinterpret_cast<pthread_t>(thread));
}

void CClientSession::FastThreadEnded() {
  std::lock_guard<std::mutex> gate(m_fastGate);
  // The last thread to end wakes the waiters in EndFastConnect.
  if (--m_nFastThreads == 0) m_fastIdle.notify_all();
}

void CClientSession::EndFastConnect() {
  {
    CSingleLock lock(&m_csLock, 1);
    m_bFastEnded = true;
    m_bFastStop = true;
    m_nFastThreadID = 0;  // a thread not yet deciding never does
    m_evFastWake.SetEvent();
  }
  // A fast-connect thread of this session that ends its own module does not wait for itself.
  const int own = t_fastConnectOf == this ? 1 : 0;
  std::unique_lock<std::mutex> gate(m_fastGate);
  // Returns only when no fast-connect thread is left, apart from the caller's own.
  m_fastIdle.wait(gate, [&] { return m_nFastThreads == own; });
}

void* CClientSession::ConnectFastThreadProc(void* reference) {
  const std::unique_ptr<pendrel::CTLRefPtr<CClientSession>> holder(
      static_cast<pendrel::CTLRefPtr<CClientSession>*>(reference));
  // The reference in holder keeps the session alive until the procedure returns.
  CClientSession* self = *holder;
  t_fastConnectOf = self;
  Log(kTraceLevel, "session::ConnectFastThreadProc begin %p \r\n", static_cast<void*>(self));
  // Close stops the thread without a decision.
  self->m_evFastWake.Lock(g_fastConnectDelayMs.load());
  if (!self->m_bFastStop) self->ConnectFast();
  Log(kTraceLevel, "session::ConnectFastThreadProc end %p \r\n", static_cast<void*>(self));
  t_fastConnectOf = nullptr;
  self->FastThreadEnded();  // the reference goes only after this
  return nullptr;
}

int CClientSession::ConnectFast() {
  int result = 0;
  {
    CSingleLock lock(&m_csLock, 1);
    // Only the thread whose id the session last recorded may decide; Close and EndFastConnect zero
    // it.
    if (m_lstTestLink.empty() || pendrel::TL_GetCurrentThreadId() != m_nFastThreadID) return -1;
    const CTestLinkData* best = m_lstTestLink.front();
    CAddressInfo winner;
    // The winner's address is copied before Close, as Close frees the test entries, best among
    // them.
    const bool success = best->IsAnswered() && best->CopyAddressInfo(winner);
    // Close must come while the mode is still fast, since only in test mode does it close the test
    // links and stop further decisions.
    Close(2);
    // Clearing the mode nibble takes the session out of test mode before it connects to the
    // winner, which is moved to the front of the address list.
    m_nLinkMode = m_nLinkMode.load() & ~0xFu;
    m_nStatus = 0;
    Log(kTraceLevel, "session::ConnectFast %p success=%d\r\n", static_cast<void*>(this), success ? 1 : 0);
    m_nFastThreadID = 0;
    if (success) {
      m_nGroup = winner.m_nGroup;
      m_arrAddress.SetAddressFirst(winner);
      return _StartConnect();
    }
    // With no delegate to ask, a failed choice stops the session's automatic reconnects.
    if (!m_fnEventNotify) {
      m_nStatus = m_nStatus.load() | STATUS_STOP;
      return 0;
    }
  }
  // With no test answered, the handle is told of a connect failure with value 7, and its advice
  // applies only while no link is active.
  const int advice = TellEvent(LastLinkSerial(), EVENT_CONNECT_FAILED, 7, nullptr, nullptr);
  CSingleLock lock(&m_csLock, 1);
  _HandleToldEventReturn(nullptr, advice);
  return result;
}

int CClientSession::OnReceiveData(CNetBaseHandle* link, const char* data, int length, int flag) {
  // A connected session passes data on; otherwise the bytes are the server's reply to the connect
  // packet.
  if (IsConnected()) {
    {
      CSingleLock lock(&m_csLock, 1);
      // Data from any link but the active one is dropped and its link closed.
      if (link != m_pActiveLink.load()) {
        // Bytes of an earlier link (another server) never pass for current data.
        Log(kFailureLevel, "session::OnReceiveData stale link %p %p\r\n", static_cast<void*>(this),
            static_cast<void*>(link));
        _close_notify(link);
        return 0;
      }
      // Received data refreshes the state tick.
      m_dwStateTick = Now();
    }
    return m_fnReceiveData ? m_fnReceiveData(this, data, length, flag) : 0;
  }
  CAddressInfo address = link->m_addrInfo;
  pendrel::CString text;
  int check = 0;
  if (m_fnServerReply) {
    text = address.toString();
    check = m_fnServerReply(this, data, length, text);
  }
  Log(kTraceLevel, "session::OnReceiveData %p %p %p R=%d T=%s\r\n", static_cast<void*>(this),
      static_cast<void*>(link), static_cast<const void*>(data), check, text.c_str());
  if (IsTestMode()) {
    // The low 16 bits of the check are read as signed, e.g. 0x0001FFFF gives -1, and any negative
    // value is scored as a failure.
    const short low = static_cast<short>(check & 0xFFFF);
    OnTestReply(low < 0 ? 0x7002 : low, link, &address);
    return 0;
  }
  {
    CSingleLock lock(&m_csLock, 1);
    if (link != m_pActiveLink.load()) {
      if (!_close_notify(link))
        Log(kFailureLevel, "session::OnReceiveData no delete 2 %p %p %p\r\n", static_cast<void*>(this),
            static_cast<void*>(link), static_cast<const void*>(data));
      return 0;
    }
    // A negative check keeps the delegate's text as the session's last error.
    if (check < 0) m_strLastError = text;
  }
  if (check < 0) {
    const int advice = TellEvent(link->m_nLinkSerial, EVENT_REPLY_REFUSED, static_cast<unsigned int>(check), &address,
                                 nullptr);
    CSingleLock lock(&m_csLock, 1);
    // The advice applies only if this link is still active after the handle was told.
    _HandleToldEventReturn(link, advice);
    // A link whose lock is busy goes to the no-delete set to be closed again by the timer;
    // otherwise it leaves the active slot at once.
    if (link->Close(2) == pendrel::TL_NET_LOCK_BUSY) {
      m_setNoDeleteNotify.insert(link);
      Log(kFailureLevel, "session::OnReceiveData no delete %p %p R=%d\r\n", static_cast<void*>(this),
          static_cast<void*>(link), check);
    } else {
      SetActiveLink(nullptr, link);
    }
    Log(kTraceLevel, "session::OnReceiveData %p %p R=%d\r\n", static_cast<void*>(this), static_cast<void*>(link),
        check);
    return -1;
  }
  {
    CSingleLock lock(&m_csLock, 1);
    if (link != m_pActiveLink.load()) {
      Log(kTraceLevel, "session::OnReceiveData close notify %p %p R=%d\r\n", static_cast<void*>(this),
          static_cast<void*>(link), check);
      _close_notify(link);
      return -1;
    }
    SetState(STATE_CONNECTED);
  }
  // The reply text is handed over with the event only when its first character has code 7;
  // otherwise the data is null.
  void* reply = !text.IsEmpty() && text[0] == 7 ? const_cast<char*>(text.c_str()) : nullptr;
  TellEvent(link->m_nLinkSerial, EVENT_CONNECTED, static_cast<unsigned int>(check), &address, reply);
  return 1;
}

int CClientSession::OnTimer() {
  const TimerStep step = DecideTimerStep();
  // A held session skips the tidying too.
  if (step == TimerStep::kHold) return 0;
  if (step == TimerStep::kConnectNext) _ConnectNext();
  // Tidying order: retry closing busy links, delete the quiet links waiting in the delete set,
  // then try the process-wide orphans.
  _check_no_delete_notify();
  _clear_delete_notify();
  DeleteQuietOrphans();
  return 0;
}

// Under the lock, as the state and its tick change together: a link that another thread starts
// meanwhile is never judged by its predecessor's tick, nor closed in its place.
CClientSession::TimerStep CClientSession::DecideTimerStep() {
  CSingleLock lock(&m_csLock, 1);
  const unsigned int status = m_nStatus.load();
  // Test mode, a session marked for death and a closing link hold the timer.
  if (IsTestMode() || (status & STATUS_DEATH) != 0 || State() == STATE_CLOSING) {
    if (Elapsed(m_dwStateTick, kQuietLogMs))
      Log(kTraceLevel, "session::OnTimer death or closeing or test %p %p %x %x\r\n", static_cast<void*>(this),
          static_cast<void*>(m_pActiveLink.load()), status, m_nLinkMode.load());
    return TimerStep::kHold;
  }
  if (IsConnected()) {
    SendIdleWhenDue();
  } else if (IsNeedReconnect()) {
    // A reconnect comes more than 10000 ms after the last state change unless the link mode
    // forbids it; advice 1 zeroes the tick this waits from.
    if ((m_nLinkMode.load() & MODE_NO_RECONNECT) == 0 && Elapsed(m_dwStateTick, kReconnectWaitMs)) {
      Log(kTraceLevel, "session::OnTimer reconnect %p\r\n", static_cast<void*>(this));
      return TimerStep::kConnectNext;
    }
  } else if (IsConnecting()) {
    // A connect still under way after 6000 ms is dropped and the next address tried, unless the
    // link mode disables the timeout.
    if ((m_nLinkMode.load() & MODE_NO_CONNECT_TIMEOUT) == 0 && Elapsed(m_dwStateTick, kConnectTimeoutMs)) {
      Log(kTraceLevel, "session::OnTimer connecting %p\r\n", static_cast<void*>(this));
      Close(2);
      return TimerStep::kConnectNext;
    }
  } else if (Elapsed(m_dwStateTick, kQuietLogMs)) {
    Log(kTraceLevel, "session::OnTimer unknown %p %p %x\r\n", static_cast<void*>(this),
        static_cast<void*>(m_pActiveLink.load()), status);
  }
  return TimerStep::kTidy;
}

void CClientSession::SendIdleWhenDue() {
  // The idle packet is the four bytes of the last send tick, sent with flags 0; the next one is
  // due 30000 ms after that tick, which only a sent event refreshes.
  if (!Elapsed(m_dwLastSendTick, kIdleSendMs)) return;
  const unsigned int stamp = m_dwLastSendTick;
  const int result = Send(reinterpret_cast<const char*>(&stamp), sizeof(stamp), 0);
  Log(kTraceLevel, "session::OnTimer send idle %p send return %d\r\n", static_cast<void*>(this), result);
}

// Visits the test entries with a valid address in list order, best answered first, and returns how
// many were visited.
int CClientSession::GetTestResult(fastdelegate::FastDelegate3<const char*, unsigned short, int, int> visit) {
  CSingleLock lock(&m_csLock, 1);
  int calls = 0;
  for (const CTestLinkData* entry : m_lstTestLink) {
    if (!entry->m_addrInfo.IsValid()) continue;
    visit(entry->m_addrInfo.m_szAddress, entry->m_addrInfo.m_nPort, entry->m_nScore);
    ++calls;
  }
  return calls;
}
