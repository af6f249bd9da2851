// Firebase Storage v0 objects (metadata, alt=media, DELETE) and the signed upload
// addresses handed out by the functions (PUT with the address's own token, no login).
// Objects of "recordings/{uid}/..." belong to that user alone.

#include "stand_in.h"

namespace orvane::localcloud {

// Both routes work on the objects kept in s.state but admit requests differently: the first needs
// a caller with a valid ID token, the second only a ticket for the token in the path.
void installStorageService(StandIn& s) {
    s.router.add("*", "/v0/b/([^/]+)/o/([^/]+)", [&s](HttpServerRequest& q, std::shared_ptr<Responder> r) {
        const auto& bucket = q.captures[0];
        const auto& object = q.captures[1];
        auto caller = s.caller(q);
        if (caller.empty()) return r->send(HttpServerResponse::googleError(401, "Unauthorized", "UNAUTHENTICATED"));
        // The prefix includes the slash after the uid, so caller "u1" reaches
        // "recordings/u1/a.wav" but not "recordings/u12/a.wav". The second test refuses
        // "recordings/u1/../u2/a.wav", which passes the prefix test.
        if (object.rfind("recordings/" + caller + "/", 0) != 0 || object.find("/../") != std::string::npos)
            return r->send(HttpServerResponse::googleError(403, "Permission denied.", "PERMISSION_DENIED"));
        // Checked after ownership, so another user's object answers 403 whether or not it exists.
        if (!s.state.hasObject(bucket, object))
            return r->send(HttpServerResponse::googleError(404, "Not Found.", "NOT_FOUND"));
        if (q.method == "GET") {
            if (q.queryItem("alt") == "media") {
                auto meta = s.state.objectMetadata(bucket, object);
                return r->send(HttpServerResponse::text(200, s.state.readObject(bucket, object).value_or(""),
                                                        meta.value("contentType", "application/octet-stream")));
            }
            return r->send(HttpServerResponse::json(200, s.state.objectMetadata(bucket, object)));
        }
        if (q.method == "DELETE") {
            s.state.removeObject(bucket, object);
            return r->send(HttpServerResponse{204, {}, {}});
        }
        // Reached only for an existing object of the caller; a missing one has already answered
        // 404, whatever the method.
        r->send(HttpServerResponse::googleError(405, "Method not allowed."));
    });

    s.router.add("PUT", "/signed-upload/([^/]+)", [&s](HttpServerRequest& q, std::shared_ptr<Responder> r) {
        auto ticket = s.state.takeUpload(q.captures[0]);
        if (!ticket)
            return r->send(HttpServerResponse::text(
                403,
                "<?xml version='1.0' encoding='UTF-8'?><Error><Code>SignatureDoesNotMatch</Code>"
                "<Message>The request signature we calculated does not match the signature you provided."
                "</Message></Error>",
                "application/xml; charset=UTF-8"));
        auto type = q.header("Content-Type");
        // Bucket and object come from the ticket, not from the request, so the uploader cannot
        // choose where the bytes go.
        s.state.putObject(ticket->bucket, ticket->object, q.body, type.empty() ? "application/octet-stream" : type);
        if (!ticket->recordingDocument.empty()) {
            if (auto* doc = s.state.document(ticket->recordingDocument)) {
                // Copies all the fields, so that the write carries the others along with the new
                // fileName. When the document does not exist this step is skipped and the upload
                // still answers 200.
                Json fields = (*doc)["fields"];
                fields["fileName"] = {{"stringValue", ticket->fileName}};
                s.state.putDocument(ticket->recordingDocument, fields);
            }
        }
        r->send(HttpServerResponse::text(200, ""));
    });
}

}  // namespace orvane::localcloud
