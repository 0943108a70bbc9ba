#pragma once
// One session a send reaches, named by the client handle's PreSendData, with the bytes for it.

#include "util/CTLSmartBuffer.h"

struct CH_SendParam {
  unsigned int m_dwSessionID = 0;
  pendrel::CTLSmartBuffer m_buffer;
};
