#pragma once

#include <QElapsedTimer>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "http_exchange.h"

namespace orvane::localcloud {

// A fault injected by a test for requests whose path begins with `path`.
struct Fault {
    std::string method;  // empty: any
    std::string path;    // prefix of the encoded path
    int skip = 0;        // matching requests let through before it hits
    int times = -1;      // how many requests it hits; -1: all
    int status = 0;      // answer with this status instead of the service (0: let it answer)
    std::string body;    // with `status`
    std::string contentType = "application/json; charset=utf-8";
    int delayMs = 0;                // hold the answer back
    bool drop = false;              // close the connection instead of answering
    long long dropAfterBytes = -1;  // close once that many body bytes have arrived
};

// The test-control side of the stand-in: injected faults, scripted data, and the record
// of every request received (with the arrival time of each body chunk).
class Control {
public:
    Control();

    void addFault(const Json& spec);
    void clearFaults();
    // The fault for this request, counting it as used.
    std::optional<Fault> takeFault(const std::string& method, const std::string& path);

    // Scripted data: values queued under a key, taken in order by the services.
    void script(const std::string& key, const Json& value);
    std::optional<Json> take(const std::string& key);
    void clearScript();

    // Request record.
    long long beginRecord(const HttpServerRequest& head);
    void recordChunk(long long id, const std::string& bytes);
    void recordEnd(long long id);
    void recordAnswer(long long id, int status);
    void recordDropped(long long id);
    Json records(const std::string& pathPrefix, bool withBase64) const;
    void clearRecords();

    // Milliseconds since the stand-in started.
    double now() const;

    // Refusing connections for a while (the listener is closed meanwhile).
    int refuseMs = 0;

private:
    struct Record {
        long long id = 0;
        std::string method, target, path;
        Headers headers;
        std::string body;
        long long size = 0;
        std::vector<std::pair<double, long long>> chunks;
        double headAt = 0, endAt = -1, answerAt = -1;
        int status = 0;
        bool dropped = false;
    };
    Record* find(long long id);

    QElapsedTimer m_clock;
    std::vector<Fault> m_faults;
    std::map<std::string, std::deque<Json>> m_script;
    std::deque<Record> m_records;
    long long m_nextId = 1;
};

}  // namespace orvane::localcloud
