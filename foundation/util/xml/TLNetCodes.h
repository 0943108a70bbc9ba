#pragma once
// Result codes, status values and event flags of the TCP links (util/xml/socket_link.h) and their
// notify objects (util/xml/CTLNetNotify.h). Operations answer 0 or a count on success, one of the
// 0x8007xxxx codes below on failure.

namespace pendrel {

// Result codes.
constexpr int TL_NET_CONNECT_FAILED = static_cast<int>(0x80070001);
// The queue a new record goes to already holds m_lMaxPacket records, or no block could be had.
constexpr int TL_NET_SEND_QUEUE_FULL = static_cast<int>(0x80070002u);
constexpr int TL_NET_START_FAILED = static_cast<int>(0x80070006);
constexpr int TL_NET_ACCEPT_FAILED = static_cast<int>(0x80070008);
constexpr int TL_NET_HOST_NOT_RESOLVED = static_cast<int>(0x80070009);
constexpr int TL_NET_BIND_FAILED = static_cast<int>(0x8007000A);
constexpr int TL_NET_LISTEN_FAILED = static_cast<int>(0x8007000B);
constexpr int TL_NET_CLOSING = static_cast<int>(0x8007000C);
constexpr int TL_NET_CONNECTING = static_cast<int>(0x8007000D);
constexpr int TL_NET_ALREADY_LISTENING = static_cast<int>(0x8007000E);
constexpr int TL_NET_NOT_CONNECTED = static_cast<int>(0x8007000F);
constexpr int TL_NET_CLOSE_DEFERRED = static_cast<int>(0x80070010);
constexpr int TL_NET_NO_LINK = static_cast<int>(0x80070011);
constexpr int TL_NET_BAD_OPTION = static_cast<int>(0x80070012);
constexpr int TL_NET_ALREADY_CONNECTED = static_cast<int>(0x80070013);
constexpr int TL_NET_EMPTY_HOST = static_cast<int>(0x80070014);
constexpr int TL_NET_ZERO_PORT = static_cast<int>(0x80070015);
constexpr int TL_NET_NO_PROXY = static_cast<int>(0x80070017);
constexpr int TL_NET_HANDSHAKE_PENDING = static_cast<int>(0x80070018);
constexpr int TL_NET_PROXY_REQUEST_FAILED = static_cast<int>(0x80070019);
constexpr int TL_NET_FILTER_REFUSED_SEND = static_cast<int>(0x8007001A);
constexpr int TL_NET_FILTER_REFUSED_RECEIVE = static_cast<int>(0x8007001B);
constexpr int TL_NET_SOCKET_FAILED = static_cast<int>(0x8007001C);
constexpr int TL_NET_LOCK_BUSY = static_cast<int>(0x8007001D);

// Link status values (GetNetStatus / GetLinkStatus).
constexpr unsigned int TL_LINK_IDLE = 0;
constexpr unsigned int TL_LINK_CONNECTING = 1;
constexpr unsigned int TL_LINK_CONNECTED = 2;
constexpr unsigned int TL_LINK_READY = 3;
constexpr unsigned int TL_LINK_CLOSING = 0x10;
constexpr unsigned int TL_LINK_DEAD = 0x20;

// Event kinds of m_dgNetEvent, in the top byte.
constexpr unsigned int TL_NET_EVENT_CONNECT = 0x1000000;
constexpr unsigned int TL_NET_EVENT_RECEIVE = 0x2000000;
constexpr unsigned int TL_NET_EVENT_RECEIVING = 0x3000000;
constexpr unsigned int TL_NET_EVENT_SEND = 0x4000000;
constexpr unsigned int TL_NET_EVENT_DISCONNECT = 0x5000000;
constexpr unsigned int TL_NET_EVENT_IDLE = 0x6000000;
constexpr unsigned int TL_NET_EVENT_ERROR = 0x7000000;

// Flags passed with the events.
constexpr unsigned int TL_NET_FLAG_SUCCESS = 0x1;
constexpr unsigned int TL_NET_FLAG_PEER_CLOSED = 0x2;
constexpr unsigned int TL_NET_FLAG_PROXY_ERROR = 0x4;
constexpr unsigned int TL_NET_FLAG_PACKET = 0x8;
constexpr unsigned int TL_NET_FLAG_FILTER_ERROR = 0x10;
constexpr unsigned int TL_NET_FLAG_VIA_PROXY = 0x20;
constexpr unsigned int TL_NET_FLAG_CONNECT_FAILED = 0x40;
constexpr unsigned int TL_NET_FLAG_LISTENING = 0x80;
constexpr unsigned int TL_NET_FLAG_PROXY_CONNECT_FAILED = 0x100;
constexpr unsigned int TL_NET_FLAG_PROXY_DROPPED = 0x200;
constexpr unsigned int TL_NET_FLAG_PROXY_SENT = 0x400;
constexpr unsigned int TL_NET_FLAG_ACCEPT_FAILED = 0x100000;
constexpr unsigned int TL_NET_FLAG_CHECK_CLOSED = 0x400000;

// Close flags: bit 0 closes after the queued data is sent, bit 1 detaches the notify.
constexpr unsigned int TL_CLOSE_AFTER_SEND = 0x1;
constexpr unsigned int TL_CLOSE_DETACH = 0x2;

// Link options.
constexpr int TL_LINK_OPTION_QUEUE_INFO = 143;
constexpr int TL_LINK_OPTION_WAIT_BUDGET = 144;

}  // namespace pendrel
