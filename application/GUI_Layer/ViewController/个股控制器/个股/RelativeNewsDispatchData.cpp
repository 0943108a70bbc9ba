#include "RelativeNewsDispatchData.h"

#include "RelativeNewsRequestModule.h"

RelativeNewsDispatchData::~RelativeNewsDispatchData()
{
    // Each call takes the module off m_modules.
    while (!m_modules.empty())
        m_modules.front()->setNewsDelegate(nullptr);
}
