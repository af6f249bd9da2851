#include "cloud_state.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <limits>

namespace orvane::localcloud {

namespace {

// The same password gives the same hash, which is what checkPassword relies on. Changing the
// prefix or the algorithm would make the passwords already in state.json fail.
std::string hashPassword(const std::string& password) {
    return QCryptographicHash::hash(QByteArray::fromStdString("localcloud:" + password), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned first.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

long long epochNow() { return QDateTime::currentSecsSinceEpoch(); }

}  // namespace

CloudState::CloudState(QString folder) : m_folder(std::move(folder)) {
    // Also creates the folder itself, which has to exist before save() can write state.json into
    // it.
    QDir().mkpath(m_folder + "/objects");
    load();
    // Comes after load(), so a manifest set in an earlier run wins over this default.
    if (manifestBody.empty())
        manifestBody = Json{{"version", ORVANE_LOCALCLOUD_VERSION}, {"url", "https://orvane.invalid/download"}}.dump();
}

std::string CloudState::randomToken(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), bytes / 4);
    // The URL alphabet without padding lets a token stand in a path or query unescaped. Three
    // bytes become four characters, so 24 bytes give 32.
    return raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
}

std::string CloudState::timestamp() {
    // The clock gives milliseconds; the literal zeros after them fill up to six digits, as in
    // 12:00:05.123000Z. Being UTC and of fixed width, these times sort as text.
    return QDateTime::currentDateTimeUtc().toString("yyyy-MM-ddTHH:mm:ss.zzz000Z").toStdString();
}

User* CloudState::userByEmail(const std::string& email) {
    // Addresses are stored in lower case by addUser, so lowering the wanted one makes the
    // comparison ignore case.
    auto wanted = lower(email);
    for (auto& [uid, u] : m_users)
        if (u.email == wanted) return &u;
    return nullptr;
}

User* CloudState::userByUid(const std::string& uid) {
    auto it = m_users.find(uid);
    return it == m_users.end() ? nullptr : &it->second;
}

// Adds a user, or replaces the one that has the given uid. Whether the address is already taken is
// not checked here. The returned reference is to the stored entry, not to the local copy.
User& CloudState::addUser(const std::string& email, const std::string& password, std::string uid) {
    // 21 bytes encode to exactly 28 characters.
    if (uid.empty()) uid = randomToken(21).substr(0, 28);
    User u{uid, lower(email), hashPassword(password), false, 0};
    auto& stored = m_users[uid] = u;
    save();
    return stored;
}

bool CloudState::checkPassword(const User& user, const std::string& password) const {
    return user.passwordHash == hashPassword(password);
}

// Refresh tokens have no expiry: one stays valid until replaceRefreshToken swaps it for another.
std::string CloudState::issueRefreshToken(const std::string& uid) {
    auto token = "rt." + randomToken(30);
    m_refreshTokens[token] = uid;
    save();
    return token;
}

std::optional<std::string> CloudState::uidForRefreshToken(const std::string& token) const {
    auto it = m_refreshTokens.find(token);
    if (it == m_refreshTokens.end()) return std::nullopt;
    return it->second;
}

// Moves the user from the old token to the new one, after which the old one is no longer found. An
// unknown old token changes nothing, and the new one is then not registered either.
void CloudState::replaceRefreshToken(const std::string& oldToken, const std::string& newToken) {
    auto it = m_refreshTokens.find(oldToken);
    if (it == m_refreshTokens.end()) return;
    // Copied first, because erasing the entry destroys the string it holds.
    auto uid = it->second;
    m_refreshTokens.erase(it);
    m_refreshTokens[newToken] = uid;
    save();
}

std::string CloudState::issueIdToken(const std::string& uid, long long seconds) {
    auto token = "idt." + randomToken(30);
    // Expired tokens are forgotten as new ones are issued.
    const auto now = epochNow();
    // erase() returns the next entry, so the loop steps forward by itself only when it keeps one.
    for (auto it = m_idTokens.begin(); it != m_idTokens.end();)
        it = it->second.second < now ? m_idTokens.erase(it) : std::next(it);
    // A scripted lifetime may be absurd on purpose (tests of the client's checks): saturate.
    const long long expiry =
        seconds > std::numeric_limits<long long>::max() - now ? std::numeric_limits<long long>::max() : now + seconds;
    // A negative lifetime stores a time already past, so the token is refused from the start; that
    // is a way to get an expired one.
    m_idTokens[token] = {uid, expiry};
    save();
    return token;
}

std::optional<std::string> CloudState::uidForIdToken(const std::string& token) const {
    auto it = m_idTokens.find(token);
    // The second of expiry still counts as valid: with an expiry of 1,000 the token is accepted at
    // 1,000 and refused at 1,001.
    if (it == m_idTokens.end() || it->second.second < epochNow()) return std::nullopt;
    return it->second.first;
}

// Unlike an ID token, a speech token is tied to no user; only its expiry is stored.
std::string CloudState::issueSpeechToken(long long seconds) {
    auto token = "speech-" + randomToken(18);
    const auto now = epochNow();
    for (auto it = m_speechTokens.begin(); it != m_speechTokens.end();)
        it = it->second < now ? m_speechTokens.erase(it) : std::next(it);
    m_speechTokens[token] = now + seconds;
    save();
    return token;
}

bool CloudState::speechTokenValid(const std::string& token) const {
    auto it = m_speechTokens.find(token);
    // Stricter than for ID tokens: with an expiry of 1,000 this is already false at 1,000.
    return it != m_speechTokens.end() && epochNow() < it->second;
}

const Json* CloudState::document(const std::string& name) const {
    auto it = m_documents.find(name);
    return it == m_documents.end() ? nullptr : &it->second;
}

// Replaces the document's fields as a whole and merges nothing, so a caller that changes one field
// must pass the others too. Fields that are not an object are stored as an empty one.
const Json& CloudState::putDocument(const std::string& name, const Json& fields) {
    auto now = timestamp();
    auto it = m_documents.find(name);
    // A rewritten document keeps its first creation time; only a new one, or one stored without
    // that time, gets the present.
    std::string created = it == m_documents.end() ? now : it->second.value("createTime", now);
    auto& doc = m_documents[name] = Json{{"name", name},
                                         {"fields", fields.is_object() ? fields : Json::object()},
                                         {"createTime", created},
                                         {"updateTime", now}};
    save();
    return doc;
}

bool CloudState::removeDocument(const std::string& name) {
    bool removed = m_documents.erase(name) > 0;
    if (removed) save();
    return removed;
}

// Lists the documents directly inside one collection, in name order. The pointers lead into the
// map, so they must not be used after a document is removed.
std::vector<const Json*> CloudState::collection(const std::string& parent, const std::string& collectionId) const {
    std::vector<const Json*> out;
    const auto prefix = parent + "/" + collectionId + "/";
    // The map is sorted by name, so all names with this prefix stand together: the search starts
    // at the first and ends at the first name without it.
    for (auto it = m_documents.lower_bound(prefix); it != m_documents.end(); ++it) {
        if (it->first.rfind(prefix, 0) != 0) break;
        // A further slash marks a document of a nested collection: under users/u1/recordings/, r1
        // is listed and r1/parts/p1 is not.
        if (it->first.find('/', prefix.size()) == std::string::npos) out.push_back(&it->second);
    }
    return out;
}

QString CloudState::objectFile(const std::string& bucket, const std::string& name) const {
    // Object names may contain slashes or characters a file name cannot hold; the hash gives one
    // flat name of 40 hex digits. Files already stored are found only as long as this key stays
    // the same.
    auto key =
        QCryptographicHash::hash(QByteArray::fromStdString(bucket + "/" + name), QCryptographicHash::Sha1).toHex();
    return m_folder + "/objects/" + QString::fromLatin1(key);
}

bool CloudState::hasObject(const std::string& bucket, const std::string& name) const {
    return m_objects.count(bucket + "/" + name) > 0;
}

// The metadata map decides whether an object exists, so a file without an entry is not served. An
// entry whose file cannot be opened gives nothing either.
std::optional<std::string> CloudState::readObject(const std::string& bucket, const std::string& name) const {
    if (!hasObject(bucket, name)) return std::nullopt;
    QFile f(objectFile(bucket, name));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll().toStdString();
}

// An unknown object gives a null value, not an empty object.
Json CloudState::objectMetadata(const std::string& bucket, const std::string& name) const {
    auto it = m_objects.find(bucket + "/" + name);
    return it == m_objects.end() ? Json() : it->second;
}

void CloudState::putObject(const std::string& bucket, const std::string& name, const std::string& bytes,
                           const std::string& contentType) {
    // QSaveFile writes to a temporary file and renames it on commit, so a reader does not meet a
    // half-written object.
    QSaveFile f(objectFile(bucket, name));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        f.commit();
    }
    // The size is stored as text, so 320 bytes become "320"; readers must not expect a number.
    m_objects[bucket + "/" + name] = Json{{"name", name},
                                          {"bucket", bucket},
                                          {"contentType", contentType},
                                          {"size", std::to_string(bytes.size())},
                                          {"updated", timestamp()}};
    save();
}

