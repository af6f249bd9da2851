// The public files: the version manifest (version.json of the bucket orvane-desktop) and
// the two legal pages that the sign-up links to.

#include "stand_in.h"

namespace orvane::localcloud {

void installManifestService(StandIn& s) {
    // Status and body are read from the state at each request, so a change there shows in the next
    // answer. A status other than 200 is labelled HTML. The handler holds a reference to s, which
    // must outlive the route.
    s.router.add("GET", "/orvane-desktop/version\\.json", [&s](HttpServerRequest&, std::shared_ptr<Responder> r) {
        r->send(
            HttpServerResponse::text(s.state.manifestStatus, s.state.manifestBody,
                                     s.state.manifestStatus == 200 ? "application/json" : "text/html; charset=UTF-8"));
    });
    // The title is captured by value because the handler runs long after this call has returned.
    // The path is used as a regular expression, so special characters in it would need escaping.
    const auto page = [&s](const std::string& path, const std::string& title) {
        s.router.add("GET", path, [title](HttpServerRequest&, std::shared_ptr<Responder> r) {
            r->send(HttpServerResponse::text(200,
                                             "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title +
                                                 "</title></head><body><h1>" + title +
                                                 "</h1><p>The local stand-in cloud keeps no data beyond its own "
                                                 "state folder.</p></body></html>",
                                             "text/html; charset=UTF-8"));
        });
    };
    page("/legal/privacy", "Privacy Policy");
    page("/legal/dpa", "Data Processing Agreement");
}

}  // namespace orvane::localcloud
