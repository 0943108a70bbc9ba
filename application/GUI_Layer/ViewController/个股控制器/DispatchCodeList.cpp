#include "DispatchCodeList.h"

#include "RequestCodeListModule.h"

DispatchCodeList::~DispatchCodeList()
{
    // Each call takes the module off m_modules.
    while (!m_modules.empty())
        m_modules.front()->setDispatchCodeListDelegate(nullptr);
}
