// Backend: construction and the user document in Firestore.

#include "cloud/backend.h"

#include <QRegularExpression>
#include <QString>

#include "cloud/json_fields.h"
#include "core/errors.h"

namespace orvane {

using Json = nlohmann::ordered_json;

namespace {

// Brace initialisers stay out of coroutine bodies (g++ 12 miscompiles some of them there).
Json wrapMap(const Json& document) { return Json{{"mapValue", document}}; }

// Newest first by `created_at`, which leaves out the documents without that field; or every
// document, in the order of their names.
Json queryBody(const std::string& collectionId, int limit, bool newestFirst) {
    // `from` holds only the collection id. The parent document comes from the address the query is
    // posted to, so the same body serves a collection below the user document and one below a
    // recording.
    Json query{{"from", Json::array({Json{{"collectionId", collectionId}}})}};
    if (newestFirst)
        query["orderBy"] = Json::array({Json{{"field", {{"fieldPath", "created_at"}}}, {"direction", "DESCENDING"}}});
    query["limit"] = limit;
    return Json{{"structuredQuery", query}};
}

// The mask limits a PATCH to one member of `preferences`; without it the write would replace every
// field of the document with the few that were sent. The precondition makes Firestore refuse the
// write when the document is absent, where it would otherwise create one. For the key
// "dictionaries" the mask is preferences.dictionaries.
std::string preferenceMask(const std::string& key) {
    return "updateMask.fieldPaths=" + Backend::encodeFieldPath({"preferences", key}) + "&currentDocument.exists=true";
}

// For a coroutine that resumes after the Backend was destroyed. It reads no member, so it can
// still be built at that point.
IoError abandoned() { return IoError(IoError::Kind::aborted, "the backend was closed"); }

// Whether a name may stand unquoted in a field path: "fr" may, "fr-FR", "2nd" and the empty name
// may not. The casts to unsigned char matter because the <cctype> functions are undefined for
// negative values, which the bytes of non-ASCII text can be.
bool isSimpleName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_')) return false;
    return true;
}

}  // namespace

Backend::Backend(Account& account) : m_account(account), m_http(std::make_unique<HttpClient>()) {}

Backend::~Backend() = default;

void Backend::resetConnections() { m_http->reset(); }

std::string Backend::encodeSegment(const std::string& text) { return encodeComponent(text); }

std::string Backend::encodeFieldPath(const std::vector<std::string>& names) {
    std::string path;
    for (const auto& name : names) {
        // A quoted empty name still adds two backticks, so `path` is empty only before the first
        // name and the dots fall between names.
        if (!path.empty()) path += '.';
        if (isSimpleName(name)) {
            path += name;
            continue;
        }
        path += '`';
        for (char c : name) {
            // Inside the quotes a backtick or backslash needs a backslash before it, or it would
            // end the name early. {"preferences", "fr-FR"} becomes preferences.`fr-FR`, and the
            // final encoding turns each backtick into %60.
            if (c == '`' || c == '\\') path += '\\';
            path += c;
        }
        path += '`';
    }
    return encodeComponent(path);
}

Future<Json> Backend::_firestore(std::string method, std::string path, std::optional<Json> body) {
    // Taken before the first wait. After each co_await the Backend may be gone, so the token is
    // checked before any member is read again.
    auto alive = m_lifetime.token();
    auto idToken = co_await m_account.idToken();
    if (!alive) throw abandoned();
    // The uid is looked up only after the wait for the token, because the account can be signed
    // out in the meantime.
    if (!m_account.uid()) throw AccountException(AccountError::signedOut);
    const auto& env = m_account.environment();
    HttpRequest request;
    request.method = std::move(method);
    request.url = env.firestoreEndpoint() + "/v1/projects/" + encodeSegment(env.projectId()) +
                  "/databases/(default)/documents/users/" + encodeSegment(*m_account.uid()) + path;
    request.headers.emplace_back("Authorization", "Bearer " + idToken);
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
        // Invalid UTF-8 in a text is written as the replacement character; the default handler of
        // dump() would throw instead.
        request.body = body->dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    auto response = co_await m_http->send(std::move(request));
    if (!alive) throw abandoned();
    if (response.status != 200) throw BackendException(response.status, response.body);
    // Parsing without exceptions gives a discarded value for malformed text, which is then
    // reported as FormatError like the other unusable answers.
    auto answer = Json::parse(response.body, nullptr, false);
    if (answer.is_discarded()) throw FormatError("the document answer is not JSON");
    co_return answer;
}

