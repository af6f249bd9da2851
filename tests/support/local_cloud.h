#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/future.h"

namespace orvane::test {

// The local stand-in cloud for a test: starts the built `localcloud` executable on a free
// loopback port with a fresh state folder, points the client at it through the endpoint
// variables (ORVANE_LOCALCLOUD and the emulator variables) and offers its control
// interface. Stops it (by its own pid) when destroyed.
class LocalCloud {
public:
    using Json = nlohmann::ordered_json;

    // `project` is the project whose documents the control calls address ("orvane-local"
    // for the environment "local", "orvane-test" for "test").
    explicit LocalCloud(std::string project = "orvane-local");
    ~LocalCloud();
    LocalCloud(const LocalCloud&) = delete;
    LocalCloud& operator=(const LocalCloud&) = delete;

    // "127.0.0.1:PORT" and "http://127.0.0.1:PORT".
    std::string host() const { return m_host; }
    std::string baseUrl() const { return "http://" + m_host; }
    QString stateFolder() const { return m_state.path(); }
    const std::string& project() const { return m_project; }

    // Stops and starts it again on the same port and state folder.
    void restart();
    void stop();

    // --- control interface (each call waits for the stand-in's answer)
    // A generic control call; returns the decoded answer (null when not JSON).
    Json control(const std::string& method, const std::string& path, const Json& body = nullptr);
    void reset();
    // A fault: {path, method?, skip?, times?, status?, body?, contentType?, delayMs?, drop?,
    // dropAfterBytes?}; `skip` matching requests pass before it hits.
    void fault(const Json& spec);
    void clearFaults();
    // Queues a scripted value under `key` (taken in order by the services).
    void script(const std::string& key, const Json& value);
    // The requests received, optionally only those whose path begins with `pathPrefix`.
    Json requests(const std::string& pathPrefix = {}, bool withBase64 = false);
    void clearRequests();
    // Closes the listener for `ms` milliseconds: new connections are refused meanwhile; with
    // `cutOpen` the open ones break at once, as on a lost network. The control interface
    // cannot be reached meanwhile either.
    void refuseConnections(int ms, bool cutOpen = false);
    // Creates an account (set up at once, with its user document); returns its uid.
    std::string createUser(const std::string& email, const std::string& password, Json extra = Json::object());
    // A token source for a speech client: each call mints a token of its speech service,
    // valid for `seconds`.
    std::function<Future<std::string>()> speechTokens(int seconds = 600);
    // Firestore documents by their path below "documents/" (e.g. "users/UID/Recording/r1").
    void putDocument(const std::string& path, const Json& fields);
    Json document(const std::string& path);  // null when absent
    void putObject(const std::string& bucket, const std::string& name, const std::string& bytes);
    std::optional<std::string> object(const std::string& bucket, const std::string& name);
    // How version.json is answered.
    void setManifest(int status, const std::string& body);

    // The path prefix of a Cloud Function of the project, for faults and the record.
    std::string functionPath(const std::string& name) const;

private:
    void start();
    struct Answer {
        int status = 0;
        std::string body;
    };
    Answer call(const std::string& method, const std::string& path, const std::string& body,
                const std::string& contentType);

    std::string m_project;
    QTemporaryDir m_state;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    std::string m_host;
};

}  // namespace orvane::test
