#pragma once
// The packet filter a link user installs on a notify (util/xml/CTLNetNotify.h): it frames
// outgoing data, cuts whole packets out of the incoming byte stream and may run an opening
// handshake. The notify owns its filter and calls it on the link's threads under the link's lock.

#include "file/CTLObject.h"

namespace pendrel {

class CTLSmartBuffer;

// Results of OnReadData.
constexpr int TL_FILTER_PASS = 0;           // hand the incoming bytes on unchanged
constexpr int TL_FILTER_PACKET = 1;         // out holds one whole packet, more may follow
constexpr int TL_FILTER_INCOMPLETE = 2;     // a packet is still incomplete (progress notice)
constexpr int TL_FILTER_LAST_PACKET = 3;    // out holds the last whole packet of this read
constexpr int TL_FILTER_HANDSHAKE_DONE = 4; // the handshake reply arrived
constexpr int TL_FILTER_SEND_BACK = 5;      // out holds bytes to send back to the peer
// Any other result: bytes were refused (a damaged frame, dropped). The notify reports it and asks
// again for the frames behind it while TL_FILTER_PROP_BUFFERED keeps dropping.
// Results of OnWriteData: 0 sends the bytes as given, 2 or 3 sends out instead.
// Properties of GetProperty.
constexpr int TL_FILTER_PROP_EXPECTED = 1;  // bytes expected of the current packet
constexpr int TL_FILTER_PROP_BUFFERED = 2;  // bytes buffered so far
constexpr int TL_FILTER_PROP_LENGTH_BIAS = 3; // subtracted in the hidden length word

class CTLPackFilter : public CTLObject {
 public:
  // data null and length 0 ask for the next packet already buffered.
  virtual int OnReadData(const char* data, int length, CTLSmartBuffer& out) = 0;
  virtual int OnWriteData(const char* data, int length, unsigned int flags, CTLSmartBuffer& out) = 0;
  // 5 with the opening bytes in out to start a handshake; 0 for none.
  virtual int OnHandshake(CTLSmartBuffer& out);
  // A new filter of the same kind and settings, owned by the caller.
  virtual CTLPackFilter* Construct() = 0;
  // Clears the per-connection state.
  virtual void ResetFilter();
  // Copies the other filter's settings into this one.
  virtual void Clone(CTLPackFilter* other);
  virtual int GetProperty(int property);
};

}  // namespace pendrel
