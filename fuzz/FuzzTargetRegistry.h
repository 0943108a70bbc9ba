#pragma once

#include "FuzzTarget.h"

#include <map>
#include <string>

// The fuzz targets linked into the replay test, by name.
const std::map<std::string, FuzzTargetFunction>& fuzzTargets();