bool CloudState::removeObject(const std::string& bucket, const std::string& name) {
    // An unknown name ends here, with neither the disk nor state.json touched.
    if (m_objects.erase(bucket + "/" + name) == 0) return false;
    QFile::remove(objectFile(bucket, name));
    save();
    return true;
}

// The ticket is saved at once, so an upload announced before a restart can still be made after it.
std::string CloudState::issueUpload(const UploadTicket& ticket) {
    auto token = randomToken(24);
    m_uploads[token] = ticket;
    save();
    return token;
}

// Hands out a ticket once: it is erased as it is taken, so a second request with the same token
// gets nothing.
std::optional<UploadTicket> CloudState::takeUpload(const std::string& token) {
    auto it = m_uploads.find(token);
    if (it == m_uploads.end()) return std::nullopt;
    auto t = it->second;
    m_uploads.erase(it);
    save();
    return t;
}

void CloudState::changed() { save(); }

// An empty body lasts only for this run, because the constructor fills an empty one with the
// default at the next start.
void CloudState::setManifest(int status, std::string body) {
    manifestStatus = status;
    manifestBody = std::move(body);
    save();
}

void CloudState::load() {
    QFile f(m_folder + "/state.json");
    if (!f.open(QIODevice::ReadOnly)) return;
    // Parsing without exceptions turns broken text into a value that is not an object. The state
    // then starts empty, as with a missing file, and the next save() replaces the file.
    auto j = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (!j.is_object()) return;
    // Gives an empty object for a section the file lacks, so each loop below simply has nothing to
    // do. It is static because a reference to it is returned.
    auto member = [&j](const char* key) -> const Json& {
        static const Json none = Json::object();
        auto it = j.find(key);
        return it == j.end() ? none : *it;
    };
    // The members read with brackets must be present; disabled and setupAt have defaults, so a
    // file without them still loads.
    for (const auto& u : member("users"))
        m_users[u["uid"]] =
            User{u["uid"], u["email"], u["passwordHash"], u.value("disabled", false), u.value("setupAt", 0LL)};
    for (const auto& [k, v] : member("refreshTokens").items()) m_refreshTokens[k] = v;
    for (const auto& [k, v] : member("idTokens").items())
        m_idTokens[k] = {v[0].get<std::string>(), v[1].get<long long>()};
    for (const auto& [k, v] : member("speechTokens").items()) m_speechTokens[k] = v.get<long long>();
    for (const auto& [k, v] : member("documents").items()) m_documents[k] = v;
    for (const auto& [k, v] : member("objects").items()) m_objects[k] = v;
    for (const auto& [k, v] : member("uploads").items())
        m_uploads[k] = UploadTicket{v["bucket"], v["object"], v["recordingDocument"], v["fileName"]};
    manifestStatus = j.value("manifestStatus", 200);
    manifestBody = j.value("manifestBody", "");
}

