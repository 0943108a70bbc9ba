/*
 * Keeps targets in a map created on first use, so registrations from static initializers work in
 * any order.
 */
#include "FuzzTargetRegistry.h"

namespace {
std::map<std::string, FuzzTargetFunction>& registry()
{
    static std::map<std::string, FuzzTargetFunction> targets;
    return targets;
}
}

bool registerFuzzTarget(const char* name, FuzzTargetFunction function)
{
    // A duplicate name keeps the first function.
    return registry().emplace(name, function).second;
}

const std::map<std::string, FuzzTargetFunction>& fuzzTargets() { return registry(); }
