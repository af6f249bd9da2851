/*
 * Gives each FocusKind its name; a value outside the enum leaves the switch and reads "unknown".
 */
#include "input/focus_kind.h"

namespace orvane {

std::string focusKindName(FocusKind kind) {
    switch (kind) {
    case FocusKind::text: return "text";
    case FocusKind::notText: return "notText";
    case FocusKind::unknown: return "unknown";
    }
    return "unknown";
}

}  // namespace orvane
