#pragma once
// The per-user folder that holds the registry files and the lock file of the shared-memory key
// store: $XDG_DATA_HOME/qovan_reg/ when that variable holds an absolute path, else
// ~/.local/share/qovan_reg/ (the home from HOME, or from the password database when HOME is not
// set). The variables are read at every call, so tests point the folder at a temporary one.
// Thread safety: any thread, as long as nobody changes the environment meanwhile.

#include <string>

namespace pendrel {

// The folder's path ending in '/'; empty when no home can be found.
std::string TL_GetRegistryFolder();

// Makes the folder when it is missing (mode 0700; missing parents 0755) and returns its path;
// empty when there is no folder and it cannot be made.
std::string TL_MakeRegistryFolder();

}  // namespace pendrel
