#pragma once
// The pool of a multi-host HTTP request: each thread runs the owner's request once.

#include "clientinterface/CTLThreadPool.h"

class CTLHttpRequest;

class CAsyncRequest : public CTLThreadPool {
 public:
  CAsyncRequest(const char* name, CTLHttpRequest* owner) : CTLThreadPool(name), m_pOwner(owner) {}
  ~CAsyncRequest() override;

  void Run() override;

 private:
  CTLHttpRequest* m_pOwner;
};
