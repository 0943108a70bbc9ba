/*
 * Sets the request's module-function class first, then "func_name", then each given pair in the
 * vector's order, converting each value through the tools C-string conversion.
 */
#include "Trade/ModuleFunctionRequest.h"

#include "Trade/tools.h"

#include "clientinterface/CQLBaseRequest.h"

void ModuleFunctionRequest::prepare(CQLBaseRequest& request, const char* name, const Values& values)
{
    request.SetRequestType(CQLBaseRequest::REQUEST_MODULE_FUNCTION, CQLBaseRequest::REQUEST_CLASS_MASK);
    request.SetValue("func_name", name);
    for (const auto& [key, value] : values)
        request.SetValue(key, tools::NSString2CString(value).constData());
}
