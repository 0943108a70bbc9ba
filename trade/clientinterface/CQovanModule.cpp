#include "clientinterface/CQovanModule.h"

#include "clientinterface/CQovanHandle.h"
#include "clientinterface/CQovanNetHandle.h"
#include "clientinterface/CTemplateSession.h"

CClientHandle* CQovanModule::CreateClientHandle() { return new CQovanHandle; }

CClientSession* CQovanModule::_CreateNewSession() { return new CTemplateSession<CQovanNetHandle, 0u>; }
