/*
 * Runs the localcloud program as a child process, publishes its address in this process's
 * environment and drives it through HTTP control paths. Every request passes through `call`, which
 * waits for the answer and throws when none comes; `control` also throws on a status of 400 or
 * more and parses the answer as JSON. Helpers for which a status has a meaning of its own use
 * `call` directly. The port and the state folder are members that outlive the child, so a restart
 * comes back with both.
 */
#include "support/local_cloud.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <stdexcept>

namespace orvane::test {

namespace {

QString executable() { return QStringLiteral(ORVANE_BINARY_DIR "/localcloud/localcloud"); }

// Slashes are encoded as well: "a/b" becomes "a%2Fb", which keeps a name within one path segment
// or query value.
std::string encode(const std::string& s) { return QUrl::toPercentEncoding(QString::fromStdString(s)).toStdString(); }

}  // namespace

LocalCloud::LocalCloud(std::string project) : m_project(std::move(project)) {
    if (!m_state.isValid()) throw std::runtime_error("LocalCloud: no temporary folder");
    start();
}

LocalCloud::~LocalCloud() { stop(); }

void LocalCloud::start() {
    m_process = std::make_unique<QProcess>();
    // Standard error goes to the test's own, while standard output stays piped, because the
    // address is read from it below.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(executable(), {"--port", QString::number(m_port), "--state", m_state.path(), "--with-parent"});
    if (!m_process->waitForStarted(5000)) throw std::runtime_error("LocalCloud: cannot start localcloud");
    QByteArray line;
    QElapsedTimer t;
    t.start();
    // A read may end in the middle of the line, so the pieces are collected until a line break
    // arrives. The short waits let an early exit of the child be noticed well before the ten
    // seconds are over.
    while (!line.contains('\n') && t.elapsed() < 10000) {
        if (!m_process->waitForReadyRead(200) && m_process->state() != QProcess::Running) break;
        line += m_process->readAllStandardOutput();
    }
    const QByteArray marker = "listening on ";
    auto at = line.indexOf(marker);
    if (at < 0) throw std::runtime_error("LocalCloud: localcloud did not start: " + line.toStdString());
    m_host = line.mid(at + marker.size()).trimmed().toStdString();
    // For "listening on localhost:4321" the host is "localhost:4321" and the port, after the last
    // colon, 4321. Keeping it makes the next start ask for the same port, so addresses handed out
    // earlier still hold.
    m_port = static_cast<quint16>(QString::fromStdString(m_host.substr(m_host.rfind(':') + 1)).toUShort());

    const auto host = QByteArray::fromStdString(m_host);
    // These are set for the whole process and inherited by children started later with its
    // environment; each start sets them again.
    qputenv("ORVANE_LOCALCLOUD", host);
    qputenv("FIREBASE_AUTH_EMULATOR_HOST", host);
    qputenv("FIRESTORE_EMULATOR_HOST", host);
    qputenv("FIREBASE_STORAGE_EMULATOR_HOST", host);
    qputenv("ORVANE_FUNCTIONS_EMULATOR_HOST", host);
    qputenv("ORVANE_SPEECH_HOST", host);
    qputenv("ORVANE_UPDATE_HOST", host);
}

void LocalCloud::stop() {
    // Makes a second stop harmless, such as the destructor's after an explicit one.
    if (!m_process) return;
    m_process->kill();  // our own child, by its pid
    // Waits for the child to be gone, so that a restart does not compete with it for the port and
    // the state folder.
    m_process->waitForFinished(5000);
    m_process.reset();
}

void LocalCloud::restart() {
    stop();
    start();
}

LocalCloud::Answer LocalCloud::call(const std::string& method, const std::string& path, const std::string& body,
                                    const std::string& contentType) {
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(QString::fromStdString(baseUrl() + path)));
    if (!contentType.empty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray::fromStdString(contentType));
    auto* reply = nam.sendCustomRequest(request, QByteArray::fromStdString(method), QByteArray::fromStdString(body));
    // The nested loop keeps this process handling its other events while it waits, so timers and
    // slots of the test can run during a call.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    // The loop ends on the answer or after 15 seconds; this tells which of the two it was.
    if (!reply->isFinished()) {
        reply->abort();
        reply->deleteLater();
        throw std::runtime_error("LocalCloud: control call timed out: " + path);
    }
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll().toStdString()};
    reply->deleteLater();
    // Without an HTTP answer the status attribute is missing and converts to 0. An error status
    // such as 404 is an answer and goes back to the caller.
    if (a.status == 0) throw std::runtime_error("LocalCloud: control call failed: " + path);
    return a;
}

