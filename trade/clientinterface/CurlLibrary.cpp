#include "clientinterface/CurlLibrary.h"

#include <dlfcn.h>

namespace {

// Binds one function by its name; false, with the reason, when the library lacks it.
template <typename Function>
bool Bind(void* handle, const char* file, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function == nullptr) error = std::string(file) + " has no " + name;
  return function != nullptr;
}

struct LoadedCurl {
  CurlLibrary library;
  bool loaded = false;
  std::string error;

  LoadedCurl() { loaded = library.Open(CurlLibrary::FileName, error); }
};

const LoadedCurl& Loaded() {
  static const LoadedCurl curl;
  return curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() { return Loaded().loaded ? &Loaded().library : nullptr; }

const std::string& CurlLibrary::LoadError() { return Loaded().error; }

bool CurlLibrary::Open(const char* file, std::string& error) {
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : std::string("cannot load ") + file;
    return false;
  }
  CURLcode (*global_init)(long) = nullptr;
  const bool bound = Bind(handle, file, "curl_global_init", global_init, error) &&
                     Bind(handle, file, "curl_easy_init", easy_init, error) &&
                     Bind(handle, file, "curl_easy_cleanup", easy_cleanup, error) &&
                     Bind(handle, file, "curl_easy_setopt", easy_setopt, error) &&
                     Bind(handle, file, "curl_easy_getinfo", easy_getinfo, error) &&
                     Bind(handle, file, "curl_easy_perform", easy_perform, error) &&
                     Bind(handle, file, "curl_easy_strerror", easy_strerror, error) &&
                     Bind(handle, file, "curl_easy_option_by_id", easy_option_by_id, error) &&
                     Bind(handle, file, "curl_slist_append", slist_append, error) &&
                     Bind(handle, file, "curl_slist_free_all", slist_free_all, error);
  if (!bound) {
    *this = CurlLibrary();
    dlclose(handle);
    return false;
  }
  // libcurl's global set-up is not thread-safe: done here, before any handle.
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    error = std::string(file) + ": libcurl's global set-up failed";
    return false;
  }
  return true;
}
