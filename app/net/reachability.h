#pragma once

#include <chrono>
#include <string>

#include "core/future.h"

namespace orvane {

// Whether a host can be reached now: a TCP connection is opened and closed again at once.
class Reachability {
public:
    // The host of `address` on its port (an explicit port, else 80 for http and 443 for
    // https). True once connected; false when refused, unresolved, unreachable or not
    // connected within `timeout`. Never fails.
    static Future<bool> probe(const std::string& address, std::chrono::milliseconds timeout);
};

}  // namespace orvane
