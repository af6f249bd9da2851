#include "stand_in.h"

namespace orvane::localcloud {

void installFunctionsService(StandIn&) {}

}  // namespace orvane::localcloud
