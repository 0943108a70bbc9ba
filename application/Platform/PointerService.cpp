/*
 * Creates the shared CursorPointerService on first use; it is never deleted.
 */
#include "Platform/PointerService.h"

#include "Platform/CursorPointerService.h"

PointerService& PointerService::sharedInstance()
{
    static CursorPointerService* const instance = new CursorPointerService;
    return *instance;
}
