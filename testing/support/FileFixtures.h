#pragma once
// Small file fixtures of the library tests.

#include <string>
#include <vector>

namespace testsupport {

// Makes (or cuts) the file to size bytes without writing them: a sparse file on file systems
// that have holes. False on failure.
bool MakeSparseFile(const std::string& path, long size);

// File names that a shell would take apart or run: a blank, a quote, a semicolon, command
// substitutions (both forms would create a file "pwned"), a newline and a leading '-'.
const std::vector<std::string>& HostileFileNames();

}  // namespace testsupport
