#pragma once

// Owning handles for libcurl objects, so that every path releases them.

#include <curl/curl.h>

#include <memory>

namespace orvane {

struct CurlEasyFree {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct CurlMultiFree {
    void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
struct CurlSlistFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyFree>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiFree>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistFree>;

// Initialises libcurl for the process once (not thread-safe before the first call;
// the application calls it from its one event-loop thread).
void curlGlobalInit();

}  // namespace orvane
