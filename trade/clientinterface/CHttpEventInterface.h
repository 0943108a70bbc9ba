#pragma once
// What a user of HTTP requests hears from them. Every call comes on the thread that runs the
// transfer (the caller's or a pool thread), from inside the transfer.

class CTLHttpRequest;

class CHttpEventInterface {
 public:
  virtual ~CHttpEventInterface() = default;

  // Event 100: a transfer has ended, successfully or not.
  virtual void OnHttpEvent(CTLHttpRequest* request, unsigned int event, void* data, unsigned int length);
  // Request-body bytes of a streamed upload: points buffer at up to room bytes, the offset-th
  // byte of the body first; the count supplied, 0 ending the body.
  virtual unsigned int ReadData(const char*& buffer, unsigned int offset, unsigned int room);
  // A piece of the response body; null and 0 once more when the transfer has completed.
  virtual void OnReceiveData(CTLHttpRequest* request, const char* data, unsigned long length) = 0;
  // The response headers are complete; 0 stops the transfer.
  virtual int OnFinishSendRequest(CTLHttpRequest* request) = 0;

  static constexpr unsigned int EVENT_FINISHED = 100;
};
