#include "stand_in.h"

namespace orvane::localcloud {

// Each service lives in its own file and adds its routes here, one line each.
void installControlService(StandIn&);
void installIdentityService(StandIn&);
void installSecureTokenService(StandIn&);
void installFirestoreService(StandIn&);
void installStorageService(StandIn&);
void installFunctionsService(StandIn&);
void installManifestService(StandIn&);
void installSpeechService(StandIn&);

void installServices(StandIn& s) {
    installControlService(s);
    installIdentityService(s);
    installSecureTokenService(s);
    installFirestoreService(s);
    installStorageService(s);
    installFunctionsService(s);
    installManifestService(s);
    installSpeechService(s);
}

}  // namespace orvane::localcloud
