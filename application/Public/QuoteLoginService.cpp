/*
 * Supplies the default quote login service, which is the QVLoginManager's shared instance.
 */
#include "Public/QuoteLoginService.h"

#include "Public/QVLoginManager.h"

QuoteLoginService::~QuoteLoginService() = default;

QuoteLoginService& QuoteLoginService::sharedInstance()
{
    return QVLoginManager::shareInstance();
}
