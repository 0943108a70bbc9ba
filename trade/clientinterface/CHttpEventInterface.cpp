#include "clientinterface/CHttpEventInterface.h"

void CHttpEventInterface::OnHttpEvent(CTLHttpRequest*, unsigned int, void*, unsigned int) {}

unsigned int CHttpEventInterface::ReadData(const char*&, unsigned int, unsigned int) { return 0; }
