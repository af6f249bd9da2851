#pragma once

#include <string>

namespace orvane::localcloud {

struct StandIn;

// Speech tokens of the stand-in's speech service: desktopSession hands them out, the live
// endpoint accepts each one until it expires. Tests may also take one directly through
// POST /__control/speech/token ({"seconds": N}).
std::string issueSpeechToken(StandIn& standIn, int seconds);
bool speechTokenValid(const StandIn& standIn, const std::string& token);

}  // namespace orvane::localcloud
