#pragma once

// Reading the members of service answers: a missing or mistyped member is a FormatError
// that names the member (never its value, which may be a secret).

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace orvane {

const nlohmann::ordered_json& requireMember(const nlohmann::ordered_json& object, const char* key);
std::string requireString(const nlohmann::ordered_json& object, const char* key);
// A whole number of seconds given as a decimal string (or a number), from 0 to
// `maximumSeconds`; anything else (a negative or far too large value) is a FormatError.
constexpr std::int64_t maximumSeconds = 100LL * 365 * 24 * 3600;
std::int64_t requireSeconds(const nlohmann::ordered_json& object, const char* key);
// Parses a JSON object; anything else raises FormatError("<what> is not a JSON object").
nlohmann::ordered_json parseObject(const std::string& text, const char* what);
// Percent-encodes every byte but the unreserved characters (a query or path component).
std::string encodeComponent(const std::string& text);

}  // namespace orvane
