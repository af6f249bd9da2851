#include "stand_in.h"

namespace orvane::localcloud {

void installSecureTokenService(StandIn&) {}

}  // namespace orvane::localcloud
