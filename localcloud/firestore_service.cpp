#include "stand_in.h"

namespace orvane::localcloud {

void installFirestoreService(StandIn&) {}

}  // namespace orvane::localcloud
