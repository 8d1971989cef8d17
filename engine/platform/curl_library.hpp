#pragma once
// libcurl, opened the first time a download needs it rather than when the game starts: a
// run that fetches nothing (most headless runs) never maps it and the libraries it pulls in.
// web.cpp includes this in place of <curl/curl.h>; its curl_* calls then go through the
// functions of the opened library. Where libcurl cannot be opened, every call fails as
// libcurl itself would without memory (no handles, error codes), after one log line.
#include <curl/curl.h>

namespace engine::curl_library {

struct Functions {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_free) free;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
  decltype(&::curl_multi_cleanup) multi_cleanup;
};

// Opens libcurl on the first call (from any thread); the same functions ever after.
const Functions& functions();

}  // namespace engine::curl_library

#ifndef SEAWICK_CURL_LIBRARY_ITSELF
// (curl.h defines these two as calls of themselves, to count their arguments.)
#undef curl_easy_setopt
#undef curl_easy_getinfo
#define curl_global_init engine::curl_library::functions().global_init
#define curl_easy_init engine::curl_library::functions().easy_init
#define curl_easy_setopt engine::curl_library::functions().easy_setopt
#define curl_easy_getinfo engine::curl_library::functions().easy_getinfo
#define curl_easy_strerror engine::curl_library::functions().easy_strerror
#define curl_easy_cleanup engine::curl_library::functions().easy_cleanup
#define curl_free engine::curl_library::functions().free
#define curl_url engine::curl_library::functions().url
#define curl_url_set engine::curl_library::functions().url_set
#define curl_url_get engine::curl_library::functions().url_get
#define curl_url_cleanup engine::curl_library::functions().url_cleanup
#define curl_multi_init engine::curl_library::functions().multi_init
#define curl_multi_add_handle engine::curl_library::functions().multi_add_handle
#define curl_multi_remove_handle engine::curl_library::functions().multi_remove_handle
#define curl_multi_perform engine::curl_library::functions().multi_perform
#define curl_multi_info_read engine::curl_library::functions().multi_info_read
#define curl_multi_poll engine::curl_library::functions().multi_poll
#define curl_multi_wakeup engine::curl_library::functions().multi_wakeup
#define curl_multi_cleanup engine::curl_library::functions().multi_cleanup
#endif