// Writes every section under the name load() looks for, so a change to one method needs the same
// change in the other.
void CloudState::save() const {
    Json j;
    Json users = Json::array();
    for (auto& [uid, u] : m_users)
        users.push_back({{"uid", u.uid},
                         {"email", u.email},
                         {"passwordHash", u.passwordHash},
                         {"disabled", u.disabled},
                         {"setupAt", u.setupAt}});
    j["users"] = users;
    j["refreshTokens"] = Json(m_refreshTokens);
    Json ids = Json::object();
    // A pair of uid and expiry, in the order in which load() reads elements 0 and 1.
    for (auto& [k, v] : m_idTokens) ids[k] = Json::array({v.first, v.second});
    j["idTokens"] = ids;
    j["speechTokens"] = Json(m_speechTokens);
    j["documents"] = Json(m_documents);
    j["objects"] = Json(m_objects);
    Json uploads = Json::object();
    for (auto& [k, t] : m_uploads)
        uploads[k] = {{"bucket", t.bucket},
                      {"object", t.object},
                      {"recordingDocument", t.recordingDocument},
                      {"fileName", t.fileName}};
    j["uploads"] = uploads;
    j["manifestStatus"] = manifestStatus;
    j["manifestBody"] = manifestBody;
    // The previous state.json stays whole until commit() replaces it, so being stopped in the
    // middle of writing does not lose the old state.
    QSaveFile f(m_folder + "/state.json");
    if (!f.open(QIODevice::WriteOnly)) return;
    // By default dump() throws on text that is not valid UTF-8; with this handler such bytes
    // become replacement characters and the rest is still saved.
    auto text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    f.write(text.data(), static_cast<qint64>(text.size()));
    f.commit();
}

}  // namespace orvane::localcloud