Future<PlainValue> Backend::_userDocument(std::string method, std::string query, std::optional<PlainValue> data) {
    std::optional<Json> body;
    // A Firestore document and a mapValue both keep their members under `fields`. The request body
    // is therefore the encoded map without its wrapper, and the answer gets the wrapper back
    // before it is decoded.
    if (data) body = toFirestore(*data).at("mapValue");
    auto document = co_await _firestore(std::move(method), "?" + query, std::move(body));
    if (!document.is_object()) throw FormatError("the user document is not a JSON object");
    co_return fromFirestore(wrapMap(document));
}

Future<PlainValue> Backend::preferences() {
    // The mask has the server send this one field instead of the whole document. A document that
    // lacks it yields the empty map below.
    auto document = co_await _userDocument("GET", "mask.fieldPaths=preferences");
    auto it = document.find("preferences");
    if (it == document.end()) co_return PlainValue::object();
    if (!it->is_object()) throw FormatError("\"preferences\" is not a map");
    co_return *it;
}

Future<void> Backend::setPreference(std::string key, PlainValue value) {
    PlainValue member = PlainValue::object();
    // `key` becomes a single member name even when it contains dots. The mask quotes such a name,
    // so both refer to the same member.
    member[key] = std::move(value);
    PlainValue data = PlainValue::object();
    data["preferences"] = std::move(member);
    co_await _userDocument("PATCH", preferenceMask(key), std::move(data));
}

Future<std::map<std::string, std::string>> Backend::lexicons() {
    auto prefs = co_await preferences();
    std::map<std::string, std::string> out;
    auto it = prefs.find("dictionaries");
    if (it == prefs.end() || it->is_null()) co_return out;
    if (!it->is_object()) throw FormatError("\"dictionaries\" is not a map");
    for (const auto& [language, text] : it->items())
        out[language] = text.is_string() ? text.get<std::string>() : text.dump();
    co_return out;
}

std::vector<std::string> Backend::lexiconTerms(const std::string& text) {
    // A run of separators counts as one, and blank pieces are dropped after trimming: "alpha,,
    // beta\n" gives "alpha" and "beta".
    static const QRegularExpression separators(QStringLiteral("[,\\n]+"));
    std::vector<std::string> terms;
    for (const auto& piece : QString::fromStdString(text).split(separators)) {
        auto term = piece.trimmed();
        if (!term.isEmpty()) terms.push_back(term.toStdString());
    }
    return terms;
}

// Reads all lexicons, changes one and writes them back. Adding "gamma" to "alpha, beta" stores
// "alpha, beta, gamma"; a word that is already a term ends the call without a write.
Future<void> Backend::addToLexicon(std::string language, std::string word) {
    auto all = co_await lexicons();
    auto text = QString::fromStdString(all.count(language) ? all[language] : std::string()).trimmed().toStdString();
    for (const auto& term : lexiconTerms(text))
        if (term == word) co_return;
    all[language] = text.empty() ? word : text + ", " + word;
    // The write replaces the whole "dictionaries" member, so the other languages must be sent
    // along or they would be lost.
    PlainValue map = PlainValue::object();
    for (const auto& [k, v] : all) map[k] = v;
    co_await setPreference("dictionaries", std::move(map));
}

Future<std::vector<std::pair<std::string, PlainValue>>> Backend::_query(std::string parentPath,
                                                                        std::string collectionId, int limit,
                                                                        bool newestFirst) {
    // An empty `parentPath` puts ":runQuery" directly after the user document; "/Recording/ID"
    // moves the query below that recording.
    auto answer = co_await _firestore("POST", parentPath + ":runQuery", queryBody(collectionId, limit, newestFirst));
    co_return queryDocuments(answer);
}

std::vector<std::pair<std::string, PlainValue>> Backend::queryDocuments(const Json& answer) {
    if (!answer.is_array()) throw FormatError("the query answer is not a list");
    std::vector<std::pair<std::string, PlainValue>> out;
    for (const auto& element : answer) {
        // Firestore also sends elements without a document, for instance a lone read time when
        // nothing matches. Skipping them makes such an answer an empty list.
        if (!element.is_object()) continue;
        auto document = element.find("document");
        if (document == element.end() || !document->is_object()) continue;
        out.emplace_back(requireString(*document, "name"), fromFirestore(wrapMap(*document)));
    }
    return out;
}

}  // namespace orvane
