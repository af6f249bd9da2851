/*
 * Provides the text work behind requests and answers: percent coding, header and query lookups,
 * and builders for JSON, plain and error replies. A request keeps its query encoded, and each
 * lookup splits and decodes it again through splitQuery, so a change to `query` shows in the next
 * lookup. Header names and authorization schemes match regardless of case, while query names must
 * match exactly after decoding.
 */
#include "http_exchange.h"

#include <algorithm>
#include <cctype>

namespace orvane::localcloud {

namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter too: tolower is undefined for negative char values.
bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits before decoding, so an encoded "%26" inside a value does not end it. "a=1&&b" gives (a,
// 1) and (b, empty): empty parts are skipped, and a name without "=" gets an empty value. Only the
// first "=" separates, so "t=x=y" gives t the value "x=y".
std::vector<std::pair<std::string, std::string>> splitQuery(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> items;
    std::size_t start = 0;
    while (start <= query.size() && !query.empty()) {
        auto end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        auto part = query.substr(start, end - start);
        if (!part.empty()) {
            auto eq = part.find('=');
            if (eq == std::string::npos)
                items.emplace_back(percentDecode(part, true), "");
            else
                items.emplace_back(percentDecode(part.substr(0, eq), true), percentDecode(part.substr(eq + 1), true));
        }
        start = end + 1;
        if (end == query.size()) break;
    }
    return items;
}

}  // namespace

std::string percentDecode(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Needs two characters after the "%". "%2F" becomes 2 * 16 + 15 = 47, a slash; a cut-off
        // "%4" or a non-hex "%zz" stays as it is.
        if (c == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

std::string percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 128 up give table indexes from 0 to 15 below.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string HttpServerRequest::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (sameText(k, name)) return v;
    return {};
}

std::string HttpServerRequest::queryItem(const std::string& name) const {
    for (const auto& [k, v] : splitQuery(query))
        if (k == name) return v;
    return {};
}

// Tells "?name=" from a missing name, which queryItem() answers alike with an empty string.
bool HttpServerRequest::hasQueryItem(const std::string& name) const {
    for (const auto& [k, v] : splitQuery(query))
        if (k == name) return true;
    return false;
}

std::vector<std::string> HttpServerRequest::queryItems(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : splitQuery(query))
        if (k == name) out.push_back(v);
    return out;
}

std::string HttpServerRequest::authToken() const {
    auto value = header("Authorization");
    // Each scheme includes its space, and the value must be longer, so "Bearer " without a token
    // counts as none.
    for (std::string scheme : {"Bearer ", "Firebase "})
        if (value.size() > scheme.size() && sameText(value.substr(0, scheme.size()), scheme))
            return value.substr(scheme.size());
    return {};
}

HttpServerResponse HttpServerResponse::json(int status, const Json& body) {
    return {status, {{"Content-Type", "application/json; charset=utf-8"}}, body.dump()};
}

HttpServerResponse HttpServerResponse::text(int status, std::string body, std::string contentType) {
    return {status, {{"Content-Type", std::move(contentType)}}, std::move(body)};
}

HttpServerResponse HttpServerResponse::googleError(int status, const std::string& message,
                                                   const std::string& statusName) {
    Json error = {{"code", status}, {"message", message}};
    if (!statusName.empty()) error["status"] = statusName;
    return json(status, Json{{"error", error}});
}

}  // namespace orvane::localcloud
