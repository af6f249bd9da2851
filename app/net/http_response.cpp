/*
 * Compares header names without regard to case and looks up an answer's headers that way.
 */
#include <algorithm>
#include <cctype>

#include "net/http_client.h"

namespace orvane {

bool sameHeaderName(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of b as a has; tolower
    // is undefined for negative char values, hence the casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string HttpResponse::header(std::string_view name) const {
    auto it =
        std::find_if(headers.begin(), headers.end(), [name](const auto& h) { return sameHeaderName(h.first, name); });
    return it == headers.end() ? std::string() : it->second;
}

}  // namespace orvane