LocalCloud::Json LocalCloud::control(const std::string& method, const std::string& path, const Json& body) {
    // A null body is sent as no content at all, without a content type, rather than as the JSON
    // text "null".
    auto a = call(method, path, body.is_null() ? std::string() : body.dump(), body.is_null() ? "" : "application/json");
    if (a.status >= 400)
        throw std::runtime_error("LocalCloud: " + path + " answered " + std::to_string(a.status) + " " + a.body);
    // Parsing does not throw here: an empty or non-JSON answer yields a null value.
    auto j = Json::parse(a.body, nullptr, false);
    return j.is_discarded() ? Json() : j;
}

void LocalCloud::reset() { control("POST", "/__control/reset"); }
void LocalCloud::fault(const Json& spec) { control("POST", "/__control/faults", spec); }
void LocalCloud::clearFaults() { control("DELETE", "/__control/faults"); }
void LocalCloud::script(const std::string& key, const Json& value) {
    control("POST", "/__control/script", Json{{"key", key}, {"value", value}});
}
LocalCloud::Json LocalCloud::requests(const std::string& pathPrefix, bool withBase64) {
    return control("GET", "/__control/requests?path=" + encode(pathPrefix) + (withBase64 ? "&base64=1" : ""));
}
void LocalCloud::clearRequests() { control("DELETE", "/__control/requests"); }
void LocalCloud::refuseConnections(int ms, bool cutOpen) {
    control("POST", "/__control/refuse", Json{{"ms", ms}, {"cutOpen", cutOpen}});
}

std::string LocalCloud::createUser(const std::string& email, const std::string& password, Json extra) {
    // `extra` is a copy, and the two arguments replace entries of the same name in it. An answer
    // without a string "uid" makes the final conversion throw.
    extra["email"] = email;
    extra["password"] = password;
    return control("POST", "/__control/users?project=" + encode(m_project), extra)["uid"].get<std::string>();
}

std::function<Future<std::string>()> LocalCloud::speechTokens(int seconds) {
    // The returned function holds `this`, so it must not be called after the LocalCloud is gone.
    // Each call fetches a token and blocks until it is there, hence the future that is already
    // complete.
    return [this, seconds] {
        const Json answer = control("POST", "/__control/speech/token", Json{{"seconds", seconds}});
        return Future<std::string>::ready(answer["speechToken"].get<std::string>());
    };
}

void LocalCloud::putDocument(const std::string& path, const Json& fields) {
    // The path goes in unencoded, so its slashes separate segments; only the project is encoded.
    control("PUT", "/__control/documents/" + path + "?project=" + encode(m_project), Json{{"fields", fields}});
}

LocalCloud::Json LocalCloud::document(const std::string& path) {
    auto a = call("GET", "/__control/documents/" + path + "?project=" + encode(m_project), {}, {});
    // A missing document is an ordinary result, given as null, where `control` would throw.
    if (a.status == 404) return nullptr;
    return Json::parse(a.body, nullptr, false);
}

void LocalCloud::putObject(const std::string& bucket, const std::string& name, const std::string& bytes) {
    auto a =
        call("PUT", "/__control/objects/" + encode(bucket) + "/" + encode(name), bytes, "application/octet-stream");
    if (a.status != 200) throw std::runtime_error("LocalCloud: putObject failed");
}

std::optional<std::string> LocalCloud::object(const std::string& bucket, const std::string& name) {
    auto a = call("GET", "/__control/objects/" + encode(bucket) + "/" + encode(name), {}, {});
    // Any status but 200 counts as no object, which keeps an absent object apart from an empty
    // one, returned as an empty string.
    if (a.status != 200) return std::nullopt;
    return a.body;
}

void LocalCloud::setManifest(int status, const std::string& body) {
    control("PUT", "/__control/manifest", Json{{"status", status}, {"body", body}});
}

std::string LocalCloud::functionPath(const std::string& name) const {
    // Project "demo" and name "ping" give "/demo/europe-west1/ping", a path without the host.
    return "/" + m_project + "/europe-west1/" + name;
}

}  // namespace orvane::test
