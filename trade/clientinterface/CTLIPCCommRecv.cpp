/*
 * Base receiver that can be created by class name; every operation answers -1 and Stop does
 * nothing.
 */
#include "clientinterface/CTLIPCCommRecv.h"

TL_IMPLEMENT_DYNCREATE(CTLIPCCommRecv, pendrel::CTLObject)

int CTLIPCCommRecv::IPC_Recv(char*, int, unsigned int) { return -1; }

int CTLIPCCommRecv::Start() { return -1; }

void CTLIPCCommRecv::Stop() {}

int CTLIPCCommRecv::GetMaxDataSize() { return -1; }
