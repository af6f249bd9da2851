// The test-control interface under /__control: faults, scripted data, the request record,
// accounts, documents, objects and the version manifest set up directly.

#include "stand_in.h"

namespace orvane::localcloud {

namespace {

// Only text that fails to parse becomes an empty object, so with an empty or malformed body the
// handlers that read members through value() fall back to their defaults. JSON that parses is
// returned as it stands, whatever its type.
Json bodyJson(const HttpServerRequest& r) {
    auto j = Json::parse(r.body, nullptr, false);
    return j.is_discarded() ? Json::object() : j;
}

// Builds the same full name as Target::name() in the Firestore service, so what a test stores here
// is what a client later reads. Without a project in the query, users/u1 gives
// projects/orvane-local/databases/(default)/documents/users/u1.
std::string documentName(const HttpServerRequest& r, const std::string& relative) {
    auto project = r.queryItem("project");
    if (project.empty()) project = "orvane-local";
    return "projects/" + project + "/databases/(default)/documents/" + relative;
}

}  // namespace

// The handlers keep a reference to s, so it must outlive the routes added to its router; ok is a
// local and is captured by copy for the same reason.
void installControlService(StandIn& s) {
    auto& router = s.router;
    auto ok = [](std::shared_ptr<Responder> r, Json body = Json::object()) {
        r->send(HttpServerResponse::json(200, body));
    };

    router.add("GET", "/__control/ping", [ok](HttpServerRequest&, auto r) { ok(r); });

    // Clears what a test has injected, scripted and recorded, and restores the Kleos default.
    // Accounts, documents, objects and the manifest stay, so data from an earlier test is still
    // there afterwards.
    router.add("POST", "/__control/reset", [&s, ok](HttpServerRequest&, auto r) {
        s.control.clearFaults();
        s.control.clearScript();
        s.control.clearRecords();
        s.kleos = defaultKleosDirectory();
        ok(r);
    });

    router.add("POST", "/__control/faults", [&s, ok](HttpServerRequest& q, auto r) {
        s.control.addFault(bodyJson(q));
        ok(r);
    });
    router.add("DELETE", "/__control/faults", [&s, ok](HttpServerRequest&, auto r) {
        s.control.clearFaults();
        ok(r);
    });

    router.add("POST", "/__control/script", [&s, ok](HttpServerRequest& q, auto r) {
        auto j = bodyJson(q);
        s.control.script(j.value("key", ""), j.value("value", Json()));
        ok(r);
    });

    router.add("GET", "/__control/requests", [&s](HttpServerRequest& q, auto r) {
        r->send(HttpServerResponse::json(200, s.control.records(q.queryItem("path"), q.queryItem("base64") == "1")));
    });
    router.add("DELETE", "/__control/requests", [&s, ok](HttpServerRequest&, auto r) {
        s.control.clearRecords();
        ok(r);
    });

    router.add("POST", "/__control/refuse", [&s, ok](HttpServerRequest& q, auto r) {
        const auto body = bodyJson(q);
        const int ms = body.value("ms", 1000);
        const bool cutOpen = body.value("cutOpen", false);
        // The answer is handed over before the refusal starts, because the refusal concerns the
        // listener this request came through. The hook may be unset; the request is then answered
        // and changes nothing.
        ok(r);
        if (s.refuse) s.refuse(ms, cutOpen);
    });

    // {email, password, uid?, disabled?, document?}: an account, set up at once.
    router.add("POST", "/__control/users", [&s](HttpServerRequest& q, auto r) {
        auto j = bodyJson(q);
        auto email = j.value("email", "");
        // An email belongs to one account, so a second request for it gets 409 and leaves the
        // first account as it is.
        if (s.state.userByEmail(email)) {
            r->send(HttpServerResponse::googleError(409, "EMAIL_EXISTS"));
            return;
        }
        auto& user = s.state.addUser(email, j.value("password", ""), j.value("uid", ""));
        user.disabled = j.value("disabled", false);
        // The disabled flag was set through the reference after addUser() had returned, so it has
        // to be persisted separately.
        s.state.changed();
        if (j.value("document", true)) {
            auto name = documentName(q, "users/" + user.uid);
            s.state.putDocument(name, Json{{"email", {{"stringValue", user.email}}},
                                           {"preferences", {{"mapValue", {{"fields", Json::object()}}}}}});
        }
        r->send(HttpServerResponse::json(200, Json{{"uid", user.uid}}));
    });

    // Documents by their path below "documents/": PUT a Firestore document ({fields}),
    // GET it back, DELETE it.
    router.add("PUT", "/__control/documents/(.+)", [&s](HttpServerRequest& q, auto r) {
        auto j = bodyJson(q);
        // The stored fields are replaced, not merged: a body without fields leaves a document with
        // none. The capture may hold several segments, such as users/u1/Recording/r1.
        auto& doc = s.state.putDocument(documentName(q, q.captures[0]), j.value("fields", Json::object()));
        r->send(HttpServerResponse::json(200, doc));
    });
    router.add("GET", "/__control/documents/(.+)", [&s](HttpServerRequest& q, auto r) {
        if (auto* doc = s.state.document(documentName(q, q.captures[0])))
            r->send(HttpServerResponse::json(200, *doc));
        else
            r->send(HttpServerResponse::googleError(404, "no such document", "NOT_FOUND"));
    });
    router.add("DELETE", "/__control/documents/(.+)", [&s, ok](HttpServerRequest& q, auto r) {
        // Whether the document existed is ignored, so deleting it twice answers 200 both times.
        s.state.removeDocument(documentName(q, q.captures[0]));
        ok(r);
    });

    // Objects: /__control/objects/BUCKET/ENCODED-NAME.
    router.add("PUT", "/__control/objects/([^/]+)/([^/]+)", [&s, ok](HttpServerRequest& q, auto r) {
        auto type = q.header("Content-Type");
        // The pattern allows no slash in the name, so one with slashes has to arrive encoded:
        // recordings%2Fu1%2Fa.wav is stored as recordings/u1/a.wav, the form the recordings route
        // below looks up.
        s.state.putObject(q.captures[0], q.captures[1], q.body, type.empty() ? "application/octet-stream" : type);
        ok(r);
    });
    router.add("GET", "/__control/objects/([^/]+)/([^/]+)", [&s](HttpServerRequest& q, auto r) {
        if (auto bytes = s.state.readObject(q.captures[0], q.captures[1]))
            r->send(HttpServerResponse::text(200, *bytes, "application/octet-stream"));
        else
            r->send(HttpServerResponse::googleError(404, "no such object", "NOT_FOUND"));
    });

    // The Kleos side (see defaultKleosDirectory): replaced whole; reset to the default by
    // DELETE.
    router.add("PUT", "/__control/kleos", [&s, ok](HttpServerRequest& q, auto r) {
        s.kleos = bodyJson(q);
        ok(r);
    });
    router.add("DELETE", "/__control/kleos", [&s, ok](HttpServerRequest&, auto r) {
        s.kleos = defaultKleosDirectory();
        ok(r);
    });

    // The recordings an account holds, as a test checks them: for each its id, the
    // dictation's identifier, its text (from its transcription), whether its audio landed
    // and the audio's first sample.
    router.add("GET", "/__control/recordings/([^/]+)", [&s](HttpServerRequest& q, auto r) {
        const auto user = documentName(q, "users/" + q.captures[0]);
        Json out = Json::array();
        for (const Json* doc : s.state.collection(user, "Recording")) {
            const std::string name = (*doc)["name"];
            const Json& fields = (*doc)["fields"];
            // Gives an empty string both for an absent field and for one of another type, so the
            // callers need no check of their own.
            auto stringField = [](const Json& f, const char* key) {
                const auto it = f.find(key);
                return it != f.end() && it->contains("stringValue") ? (*it)["stringValue"].get<std::string>()
                                                                    : std::string();
            };
            std::string text;
            // With several transcriptions the last one listed wins; with none the text stays
            // empty.
            for (const Json* t : s.state.collection(name, "transcription"))
                text = stringField((*t)["fields"], "improved_transcription");
            // The first sample of the audio, a 16-bit little-endian value after the 44-byte
            // header, when the audio landed.
            Json firstSample;
            // The name is set on the document when its upload lands, so an empty one means there
            // is no audio yet.
            const auto fileName = stringField(fields, "fileName");
            if (!fileName.empty()) {
                const auto project = q.queryItem("project").empty() ? "orvane-local" : q.queryItem("project");
                const auto bytes =
                    s.state.readObject(project + ".appspot.com", "recordings/" + q.captures[0] + "/" + fileName);
                // 46 bytes are the header and one sample; with fewer, firstSample stays null.
                // Going through uint8_t keeps a low byte of 0x80 or more from being sign-extended
                // over the high one: the bytes FE FF give 0xFFFE, which int16_t turns into -2.
                if (bytes && bytes->size() >= 46)
                    firstSample = int(std::int16_t(std::uint16_t(std::uint8_t((*bytes)[44])) |
                                                   std::uint16_t(std::uint8_t((*bytes)[45])) << 8));
            }
            out.push_back(Json{{"id", name.substr(name.rfind('/') + 1)},
                               {"dictationId", stringField(fields, "dictationId")},
                               {"text", text},
                               {"audio", !fileName.empty()},
                               {"firstSample", firstSample}});
        }
        r->send(HttpServerResponse::json(200, out));
    });

    // {status, body}: how version.json is answered from now on.
    router.add("PUT", "/__control/manifest", [&s, ok](HttpServerRequest& q, auto r) {
        auto j = bodyJson(q);
        auto body = j.value("body", Json(""));
        // A string is served as given, which lets a test send a manifest that is not valid JSON; a
        // value of another type is served as its serialized JSON.
        s.state.setManifest(j.value("status", 200), body.is_string() ? body.get<std::string>() : body.dump());
        ok(r);
    });
}

}  // namespace orvane::localcloud
