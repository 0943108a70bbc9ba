#pragma once
// libcurl, loaded on first use rather than at the program's start: it and the dozen and more
// libraries it brings in (TLS, SSH, LDAP, IDN, HTTP/2 ...) serve only HTTP transfers, and the
// dynamic loader's work on them cost the login window a good part of its start-up time.
// The library is opened once, every function bound at once and no symbol made global, and its
// global set-up is run then; it stays loaded for the life of the process.
// Thread safety: Get() and LoadError() from any thread, Get() loading at most once.

#include <curl/curl.h>

#include <string>

struct CurlLibrary {
  // The file Get() opens: the soname of libcurl's ABI 4, which every version since 7.16 keeps.
  static constexpr const char* FileName = "libcurl.so.4";

  CURL* (*easy_init)() = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  const curl_easyoption* (*easy_option_by_id)(CURLoption) = nullptr;
  curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(curl_slist*) = nullptr;

  // The process's libcurl, or null when it cannot be loaded; the same answer every time.
  static const CurlLibrary* Get();
  // Why Get() answers null; empty when it does not.
  static const std::string& LoadError();

  // Opens file, binds every function and runs the global set-up; false, with the reason in error,
  // when the file cannot be loaded, lacks a function or fails its set-up. Not thread-safe (the
  // set-up is not): Get() calls it once.
  bool Open(const char* file, std::string& error);
};
