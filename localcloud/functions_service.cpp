// The backend's Cloud Functions, at the emulator layout /{project}/europe-west1/{name}.
// Their server side is ours: plausible behaviour over the stand-in's documents and objects.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "stand_in.h"

namespace orvane::localcloud {

namespace {

using Respond = std::shared_ptr<Responder>;

struct Call {
    StandIn& s;
    HttpServerRequest& q;
    Respond r;
    std::string project;
    std::string uid;
    Json body;

    // The Firestore resource name that the other paths build on. Project "p1" and user "u1" give
    // "projects/p1/databases/(default)/documents/users/u1" for userDoc(), and recordingDoc("r1")
    // adds "/Recording/r1".
    std::string documents() const { return "projects/" + project + "/databases/(default)/documents"; }
    std::string userDoc() const { return documents() + "/users/" + uid; }
    std::string recordingDoc(const std::string& id) const { return userDoc() + "/Recording/" + id; }
    // New upload tickets and removeRecording() both take the bucket from here, so an audio file is
    // looked for where it was meant to be put.
    std::string bucket() const { return project + ".appspot.com"; }
    void ok(const Json& answer) const { r->send(HttpServerResponse::json(200, answer)); }
    // The error shape of callable functions: {"error":{"message":...,"status":...}}.
    void fail(int status, const std::string& message, const std::string& name) const {
        // The inner braces hold pairs that begin with a string, so the Json library builds an
        // object from them and not an array.
        r->send(HttpServerResponse::json(status, Json{{"error", {{"message", message}, {"status", name}}}}));
    }
    // A missing member and one that is not a string both come back empty. A function that must
    // tell them apart has to test the body first, as desktopFormat does.
    std::string text(const char* key) const {
        auto it = body.find(key);
        return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    // The plain string fields of a map field of the user's preferences.
    std::map<std::string, std::string> preferenceMap(const char* key) const {
        // Firestore wraps a map as {"mapValue":{"fields":{...}}} and a text as
        // {"stringValue":...}. A "dictionaries" entry of "fr" holding {"stringValue":"a, b"} comes
        // out as "fr" mapped to "a, b".
        std::map<std::string, std::string> out;
        auto* doc = s.state.document(userDoc());
        if (!doc) return out;
        const Json& fields = (*doc)["fields"];
        // at() throws at the first level that is absent, so a user without preferences, or without
        // this map, gets an empty result and not an error.
        try {
            for (auto& [k, v] :
                 fields.at("preferences").at("mapValue").at("fields").at(key).at("mapValue").at("fields").items())
                if (v.contains("stringValue")) out[k] = v["stringValue"];
        } catch (const std::exception&) {
        }
        return out;
    }
};

// Cuts the token to at most 20 characters. The result serves as a document id and as a part of
// audio file names.
std::string newId() { return CloudState::randomToken(15).substr(0, 20); }

// Spoken punctuation in English, German, French and Dutch.
const std::vector<std::pair<QString, QString>>& spokenPunctuation() {
    // formatText() applies the entries one after the other, each over the whole text. It matches
    // whole words, so "punkt" does not touch the end of "doppelpunkt".
    static const std::vector<std::pair<QString, QString>> words = {
        {"question mark", "?"},
        {"point d'interrogation", "?"},
        {"fragezeichen", "?"},
        {"vraagteken", "?"},
        {"exclamation mark", "!"},
        {"point d'exclamation", "!"},
        {"ausrufezeichen", "!"},
        {"uitroepteken", "!"},
        {"new line", "\n"},
        {"à la ligne", "\n"},
        {"neue zeile", "\n"},
        {"nieuwe regel", "\n"},
        {"full stop", "."},
        {"period", "."},
        {"point final", "."},
        {"punkt", "."},
        {"punt", "."},
        {"comma", ","},
        {"virgule", ","},
        {"komma", ","},
        {"colon", ":"},
        {"deux-points", ":"},
        {"doppelpunkt", ":"},
        {"dubbele punt", ":"},
    };
    return words;
}

const std::vector<std::pair<QString, std::string>>& closingTriggers() {
    // The second member is the language key under which the user's formula is looked up in the
    // "closing_formulas" preference.
    static const std::vector<std::pair<QString, std::string>> triggers = {
        {"closing formula", "en"}, {"formule de politesse", "fr"}, {"grußformel", "de"}, {"slotformule", "nl"}};
    return triggers;
}

// Works in stages whose order matters: cut the closing trigger, turn spoken marks into signs, fix
// the spacing, apply the user's spellings, then set capitals. The closing formula is added last,
// so none of these stages alters the user's wording of it.
QString formatText(const Call& c, QString text, const QString& previous, bool continues) {
    text = text.trimmed();
    // The closing formula, when the dictation asks for it at its end.
    auto formulas = c.preferenceMap("closing_formulas");
    QString closing;
    for (const auto& [trigger, language] : closingTriggers()) {
        // The pattern is tied to the end of the text and takes the blanks, commas and full stops
        // around the trigger with it: "Merci, formule de politesse." leaves "Merci".
        QRegularExpression re(
            "[\\s,.]*\\b" + QRegularExpression::escape(trigger) + "[\\s.]*$",
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        // A trigger whose language has no stored formula stays in the text as dictated, and the
        // search goes on with the next one.
        if (text.contains(re) && formulas.count(language)) {
            text.remove(re);
            closing = QString::fromStdString(formulas[language]);
            break;
        }
    }
    // The pattern swallows the blanks before the word but leaves those after it, so "Bonjour
    // virgule merci" becomes "Bonjour, merci". The Unicode option is needed for "à la ligne":
    // without it "à" is not a word character, and no word boundary is found before it.
    for (const auto& [word, mark] : spokenPunctuation()) {
        QRegularExpression re(
            "\\s*\\b" + QRegularExpression::escape(word) + "\\b",
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        text.replace(re, mark);
    }
    // A space after a mark that runs into the next word; a decimal point or separator
    // between two digits stays ("1.6", "2,5").
    text.replace(QRegularExpression("([.?!:,])(?=[^\\s.?!:,\\d])|(?<!\\d)([.?!:,])(?=\\d)"), "\\1\\2 ");
    // The blank after a spoken line break would otherwise begin the next line: "a new line b" is
    // "a\n b" at this point and ends as "a\nb". Further line breaks count as blanks too, so
    // several in a row shrink to one.
    text.replace(QRegularExpression("\\n\\s+"), "\n");
    // The user's spellings from every lexicon.
    for (const auto& [language, lexicon] : c.preferenceMap("dictionaries")) {
        // A lexicon is one text with its terms separated by commas or line breaks;
        // improveDictionaryWithGPT stores them joined by ", ".
        for (auto term : QString::fromStdString(lexicon).split(QRegularExpression("[,\\n]+"))) {
            term = term.trimmed();
            // An empty piece, such as the one after a trailing comma, would give a pattern that
            // matches at every word boundary.
            if (term.isEmpty()) continue;
            QRegularExpression re(
                "\\b" + QRegularExpression::escape(term) + "\\b",
                QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
            // The match ignores case and the replacement is the term as the user wrote it, so with
            // "GmbH" in a lexicon a dictated "gmbh" becomes "GmbH".
            text.replace(re, term);
        }
    }
    // A capital letter to begin a sentence, and after each sentence end.
    const auto prev = previous.trimmed();
    // After "Bonjour," the new text keeps its small first letter; after "Bonjour." or with nothing
    // before it, it gets a capital. When the caller says the text continues, what came before does
    // not count.
    bool sentenceStart = !continues && (prev.isEmpty() || prev.endsWith('.') || prev.endsWith('?') ||
                                        prev.endsWith('!') || prev.endsWith('\n'));
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isLetter()) {
            // The first letter uses up the pending capital. Blanks, quotes and other signs that
            // are not letters leave it pending, so the letter behind an opening quote is still
            // raised.
            if (sentenceStart) text[i] = text[i].toUpper();
            sentenceStart = false;
        } else if (text[i] == '.' && i > 0 && i + 1 < text.size() && text[i - 1].isDigit() && text[i + 1].isDigit()) {
            // a decimal point, not a sentence end
        } else if (text[i] == '.' || text[i] == '?' || text[i] == '!' || text[i] == '\n') {
            // A line break counts like a full stop here, while a comma or a colon does not: "oui.
            // non, merci" becomes "Oui. Non, merci" at the start of a text.
            sentenceStart = true;
        }
    }
    // A blank line separates the formula from the text. When the dictation was nothing but the
    // trigger, the formula stands alone.
    if (!closing.isEmpty()) text += (text.isEmpty() ? "" : "\n\n") + closing;
    return text;
}

// Takes the first six words, with line breaks and repeated blanks reduced to single spaces: "Je
// vous écris pour confirmer notre rendez-vous" is named "Je vous écris pour confirmer notre". A
// text without words gets a fixed name, so the name is not left empty.
std::string recordingName(const std::string& text) {
    auto words = QString::fromStdString(text).simplified().split(' ', Qt::SkipEmptyParts);
    auto name = QStringList(words.mid(0, 6)).join(' ');
    return name.isEmpty() ? "Dictée" : name.toStdString();
}

// The fields of a document in a recording's "transcription" collection. desktopSave fills both
// texts, while transcribeFile passes an empty improved one.
Json textDoc(const std::string& raw, const std::string& improved) {
    return Json{{"raw_transcription", {{"stringValue", raw}}},
                {"improved_transcription", {{"stringValue", improved}}},
                {"created_at", {{"stringValue", CloudState::timestamp()}}}};
}

// Removes the audio, the transcriptions and then the recording itself. The audio must come first,
// because its file name is read from the recording document. With withAudio false the stored
// object stays, which desktopDelete uses to play a storage failure.
void removeRecording(const Call& c, const std::string& id, bool withAudio = true) {
    const auto name = c.recordingDoc(id);
    // Null when the audio is to stay or the document does not exist; the removals below run either
    // way.
    if (auto* doc = withAudio ? c.s.state.document(name) : nullptr) {
        auto f = (*doc)["fields"].find("fileName");
        if (f != (*doc)["fields"].end() && f->contains("stringValue"))
            c.s.state.removeObject(c.bucket(), "recordings/" + c.uid + "/" + (*f)["stringValue"].get<std::string>());
    }
    // In Firestore, deleting a document leaves its subcollections in place, so the transcriptions
    // are removed one by one.
    for (auto* t : c.s.state.collection(name, "transcription")) c.s.state.removeDocument((*t)["name"]);
    c.s.state.removeDocument(name);
}

// A new recording document with a signed address for its audio. Its creation time is an ISO
// 8601 text, as the apps of the account write it (the lists order by it).
std::pair<std::string, std::string> newRecording(const Call& c, Json fields, const std::string& fileName) {
    // Returns the new id and the upload address, in that order. The caller's fields come in by
    // value, so adding the creation time does not change the caller's copy.
    auto id = newId();
    fields["created_at"] = {{"stringValue", CloudState::timestamp()}};
    c.s.state.putDocument(c.recordingDoc(id), fields);
    UploadTicket ticket{c.bucket(), "recordings/" + c.uid + "/" + fileName, c.recordingDoc(id), fileName};
    return {id, c.s.baseUrl() + "/signed-upload/" + c.s.state.issueUpload(ticket)};
}

// The recording an earlier desktopSave made for the same dictation, with a fresh address
// for its audio: a client that could not record the first answer (it was stopped, or the
// connection dropped) asks again, and the account must not hold the dictation twice.
std::optional<std::pair<std::string, std::string>> earlierRecording(const Call& c, const std::string& dictationId) {
    // Goes through the user's recordings one by one and stops at the first with the same
    // dictationId. Recordings without that field, such as those made by getUploadUrl, are passed
    // over.
    for (const Json* doc : c.s.state.collection(c.userDoc(), "Recording")) {
        const Json& fields = (*doc)["fields"];
        const auto same = fields.find("dictationId");
        if (same == fields.end() || same->value("stringValue", "") != dictationId) continue;
        const std::string name = (*doc)["name"];
        // The id is the last segment of the document name: "…/Recording/abc" gives "abc".
        const auto id = name.substr(name.rfind('/') + 1);
        const auto stored = fields.find("fileName");
        // A stored file name is used again, so a repeated upload goes to the same object and does
        // not leave a second one behind. Without one, a new name is made in the form desktopSave
        // uses.
        const std::string fileName = stored != fields.end() && stored->contains("stringValue")
                                         ? (*stored)["stringValue"].get<std::string>()
                                         : "dictation-" + newId() + ".wav";
        UploadTicket ticket{c.bucket(), "recordings/" + c.uid + "/" + fileName, name, fileName};
        return std::pair{id, c.s.baseUrl() + "/signed-upload/" + c.s.state.issueUpload(ticket)};
    }
    return std::nullopt;
}

// --- Kleos settings. The backend keeps them per user, checks them with Kleos on every save
// and never hands the client secret or the password back.

std::string kleosDocument(const Call& c) { return c.documents() + "/kleos/" + c.uid; }

// The settings live as JSON text in a single string field. Parsing is told not to throw, and a
// result that is not an object is replaced by an empty one, so callers can treat empty as nothing
// saved.
Json storedKleos(const Call& c) {
    Json stored = Json::object();
    if (auto* doc = c.s.state.document(kleosDocument(c))) {
        const Json& fields = (*doc)["fields"];
        auto settings = fields.find("settings");
        if (settings != fields.end() && settings->contains("stringValue"))
            stored = Json::parse((*settings)["stringValue"].get<std::string>(), nullptr, false);
    }
    return stored.is_object() ? stored : Json::object();
}

void kleosSettings(const Call& c) {
    // A scripted result is answered as it stands, before the stored settings are even read.
    if (auto scripted = c.s.control.take("getKleosCredentials.result")) return c.ok(Json{{"result", *scripted}});
    const Json stored = storedKleos(c);
    if (stored.empty()) return c.ok(Json{{"result", {{"configured", false}, {"enabled", false}}}});
    Json result = Json::object();
    // Only the names in this list are copied to the answer, so a new setting has to be added here
    // before a client can see it. The two secrets are reported below just as present or absent.
    for (const char* k :
         {"kleos_client_id", "lawfirm_name", "username", "country_code", "office_members", "office_member_id",
          "command_language", "dictation_languages", "notification_emails", "enabled"})
        if (stored.contains(k)) result[k] = stored[k];
    result["has_client_secret"] = !stored.value("kleos_client_secret", "").empty();
    result["has_password"] = !stored.value("password", "").empty();
    result["configured"] = true;
    // A save may leave "enabled" out, and the client still gets a boolean.
    if (!result.contains("enabled")) result["enabled"] = false;
    c.ok(Json{{"result", result}});
}

// The type each member of the saved settings must have; a member left out keeps its value.
std::optional<std::string> mistypedKleosMember(const Json& data) {
    // An empty list passes; a single element that is not a string makes the whole list fail.
    auto stringList = [](const Json& v) {
        if (!v.is_array()) return false;
        for (const auto& e : v)
            if (!e.is_string()) return false;
        return true;
    };
    // Gives back the name of the first member that does not fit, for the error message. A name
    // without a branch here counts as fitting. Null is accepted for office_member_id and
    // command_language, and then replaces the stored value.
    for (auto& [k, v] : data.items()) {
        bool fits = true;
        if (k == "kleos_client_id" || k == "kleos_client_secret" || k == "username" || k == "password" ||
            k == "lawfirm_name" || k == "country_code")
            fits = v.is_string();
        else if (k == "notification_emails" || k == "dictation_languages")
            fits = stringList(v);
        else if (k == "office_member_id")
            fits = v.is_null() || v.is_number_integer();
        else if (k == "command_language")
            fits = v.is_null() || v.is_string();
        else if (k == "enabled")
            fits = v.is_boolean();
        if (!fits) return k;
    }
    return std::nullopt;
}

bool plausibleAddress(const std::string& address) {
    static const QRegularExpression form("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$");
    return form.match(QString::fromStdString(address)).hasMatch();
}

// Lays the sent members over the stored ones and checks the merged result. The document is written
// at the very end, so a refused save leaves the earlier settings as they were.
void saveKleosSettings(const Call& c, const Json& data) {
    // This has to come first: the lines below read members as strings, and the Json library throws
    // when the type differs.
    if (auto key = mistypedKleosMember(data)) return c.fail(400, "Invalid value for " + *key + ".", "INVALID_ARGUMENT");
    Json stored = storedKleos(c);
    Json next = stored;
    for (auto& [k, v] : data.items()) {
        // An empty secret keeps the one stored.
        if ((k == "kleos_client_secret" || k == "password") && v.get<std::string>().empty()) continue;
        next[k] = v;
    }
    // Read from the merged settings, so a client that leaves the secret out, or sends it empty
    // because it was never given it, passes with the stored one. An empty client ID does replace
    // the stored one and is refused here.
    const std::string clientId = next.value("kleos_client_id", "");
    const std::string secret = next.value("kleos_client_secret", "");
    if (clientId.empty()) return c.fail(400, "The Kleos client ID is required.", "INVALID_ARGUMENT");
    if (secret.empty()) return c.fail(400, "The Kleos client secret is required.", "INVALID_ARGUMENT");
    // Covers stored addresses as well when the request sends no list of its own.
    for (const auto& address : next.value("notification_emails", Json::array())) {
        const std::string text = address.is_string() ? address.get<std::string>() : address.dump();
        if (!plausibleAddress(text)) return c.fail(400, "Invalid email address: " + text + ".", "INVALID_ARGUMENT");
    }

    // The check with Kleos: the firm's API credentials, then the user's own account when one
    // is given.
    const Json& kleos = c.s.kleos;
    // The directory of firms stands in for Kleos itself. Setting "reachable" to false in it plays
    // an outage; left out, it counts as true.
    if (!kleos.value("reachable", true))
        return c.fail(503, "Kleos cannot be reached at the moment. Try again in a few minutes.", "UNAVAILABLE");
    // firm points into this copy, so the copy must live as long as firm is used, down to the
    // reading of the members.
    const Json firms = kleos.value("firms", Json::array());
    const Json* firm = nullptr;
    for (const auto& f : firms)
        if (f.value("client_id", "") == clientId && f.value("client_secret", "") == secret) firm = &f;
    if (!firm)
        return c.fail(400, "Kleos refused the API credentials. Check the client ID and the client secret.",
                      "INVALID_ARGUMENT");
    const std::string lawFirm = next.value("lawfirm_name", "");
    const std::string username = next.value("username", "");
    const std::string password = next.value("password", "");
    // Looks at the request and not at the merged settings. A stored password alone therefore does
    // not force the account check, and a user can clear the law firm and the user name while the
    // old password is still kept.
    const bool typedPassword = !data.value("password", "").empty();
    if (!username.empty() || !lawFirm.empty() || typedPassword) {
        // All three are needed once one of them is in play. The password may be the stored one, so
        // changing the user name alone does not require typing it again.
        if (username.empty() || lawFirm.empty() || password.empty())
            return c.fail(400, "To record time entries, fill in the law firm, the user name and the password.",
                          "INVALID_ARGUMENT");
        bool known = false;
        for (const auto& u : firm->value("users", Json::array()))
            known = known || (u.value("lawfirm", "") == lawFirm && u.value("username", "") == username &&
                              u.value("password", "") == password);
        if (!known)
            return c.fail(400,
                          "Kleos refused the sign-in to your account. Check the law firm, the user name and the "
                          "password.",
                          "INVALID_ARGUMENT");
    }
    // The list of members comes from the matching firm on each successful save and replaces
    // whatever was stored or sent under that name.
    next["office_members"] = firm->value("members", Json::array());
    c.s.state.putDocument(kleosDocument(c), Json{{"settings", {{"stringValue", next.dump()}}}});
    c.ok(Json{{"result", {{"success", true}}}});
}

}  // namespace

// A directory with one firm, in the shape saveKleosSettings() reads: credentials, the users who
// can sign in, and the members offered for selection.
Json defaultKleosDirectory() {
    // Json::array is spelled out because a brace list with one element may, depending on the
    // compiler, be taken for that element itself.
    return Json{
        {"reachable", true},
        {"firms",
         Json::array({Json{
             {"client_id", "demo-client"},
             {"client_secret", "demo-secret"},
             {"users",
              Json::array({Json{{"lawfirm", "Cabinet Demo"}, {"username", "demo"}, {"password", "demo-password"}}})},
             {"members", Json::array({Json{{"id", 101}, {"display", "Maître Dupont"}},
                                      Json{{"id", 102}, {"display", "Maître Janssens"}}})}}})}};
}

void installFunctionsService(StandIn& s) {
    s.router.add("*", "/([^/]+)/europe-west1/([A-Za-z]+)", [&s](HttpServerRequest& q, Respond r) {
        const auto project = q.captures[0];
        const auto name = q.captures[1];
        // Has to stand before the login check, or the warm-up would be answered with 401.
        if (name == "desktopFormat" && q.method == "GET")  // warm-up, without login
            return r->send(HttpServerResponse::text(200, "ok"));
        Call c{s, q, r, project, s.caller(q), Json::object()};
        // An empty uid means no signed-in caller. Past this line the paths built from uid name a
        // real user's documents.
        if (c.uid.empty()) return c.fail(401, "Unauthenticated", "UNAUTHENTICATED");
        if (q.method == "POST") {
            // Parsing does not throw; broken JSON gives a value that is not an object, so it gets
            // the same 400 as a list or a bare number.
            auto b = Json::parse(q.body, nullptr, false);
            if (!b.is_object()) return c.fail(400, "Bad Request", "INVALID_ARGUMENT");
            c.body = b;
        } else if (!(q.method == "GET" && name == "getUploadUrl")) {
            return c.fail(405, "Method Not Allowed", "INVALID_ARGUMENT");
        }
        // Callable functions wrap their arguments in "data", the others put them directly in the
        // body. Without a usable wrapper this is an empty object, so the lookups below find
        // nothing and fall back to their defaults.
        auto data = c.body.contains("data") && c.body["data"].is_object() ? c.body["data"] : Json::object();

        if (name == "desktopSession") {
            // With "soon" scripted, the client is told "soon" while the token itself is issued for
            // 600 seconds. With 5 scripted, both are 5.
            auto expires = s.control.take("desktopSession.expiresIn").value_or(Json(600));
            // The token is one the speech service accepts; a scripted expiry that is not a
            // number still answers as scripted (tests of malformed answers).
            const int seconds = expires.is_number_integer() ? expires.get<int>() : 600;
            return c.ok(
                Json{{"speechToken", s.state.issueSpeechToken(seconds)}, {"speechTokenExpiresInSeconds", expires}});
        }
        if (name == "desktopFormat") {
            // Tested here because text() would turn a missing transcript into an empty one and the
            // call would succeed.
            if (!c.body.contains("transcript") || !c.body["transcript"].is_string())
                return c.fail(400, "transcript is required", "INVALID_ARGUMENT");
            auto text = formatText(c, QString::fromStdString(c.text("transcript")),
                                   QString::fromStdString(c.text("previous")), c.body.value("continues", false));
            return c.ok(Json{{"text", text.toStdString()}});
        }
        if (name == "desktopSave") {
            if (!c.body.contains("text") || !c.body.contains("audioMs"))
                return c.fail(400, "text and audioMs are required", "INVALID_ARGUMENT");
            const auto dictationId = c.text("dictationId");
            // Without a dictationId there is nothing to compare, and each call makes a new
            // recording.
            if (!dictationId.empty()) {
                if (auto earlier = earlierRecording(c, dictationId))
                    return c.ok(Json{{"recordingId", earlier->first}, {"uploadUrl", earlier->second}});
            }
            // Firestore's JSON form carries integers as strings, hence to_string. The status
            // written here at once is the one transcribeFile sets later for an uploaded file.
            Json fields = {{"recordingName", {{"stringValue", recordingName(c.text("text"))}}},
                           {"duration_ms", {{"integerValue", std::to_string(c.body.value("audioMs", 0LL))}}},
                           {"transcription_status", {{"integerValue", "3"}}},
                           {"source", {{"stringValue", "desktop"}}},
                           {"clientVersion", {{"stringValue", c.text("clientVersion")}}}};
            if (c.body.contains("language")) fields["language"] = {{"stringValue", c.text("language")}};
            if (!dictationId.empty()) fields["dictationId"] = {{"stringValue", dictationId}};
            auto [id, url] = newRecording(c, fields, "dictation-" + newId() + ".wav");
            // The text goes into a document below the recording, where removeRecording() looks for
            // it.
            s.state.putDocument(c.recordingDoc(id) + "/transcription/" + newId(),
                                textDoc(c.text("rawTranscription"), c.text("text")));
            return c.ok(Json{{"recordingId", id}, {"uploadUrl", url}});
        }
        if (name == "getUploadUrl") {
            auto file = q.queryItem("filename");
            // The name becomes the last segment of the object path, so a slash would put the audio
            // at another depth.
            if (file.empty() || file.find('/') != std::string::npos)
                return c.fail(400, "filename is required", "INVALID_ARGUMENT");
            Json fields = {{"recordingName", {{"stringValue", file}}},
                           {"transcription_status", {{"integerValue", "0"}}}};
            // The fresh id in front keeps two uploads of the same file name apart, while the
            // recording is still shown under the plain name.
            auto [id, url] = newRecording(c, fields, newId() + "-" + file);
            return c.ok(Json{{"uploadUrl", url}, {"recordingId", id}});
        }
        if (name == "transcribeFile") {
            auto id = c.text("recordingId");
            // An empty id is turned away before the lookup, since it would give a path that ends
            // in "/Recording/".
            auto* doc = id.empty() ? nullptr : s.state.document(c.recordingDoc(id));
            if (!doc) return c.fail(404, "Recording not found.", "NOT_FOUND");
            if (!c.body.contains("emailAddresses") || !c.body["emailAddresses"].is_array())
                return c.fail(400, "emailAddresses is required", "INVALID_ARGUMENT");
            // Starts from a copy of the stored fields, so those not set here, such as the
            // recording's name, are written back unchanged.
            Json fields = (*doc)["fields"];
            fields["transcription_status"] = {{"integerValue", "3"}};
            fields["duration_ms"] = {{"integerValue", std::to_string(c.body.value("durationMs", 0LL))}};
            s.state.putDocument(c.recordingDoc(id), fields);
            // A test can script the text; otherwise a fixed sentence is used. The improved text
            // stays empty.
            auto text = s.control.take("transcribeFile.text").value_or(Json("Transcription of the recording."));
            s.state.putDocument(c.recordingDoc(id) + "/transcription/" + newId(), textDoc(text.get<std::string>(), ""));
            return c.ok(Json{{"success", true}, {"recordingId", id}});
        }
        if (name == "desktopDelete") {
            auto id = c.text("recordingId");
            if (id.empty() || !s.state.document(c.recordingDoc(id)))
                return c.fail(404, "Recording not found.", "NOT_FOUND");
            // Scripted: the document and its texts go, then the storage refuses the audio.
            if (s.control.take("desktopDelete.audioFails")) {
                // The document is gone after this, so a client that tries again gets the 404 above
                // and not a second failure.
                removeRecording(c, id, false);
                return c.fail(500, "The audio of the recording could not be deleted.", "INTERNAL");
            }
            removeRecording(c, id);
            return c.ok(Json{{"success", true}});
        }
        if (name == "improveDictionaryWithGPT") {
            // A missing userId reads as empty and is refused too, because uid is not empty here.
            if (data.value("userId", "") != c.uid) return c.fail(403, "Permission denied.", "PERMISSION_DENIED");
            auto language = data.value("language", "");
            if (language.empty() || !data.contains("rawDictionary") || !data["rawDictionary"].is_array())
                return c.fail(400, "rawDictionary and language are required", "INVALID_ARGUMENT");
            QStringList terms;
            for (const auto& t : data["rawDictionary"])
                if (t.is_string()) {
                    auto term = QString::fromStdString(t.get<std::string>()).trimmed();
                    bool seen = false;
                    // Duplicates are found without regard to case and the first spelling wins:
                    // "Dupont", "dupont" and " Lyon " give "Dupont, Lyon".
                    for (const auto& x : terms) seen = seen || x.compare(term, Qt::CaseInsensitive) == 0;
                    if (!term.isEmpty() && !seen) terms << term;
                }
            auto* doc = s.state.document(c.userDoc());
            if (!doc) return c.fail(404, "User not found.", "NOT_FOUND");
            Json fields = (*doc)["fields"];
            // A reference into fields, so the change below is part of what putDocument() stores.
            // Missing levels are created on the way, which lets a user without preferences save a
            // first dictionary.
            auto& prefs = fields["preferences"]["mapValue"]["fields"];
            if (!prefs.is_object()) prefs = Json::object();
            // Replaces the whole list of this language and leaves the other languages alone.
            // formatText() splits the text again at the commas.
            prefs["dictionaries"]["mapValue"]["fields"][language] = {{"stringValue", terms.join(", ").toStdString()}};
            s.state.putDocument(c.userDoc(), fields);
            return c.ok(Json{{"result", {{"dictionary", terms.join(", ").toStdString()}}}});
        }
        if (name == "getKleosCredentials") return kleosSettings(c);
        if (name == "saveKleosCredentials") return saveKleosSettings(c, data);
        // Reached by names that no branch above has answered.
        c.fail(404, "Function " + name + " does not exist.", "NOT_FOUND");
    });
}

}  // namespace orvane::localcloud
