#include "stand_in.h"

namespace orvane::localcloud {

void installManifestService(StandIn&) {}

}  // namespace orvane::localcloud
