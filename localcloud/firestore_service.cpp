// Firestore v1 documents: GET with field masks, PATCH with updateMask and
// currentDocument.exists, DELETE, and :runQuery with orderBy and limit. Every request needs
// the ID token of the user whose document it touches (users/{uid} and below), as the
// project's security rules demand.

#include <QDateTime>
#include <algorithm>
#include <tuple>

#include "stand_in.h"

namespace orvane::localcloud {

namespace {

HttpServerResponse error(int status, const std::string& message, const std::string& name) {
    return HttpServerResponse::googleError(status, message, name);
}

// A field path ("a.b", "a.`x y`") as its names.
std::vector<std::string> fieldNames(const std::string& path) {
    std::vector<std::string> names;
    std::string current;
    bool quoted = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        // Dots split only outside backticks; inside them a backslash takes the next character
        // literally. So a.`x.y` gives the two names a and x.y.
        if (quoted) {
            if (c == '\\' && i + 1 < path.size())
                current += path[++i];
            else if (c == '`')
                quoted = false;
            else
                current += c;
        } else if (c == '`') {
            quoted = true;
        } else if (c == '.') {
            names.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last name is pushed even when it is empty, so the result has at least one element and
    // assign() may call names.back().
    names.push_back(current);
    return names;
}

// The value at `names` inside a `fields` object; null when absent.
const Json* lookup(const Json& fields, const std::vector<std::string>& names) {
    const Json* at = &fields;
    // Each step down goes through the typed wrapper: when a is {mapValue: {fields: {b:
    // {stringValue: x}}}}, the names a, b give {stringValue: x}. A parent that is no map counts as
    // absent. The result points into the given object, so it is valid only while that object is
    // unchanged.
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto it = at->find(names[i]);
        if (it == at->end()) return nullptr;
        if (i + 1 == names.size()) return &*it;
        auto m = it->find("mapValue");
        if (m == it->end()) return nullptr;
        auto f = m->find("fields");
        if (f == m->end()) return nullptr;
        at = &*f;
    }
    return nullptr;
}

// Sets (or with null removes) the value at `names` inside a `fields` object.
void assign(Json& fields, const std::vector<std::string>& names, const Json* value) {
    Json* at = &fields;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        auto& member = (*at)[names[i]];
        // A parent that is missing or holds another type is replaced by an empty map, so setting
        // a.b while a is a string drops the string.
        if (!member.is_object() || !member.contains("mapValue"))
            member = Json{{"mapValue", {{"fields", Json::object()}}}};
        auto& inner = member["mapValue"];
        if (!inner.contains("fields") || !inner["fields"].is_object()) inner["fields"] = Json::object();
        at = &inner["fields"];
    }
    if (value)
        (*at)[names.back()] = *value;
    else
        at->erase(names.back());
}

// A sortable form of a typed value: Firestore's order of the types (null, booleans, numbers,
// timestamps, strings, bytes, references, geographical points, arrays, maps), then the value
// within its type (arrays and maps only by type).
std::pair<int, std::string> sortKey(const Json& v) {
    if (v.contains("nullValue")) return {0, ""};
    if (auto it = v.find("booleanValue"); it != v.end()) return {1, it->get<bool>() ? "1" : "0"};
    if (v.contains("integerValue") || v.contains("doubleValue")) {
        const double n = v.contains("integerValue") ? std::stod(v["integerValue"].get<std::string>())
                                                    : v["doubleValue"].get<double>();
        char buf[64];
        // The text must sort as the numbers do: adding 1e15 keeps values above -1e15 from turning
        // negative, and zero padding to 30 characters lines up the digits. So -1 becomes
        // 999999999999999.000000 and 2 becomes 1000000000000002.000000, the first with one more
        // zero in front.
        std::snprintf(buf, sizeof buf, "%030.6f", n + 1e15);
        return {2, buf};
    }
    // Timestamps compare as text, which is chronological as long as they share one UTC format and
    // precision.
    if (auto it = v.find("timestampValue"); it != v.end()) return {3, it->get<std::string>()};
    if (auto it = v.find("stringValue"); it != v.end()) return {4, it->get<std::string>()};
    if (auto it = v.find("bytesValue"); it != v.end()) return {5, it->get<std::string>()};
    if (auto it = v.find("referenceValue"); it != v.end()) return {6, it->get<std::string>()};
    if (v.contains("geoPointValue")) return {7, ""};
    if (v.contains("arrayValue")) return {8, ""};
    return {9, ""};
}

struct Target {
    std::string project;
    std::vector<std::string> segments;  // decoded, below "documents/"
    bool runQuery = false;
    // Joins the decoded ids with slashes, which is unambiguous only because the handler rejects an
    // id that contains one.
    std::string name() const {
        std::string n = "projects/" + project + "/databases/(default)/documents";
        for (const auto& s : segments) n += "/" + s;
        return n;
    }
};

}  // namespace

