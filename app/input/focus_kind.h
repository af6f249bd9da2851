#pragma once

#include <string>

namespace orvane {

// Whether the focused element takes text: insert for `text` and `unknown`, hold the text
// back for `notText`.
enum class FocusKind {
    text,
    notText,
    unknown
};

// The value's name: "text", "notText", "unknown".
std::string focusKindName(FocusKind kind);

}  // namespace orvane
