#pragma once
// A session whose links are objects of Link, made with the link-mode word Mode.

#include "clientinterface/CClientSession.h"

template <class Link, unsigned int Mode>
class CTemplateSession : public CClientSession {
 public:
  CTemplateSession() { m_nLinkMode = Mode; }
  CNetBaseHandle* CreateNewNotify() override { return new Link; }
};
