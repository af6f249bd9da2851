/*
 * Holds three independent stores in memory for steering tests: a list of faults, queues of
 * scripted values by key, and a log of requests. A caller opens a log entry with beginRecord and
 * passes the returned id to the later record calls, which look the entry up again to fill in body,
 * times and outcome. takeFault and take change what they read, so asking twice can give different
 * answers. Times in the log come from one clock started in the constructor, so they can be
 * subtracted from one another.
 */
#include "control.h"

#include <QByteArray>

namespace orvane::localcloud {

namespace {
// Limits the stored body only: recordChunk goes on adding to size and chunks beyond it, so a
// record's size can exceed the length of its body.
constexpr std::size_t kKeptBody = 4 * 1024 * 1024;
constexpr std::size_t kKeptRecords = 2000;
}  // namespace

Control::Control() { m_clock.start(); }

// Dividing nanoseconds by 1e6 keeps the fraction, so 1500000 ns reads as 1.5 ms.
double Control::now() const { return static_cast<double>(m_clock.nsecsElapsed()) / 1e6; }

void Control::addFault(const Json& spec) {
    Fault f;
    f.method = spec.value("method", "");
    f.path = spec.value("path", "");
    f.times = spec.value("times", -1);
    f.skip = spec.value("skip", 0);
    f.status = spec.value("status", 0);
    // A string is kept as it stands; any other JSON value is dumped, so a test can pass an object
    // without escaping it.
    if (spec.contains("body"))
        f.body = spec["body"].is_string() ? spec["body"].get<std::string>() : spec["body"].dump();
    f.contentType = spec.value("contentType", f.contentType);
    f.delayMs = spec.value("delayMs", 0);
    f.drop = spec.value("drop", false);
    f.dropAfterBytes = spec.value("dropAfterBytes", -1LL);
    m_faults.push_back(f);
}

void Control::clearFaults() { m_faults.clear(); }

std::optional<Fault> Control::takeFault(const std::string& method, const std::string& path) {
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (!it->method.empty() && it->method != method) continue;
        if (path.rfind(it->path, 0) != 0) continue;
        // A fault still counting down ends the search, so later matching faults are not tried for
        // this request. With skip 2, two matching requests pass and the third is hit.
        if (it->skip > 0) {
            --it->skip;
            return std::nullopt;
        }
        // Copied first because the erase below destroys the list entry. A negative times is not
        // counted down, so that fault stays until cleared.
        Fault f = *it;
        if (it->times > 0 && --it->times == 0) m_faults.erase(it);
        return f;
    }
    return std::nullopt;
}

void Control::script(const std::string& key, const Json& value) { m_script[key].push_back(value); }

std::optional<Json> Control::take(const std::string& key) {
    auto it = m_script.find(key);
    if (it == m_script.end() || it->second.empty()) return std::nullopt;
    Json v = it->second.front();
    it->second.pop_front();
    return v;
}

void Control::clearScript() { m_script.clear(); }

long long Control::beginRecord(const HttpServerRequest& head) {
    Record r;
    r.id = m_nextId++;
    r.method = head.method;
    r.target = head.target;
    r.path = head.path;
    r.headers = head.headers;
    r.headAt = now();
    m_records.push_back(std::move(r));
    while (m_records.size() > kKeptRecords) m_records.pop_front();
    return m_records.back().id;
}

// Searches from the newest end, where requests in progress usually are. Null means the record was
// trimmed or cleared, and late updates are then ignored.
Control::Record* Control::find(long long id) {
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

void Control::recordChunk(long long id, const std::string& bytes) {
    if (auto* r = find(id)) {
        r->chunks.emplace_back(now(), static_cast<long long>(bytes.size()));
        r->size += static_cast<long long>(bytes.size());
        if (r->body.size() < kKeptBody) r->body.append(bytes.substr(0, kKeptBody - r->body.size()));
    }
}

void Control::recordEnd(long long id) {
    if (auto* r = find(id)) r->endAt = now();
}

void Control::recordAnswer(long long id, int status) {
    if (auto* r = find(id)) {
        r->status = status;
        r->answerAt = now();
    }
}

void Control::recordDropped(long long id) {
    if (auto* r = find(id)) {
        r->dropped = true;
        r->answerAt = now();
    }
}

Json Control::records(const std::string& pathPrefix, bool withBase64) const {
    Json list = Json::array();
    for (const auto& r : m_records) {
        if (!pathPrefix.empty() && r.path.rfind(pathPrefix, 0) != 0) continue;
        Json headers = Json::object();
        for (const auto& [k, v] : r.headers) headers[k] = v;
        Json chunks = Json::array();
        for (const auto& [at, size] : r.chunks) chunks.push_back({{"at", at}, {"size", size}});
        Json e = {{"id", r.id},
                  {"method", r.method},
                  {"target", r.target},
                  {"path", r.path},
                  {"headers", headers},
                  {"body", Json(r.body).dump(-1, ' ', false, Json::error_handler_t::replace)},
                  {"size", r.size},
                  {"chunks", chunks},
                  {"headAt", r.headAt},
                  {"endAt", r.endAt},
                  {"answerAt", r.answerAt},
                  {"status", r.status},
                  {"dropped", r.dropped}};
        // The body as text (undecodable bytes replaced), without the quotes of the dump.
        auto text = e["body"].get<std::string>();
        // Parsing undoes the quotes and escapes. The replace handler matters because dumping
        // invalid UTF-8 would otherwise throw.
        e["body"] = Json::parse(text);
        // Both times start at -1, so serverMs appears only once the request has ended and been
        // answered: end 120 and answer 125.5 give 5.5.
        if (r.endAt >= 0 && r.answerAt >= 0) e["serverMs"] = r.answerAt - r.endAt;
        if (withBase64) e["bodyBase64"] = QByteArray::fromStdString(r.body).toBase64().toStdString();
        list.push_back(std::move(e));
    }
    return list;
}

void Control::clearRecords() { m_records.clear(); }

}  // namespace orvane::localcloud
