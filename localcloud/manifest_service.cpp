// The public version manifest, version.json of the bucket orvane-desktop.

#include "stand_in.h"

namespace orvane::localcloud {

void installManifestService(StandIn& s) {
    s.router.add("GET", "/orvane-desktop/version\\.json", [&s](HttpServerRequest&, std::shared_ptr<Responder> r) {
        r->send(
            HttpServerResponse::text(s.state.manifestStatus, s.state.manifestBody,
                                     s.state.manifestStatus == 200 ? "application/json" : "text/html; charset=UTF-8"));
    });
}

}  // namespace orvane::localcloud
