/*
 * Gives each Phase a fixed lower-case name.
 */
#include "pill/pill_state.h"

namespace orvane {

const char* phaseName(Phase phase) {
    switch (phase) {
    case Phase::idle: return "idle";
    case Phase::starting: return "starting";
    case Phase::recording: return "recording";
    case Phase::processing: return "processing";
    case Phase::done: return "done";
    case Phase::ready: return "ready";
    case Phase::error: return "error";
    case Phase::waiting: return "waiting";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "?";
}

}  // namespace orvane
