// The two-way mapping between Firestore's typed values and plain values.

#include <stdexcept>

#include "cloud/backend.h"
#include "core/errors.h"

namespace orvane {

using Json = nlohmann::ordered_json;

// Looks for the key that names the type and unwraps its value, calling itself for the entries of
// maps and lists. One malformed entry therefore fails the whole conversion.
PlainValue Backend::fromFirestore(const Json& value) {
    if (!value.is_object()) throw FormatError("a Firestore value is not an object");
    if (auto m = value.find("mapValue"); m != value.end() && m->is_object()) {
        PlainValue out = PlainValue::object();
        // Firestore sends an empty map without "fields", so its absence gives an empty object and
        // is not an error.
        if (auto fields = m->find("fields"); fields != m->end()) {
            if (!fields->is_object()) throw FormatError("Firestore \"fields\" is not an object");
            for (const auto& [name, v] : fields->items()) out[name] = fromFirestore(v);
        }
        return out;
    }
    if (auto a = value.find("arrayValue"); a != value.end() && a->is_object()) {
        PlainValue out = PlainValue::array();
        // Likewise, an empty list arrives without "values".
        if (auto values = a->find("values"); values != a->end()) {
            if (!values->is_array()) throw FormatError("Firestore \"values\" is not a list");
            for (const auto& v : *values) out.push_back(fromFirestore(v));
        }
        return out;
    }
    // Firestore writes 64-bit integers as decimal strings, since many JSON readers hold numbers as
    // doubles and would lose digits.
    if (auto i = value.find("integerValue"); i != value.end() && i->is_string()) {
        const auto text = i->get<std::string>();
        std::size_t used = 0;
        long long n = 0;
        try {
            n = std::stoll(text, &used, 10);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoll stops at the first character that is not a digit: "12a" uses 2 of 3 characters and
        // is refused. Text without digits or out of range throws above and arrives here with 0
        // used.
        if (used == 0 || used != text.size()) throw FormatError("Firestore integerValue is not an integer");
        return n;
    }
    // These are passed through unchanged, so a timestamp stays the text Firestore sent.
    for (const char* key : {"stringValue", "doubleValue", "booleanValue", "timestampValue"})
        if (auto v = value.find(key); v != value.end()) return *v;
    // Reached by nullValue and also by kinds not handled above, such as geoPointValue, which
    // become null without an error.
    return nullptr;
}

// Accepts strings and objects made of them, at any depth: {"a":"b"} becomes a mapValue whose
// "fields" hold "a" as a stringValue. Numbers, booleans, lists and null throw invalid_argument,
// nested ones included.
Json Backend::toFirestore(const PlainValue& value) {
    if (value.is_string()) return Json{{"stringValue", value}};
    if (value.is_object()) {
        Json fields = Json::object();
        for (const auto& [key, v] : value.items()) fields[key] = toFirestore(v);
        return Json{{"mapValue", {{"fields", fields}}}};
    }
    throw std::invalid_argument("unsupported value: " + value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace orvane
