#pragma once

#include <QString>
#include <functional>
#include <string>

#include "cloud_state.h"
#include "control.h"
#include "router.h"

namespace orvane::localcloud {

// The Kleos side that the backend checks saved credentials with: whether Kleos answers at
// all, and its firms, each with its API credentials, the accounts of its users and its
// office members:
// {"reachable": true, "firms": [{"client_id", "client_secret",
//   "users": [{"lawfirm", "username", "password"}], "members": [{"id", "display"}]}]}.
// By default one firm: client "demo-client" with secret "demo-secret", the user "demo" of
// "Cabinet Demo" with the password "demo-password", and two members.
Json defaultKleosDirectory();

// What every service of the stand-in shares: the routes, the kept state, the test
// controls and its own address.
struct StandIn {
    explicit StandIn(QString stateFolder) : state(std::move(stateFolder)) {}

    Router router;
    CloudState state;
    Control control;
    std::string host;                                  // "127.0.0.1:PORT", known once listening
    std::function<void(int ms, bool cutOpen)> refuse;  // closes the listener for a while
    Json kleos = defaultKleosDirectory();

    std::string baseUrl() const { return "http://" + host; }
    // The user of the request's ID token; empty when the token is missing or not valid.
    std::string caller(const HttpServerRequest& request) const {
        auto token = request.authToken();
        if (token.empty()) return {};
        return state.uidForIdToken(token).value_or("");
    }
};

// Installs every service's routes (services.cpp holds the list).
void installServices(StandIn& standIn);

}  // namespace orvane::localcloud