// One route serves all methods. The handler parses the path, checks the caller, completes an
// account setup that is due and only then turns to the requested documents, so no document is read
// or written before the permission check. It holds s by reference, so s must outlive the route.
void installFirestoreService(StandIn& s) {
    const std::string pattern = "/v1/projects/([^/]+)/databases/(?:\\(default\\)|%28default%29)/documents(/.*)?";
    s.router.add("*", pattern, [&s](HttpServerRequest& q, std::shared_ptr<Responder> r) {
        Target t;
        t.project = q.captures[0];
        std::string rest = q.rawCaptures.size() > 1 ? q.rawCaptures[1] : std::string();
        const std::string suffix = ":runQuery";
        // The verb is attached to the last id, so it is cut off before the path is split:
        // /users/u1:runQuery becomes /users/u1.
        if (rest.size() >= suffix.size() && rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0) {
            t.runQuery = true;
            rest.resize(rest.size() - suffix.size());
        }
        // Split the encoded path first, then decode each id: an encoded "/" stays in its id.
        std::size_t start = 1;
        // Scanning begins after the leading slash. A trailing slash yields a last, empty id, which
        // the check below rejects: /users/ gives users and an empty one.
        while (start <= rest.size() && !rest.empty()) {
            auto end = rest.find('/', start);
            if (end == std::string::npos) end = rest.size();
            t.segments.push_back(percentDecode(rest.substr(start, end - start)));
            start = end + 1;
        }
        // This looks at decoded ids, so a %2F inside one is caught here. Passed on, it would read
        // as a separator in the joined name and could point at another document.
        for (const auto& seg : t.segments)
            if (seg.empty() || seg.find('/') != std::string::npos || seg == "." || seg == "..")
                return r->send(error(400, "Invalid document path.", "INVALID_ARGUMENT"));

        auto caller = s.caller(q);
        if (caller.empty())
            return r->send(error(401, "Request had invalid authentication credentials.", "UNAUTHENTICATED"));
        // This holds for queries too: one over the users collection itself has the root as its
        // parent, so it gets 403.
        if (t.segments.size() < 2 || t.segments[0] != "users" || t.segments[1] != caller)
            return r->send(error(403, "Missing or insufficient permissions.", "PERMISSION_DENIED"));

        // A new account is set up by the backend shortly after sign-up.
        if (auto* user = s.state.userByUid(caller);
            user && user->setupAt > 0 && QDateTime::currentMSecsSinceEpoch() >= user->setupAt) {
            // No timer is involved here: the setup is done by the account's first permitted
            // request once setupAt has passed. Zeroing the field makes it happen once, and
            // changed() persists that.
            user->setupAt = 0;
            s.state.changed();
            auto userDoc = "projects/" + t.project + "/databases/(default)/documents/users/" + caller;
            // Starts from a copy of what the client may have written before the setup, so those
            // fields survive; only email is overwritten, and preferences is added just when
            // absent.
            Json fields = s.state.document(userDoc) ? (*s.state.document(userDoc))["fields"] : Json::object();
            fields["email"] = {{"stringValue", user->email}};
            if (!fields.contains("preferences")) fields["preferences"] = {{"mapValue", {{"fields", Json::object()}}}};
            s.state.putDocument(userDoc, fields);
        }

        const auto name = t.name();
        if (t.runQuery) {
            if (q.method != "POST") return r->send(error(405, "Method not allowed.", "INVALID_ARGUMENT"));
            // Collection and document ids alternate, so the path of a parent document has an even
            // count: users/u1 passes, users/u1/Recording does not.
            if (t.segments.size() % 2 != 0) return r->send(error(400, "Invalid parent path.", "INVALID_ARGUMENT"));
            auto body = Json::parse(q.body, nullptr, false);
            if (!body.is_object() || !body.contains("structuredQuery"))
                return r->send(error(400, "Invalid JSON payload received.", "INVALID_ARGUMENT"));
            const auto& sq = body["structuredQuery"];
            std::string collectionId;
            if (sq.contains("from") && sq["from"].is_array() && !sq["from"].empty())
                collectionId = sq["from"][0].value("collectionId", "");
            if (collectionId.empty()) return r->send(error(400, "Missing collection.", "INVALID_ARGUMENT"));
            auto docs = s.state.collection(name, collectionId);
            if (sq.contains("orderBy") && sq["orderBy"].is_array() && !sq["orderBy"].empty()) {
                auto field = fieldNames(sq["orderBy"][0]["field"].value("fieldPath", ""));
                bool descending = sq["orderBy"][0].value("direction", "ASCENDING") == "DESCENDING";
                // Documents without the ordering field are left out, as Firestore does; ties
                // go by document name, in the same direction.
                using Key = std::tuple<int, std::string, std::string>;
                std::vector<std::pair<Key, const Json*>> keyed;
                for (auto* d : docs)
                    if (auto* v = lookup((*d)["fields"], field)) {
                        // The type comes before the value, so a number sorts before a string
                        // whatever they hold, and the name comes last to break ties.
                        auto [type, value] = sortKey(*v);
                        keyed.push_back({Key{type, value, (*d).value("name", "")}, d});
                    }
                std::sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
                    // Swapping the operands reverses the whole key, name included, and is still
                    // the strict ordering std::sort needs; negating a < b would not be, as equal
                    // keys would then compare true.
                    return descending ? b.first < a.first : a.first < b.first;
                });
                docs.clear();
                for (auto& k : keyed) docs.push_back(k.second);
            }
            // The minimum keeps resize() from growing the list: a limit of 5 on 3 documents leaves
            // 3, where growing would add null pointers for the loop below to dereference.
            if (sq.contains("limit") && sq["limit"].is_number_integer())
                docs.resize(std::min<std::size_t>(docs.size(), sq["limit"].get<std::size_t>()));
            Json answer = Json::array();
            const auto readTime = CloudState::timestamp();
            for (auto* d : docs) answer.push_back(Json{{"document", *d}, {"readTime", readTime}});
            // A query without matches still answers with one element, which has a readTime and no
            // document, so a reader has to check for the document member.
            if (answer.empty()) answer.push_back(Json{{"readTime", readTime}});
            return r->send(HttpServerResponse::json(200, answer));
        }

        if (t.segments.size() % 2 != 0) return r->send(error(400, "Invalid document path.", "INVALID_ARGUMENT"));
        const Json* existing = s.state.document(name);
        if (q.method == "GET") {
            if (!existing) return r->send(error(404, "Document \"" + name + "\" not found.", "NOT_FOUND"));
            // Works on a copy, since the mask and the removal of empty fields change it while the
            // stored document must stay whole.
            Json doc = *existing;
            auto masks = q.queryItems("mask.fieldPaths");
            if (!masks.empty()) {
                // Only the masked paths are rebuilt: a.b keeps b inside a and leaves out the other
                // members of a. A masked path that the document lacks is skipped without an error.
                Json fields = Json::object();
                for (const auto& m : masks) {
                    auto names = fieldNames(m);
                    if (auto* v = lookup(doc["fields"], names)) assign(fields, names, v);
                }
                doc["fields"] = fields;
            }
            if (doc["fields"].empty()) doc.erase("fields");
            return r->send(HttpServerResponse::json(200, doc));
        }
        if (q.method == "DELETE") {
            s.state.removeDocument(name);
            return r->send(HttpServerResponse::json(200, Json::object()));
        }
        if (q.method == "PATCH") {
            // Without this parameter neither check applies, and the PATCH creates or updates the
            // document.
            auto exists = q.queryItem("currentDocument.exists");
            if (exists == "true" && !existing)
                return r->send(error(404, "No document to update: " + name, "NOT_FOUND"));
            if (exists == "false" && existing)
                return r->send(error(409, "Document already exists: " + name, "ALREADY_EXISTS"));
            auto body = Json::parse(q.body, nullptr, false);
            if (!body.is_object()) return r->send(error(400, "Invalid JSON payload received.", "INVALID_ARGUMENT"));
            Json incoming = body.contains("fields") && body["fields"].is_object() ? body["fields"] : Json::object();
            auto masks = q.queryItems("updateMask.fieldPaths");
            Json fields;
            if (masks.empty()) {
                fields = incoming;
            } else {
                fields = existing ? (*existing)["fields"] : Json::object();
                // A masked path missing from the body makes lookup() return null, and assign()
                // then removes it: stored a=1, b=2 with the mask a, b and a body of a=3 leaves
                // only a=3. Body fields outside the mask are ignored.
                for (const auto& m : masks) {
                    auto names = fieldNames(m);
                    assign(fields, names, lookup(incoming, names));
                }
            }
            return r->send(HttpServerResponse::json(200, s.state.putDocument(name, fields)));
        }
        r->send(error(405, "Method not allowed.", "INVALID_ARGUMENT"));
    });
}

}  // namespace orvane::localcloud
