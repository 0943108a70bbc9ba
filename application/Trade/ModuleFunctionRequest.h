#pragma once

#include <QString>

#include <utility>
#include <vector>

class CQLBaseRequest;

// Fills an engine request as a module function: the module-function class, "func_name" and the
// given keys with their values as GB18030 texts.
class ModuleFunctionRequest
{
public:
    using Values = std::vector<std::pair<const char*, QString>>;

    ModuleFunctionRequest() = delete;

    static void prepare(CQLBaseRequest& request, const char* name, const Values& values);
};
