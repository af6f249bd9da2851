/*
 * Checks and converts members of service answers, and percent-encodes text for addresses. The
 * string and seconds readers both fetch their member through requireMember, so an absent member is
 * reported the same way before its type is looked at. Failures of the JSON and number parsers are
 * turned into FormatError, which leaves callers one kind of exception to handle for a bad answer.
 */
#include "cloud/json_fields.h"

#include <cctype>
#include <cmath>

#include "core/errors.h"

namespace orvane {

// The reference points into `object`, so it is valid only while that object lives and is not
// changed.
const nlohmann::ordered_json& requireMember(const nlohmann::ordered_json& object, const char* key) {
    if (!object.is_object()) throw FormatError("the answer is not a JSON object");
    auto it = object.find(key);
    if (it == object.end()) throw FormatError(std::string("the answer lacks \"") + key + "\"");
    return *it;
}

std::string requireString(const nlohmann::ordered_json& object, const char* key) {
    const auto& v = requireMember(object, key);
    if (!v.is_string()) throw FormatError(std::string("\"") + key + "\" is not a string");
    return v.get<std::string>();
}

std::int64_t requireSeconds(const nlohmann::ordered_json& object, const char* key) {
    const auto& v = requireMember(object, key);
    // Beyond the limit a time point computed from it would overflow.
    auto inRange = [](double seconds) { return seconds >= 0 && seconds <= double(maximumSeconds); };
    if (v.is_number()) {
        // Fractions are rounded down: 3599.9 gives 3599, and -0.5 gives -1, which is refused. The
        // range is tested before the cast because converting a double that does not fit is
        // undefined; NaN fails the test as well.
        const double seconds = std::floor(v.get<double>());
        if (inRange(seconds)) return static_cast<std::int64_t>(seconds);
    } else if (v.is_string()) {
        const auto s = v.get<std::string>();
        std::size_t used = 0;
        try {
            auto n = std::stoll(s, &used, 10);
            // The whole string must be used: "3600s" stops after 4 of 5 characters and ends in the
            // FormatError below, as does a number too large for stoll.
            if (used == s.size() && inRange(double(n))) return n;
        } catch (const std::exception&) {
        }
    }
    throw FormatError(std::string("\"") + key + "\" is not a number of seconds");
}

nlohmann::ordered_json parseObject(const std::string& text, const char* what) {
    // With exceptions off, bad JSON comes back as a discarded value, so it is reported like a
    // valid text that is not an object.
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw FormatError(std::string(what) + " is not a JSON object");
    return j;
}

std::string encodeComponent(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Unsigned, because isalnum is undefined for negative values and the shift below must give an
    // index from 0 to 15.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            // Works on bytes, not characters: "é" in UTF-8 is C3 A9 and becomes "%C3%A9".
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace orvane
