#include "clientinterface/CHandleHttpEvent.h"

#include <cstdlib>

#include "clientinterface/CClientHandle.h"
#include "clientinterface/CH_COMM_EVENT.h"
#include "clientinterface/CTLHttpRequest.h"

namespace {

CH_COMM_EVENT HttpRecord(unsigned int eventCode, CTLHttpRequest* request) {
  CH_COMM_EVENT record(eventCode, CClientHandle::HttpRequestID(request), request->GetUserValue());
  record.m_dwCommID = 0;
  return record;
}

}  // namespace

void CHandleHttpEvent::OnHttpEvent(CTLHttpRequest* request, unsigned int event, void*, unsigned int) {
  CClientHandle* handle = m_pHandle.load();
  if (handle == nullptr || request == nullptr) return;
  CH_COMM_EVENT record = HttpRecord(EVENT_HTTP, request);
  handle->OnHttpEvent(&record, event);
}

void CHandleHttpEvent::OnReceiveData(CTLHttpRequest* request, const char* data, unsigned long length) {
  CClientHandle* handle = m_pHandle.load();
  if (handle == nullptr || request == nullptr) return;
  if (data != nullptr && length != 0) {
    CH_COMM_EVENT record = HttpRecord(EVENT_PROGRESS, request);
    const auto contentLength =
        static_cast<unsigned int>(std::strtoul(request->GetResponseHeader("Content-Length").c_str(), nullptr, 10));
    const auto received = static_cast<unsigned int>(request->GetDataBufferLength());
    handle->OnHttpEvent(&record, contentLength << 16 | (received & 0xFFFFu));
    return;
  }
  CH_COMM_EVENT record = HttpRecord(EVENT_HTTP_DATA, request);
  unsigned long size = 0;
  const char* body = request->GetDataBufferEvil(size);
  handle->OnHttpReceiveData(&record, body, static_cast<int>(size));
}
