/*
 * Runs libcurl's global initialisation on the first call and skips it afterwards.
 */
#include "net/curl_handle.h"

#include <mutex>

namespace orvane {

void curlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace orvane
