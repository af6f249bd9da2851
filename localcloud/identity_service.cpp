#include "stand_in.h"

namespace orvane::localcloud {

void installIdentityService(StandIn&) {}

}  // namespace orvane::localcloud
