#include "stand_in.h"

namespace orvane::localcloud {

void installStorageService(StandIn&) {}

}  // namespace orvane::localcloud
